/*
 * Bytes wait in one string behind a read offset, while a parallel list of runs records which
 * stretches are replies, so that written bytes come off the reply allowance again. `push` appends
 * at the back, `flush` hands the unwritten tail to the writer, and `consumed` moves the front
 * along after each write, however partial.
 */
#include "Lumvane/Engine/WriteQueue.h"

#include <algorithm>
#include <cerrno>

namespace lumvane {

bool WriteQueue::push(std::string_view bytes, Origin origin) {
    if (bytes.empty())
        return true;
    // A reply is kept whole or not at all: half of one would read as other input.
    if (origin == Origin::reply) {
        if (pendingReplies_ + bytes.size() > replyLimit)
            return false;
        pendingReplies_ += bytes.size();
    }
    // Keep the buffer from growing by what has already been written.
    if (offset_ > 0 && offset_ >= buffer_.size() / 2) {
        // With 100 of 150 bytes written, the last 50 move down; waiting for half keeps the copying
        // in proportion to the writing.
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
    if (!runs_.empty() && runs_.back().origin == origin)
        runs_.back().size += bytes.size();
    else
        runs_.push_back({bytes.size(), origin});
    return true;
}

void WriteQueue::consumed(std::size_t size) {
    offset_ += size;
    // A write may end inside a run: 12 bytes over runs of 10 and 5 pop the first and leave 3.
    while (size > 0) {
        Run& run = runs_.front();
        const std::size_t taken = std::min(size, run.size);
        if (run.origin == Origin::reply)
            pendingReplies_ -= taken;
        run.size -= taken;
        size -= taken;
        if (run.size == 0)
            runs_.pop_front();
    }
}

WriteQueue::Flush WriteQueue::flush(const Writer& write) {
    while (!empty()) {
        const ssize_t written = write(buffer_.data() + offset_, pending());
        if (written > 0) {
            consumed(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return Flush::blocked;
        } else if (written == 0) {
            // Looping on a write of nothing would spin.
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
    runs_.clear();
    pendingReplies_ = 0;
}

} // namespace lumvane
