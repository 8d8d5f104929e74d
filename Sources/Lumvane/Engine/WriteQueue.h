#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace lumvane {

// Bytes on their way to a session's program, in the order they were given. The pseudo-terminal is
// non-blocking, so a write may take only part of what is pending, or nothing; what is left waits
// for the next flush. Nothing is dropped unless the other end is gone.
class WriteQueue {
public:
    // Writes up to `size` bytes; answers how many it wrote, or -1 with errno set, like write(2).
    using Writer = std::function<ssize_t(const char* bytes, std::size_t size)>;

    enum class Flush {
        drained, // everything pending was written
        blocked, // the other end takes no more for now: flush again when it is writable
        closed,  // the other end is gone: the pending bytes were dropped
    };

    void push(std::string_view bytes);
    Flush flush(const Writer& write);
    void clear();

    bool empty() const { return pending() == 0; }
    std::size_t pending() const { return buffer_.size() - offset_; }

private:
    std::string buffer_;
    std::size_t offset_ = 0;
};

} // namespace lumvane
