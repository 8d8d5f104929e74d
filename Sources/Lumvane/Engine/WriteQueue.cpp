#include "Lumvane/Engine/WriteQueue.h"

#include <cerrno>

namespace lumvane {

void WriteQueue::push(std::string_view bytes) {
    // Keep the buffer from growing by what has already been written.
    if (offset_ > 0 && offset_ >= buffer_.size() / 2) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
}

WriteQueue::Flush WriteQueue::flush(const Writer& write) {
    while (!empty()) {
        const ssize_t written = write(buffer_.data() + offset_, pending());
        if (written > 0) {
            offset_ += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Flush::blocked;
        } else if (written == 0) {
            return Flush::blocked;
        } else {
            clear();
            return Flush::closed;
        }
    }
    clear();
    return Flush::drained;
}

void WriteQueue::clear() {
    buffer_.clear();
    offset_ = 0;
}

} // namespace lumvane
