#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace lumvane {

// Bytes on their way to a session's program, in the order they were given. The pseudo-terminal is
// non-blocking, so a write may take only part of what is pending, or nothing; what is left waits
// for the next flush. Input (typed, pasted, sent) is never dropped unless the other end is gone;
// replies to the program's queries are, once more than `replyLimit` bytes of them wait, so a
// program that asks without reading cannot grow the queue without bound.
class WriteQueue {
public:
    // Writes up to `size` bytes; answers how many it wrote, or -1 with errno set, like write(2).
    using Writer = std::function<ssize_t(const char* bytes, std::size_t size)>;

    enum class Flush {
        drained, // everything pending was written
        blocked, // the other end takes no more for now: flush again when it is writable
        closed,  // the other end is gone: the pending bytes were dropped
    };

    enum class Origin { input, reply };
    static constexpr std::size_t replyLimit = std::size_t{1} << 20;

    // Answers false when the bytes were a reply dropped for want of room.
    bool push(std::string_view bytes, Origin origin = Origin::input);
    Flush flush(const Writer& write);
    void clear();

    bool empty() const { return pending() == 0; }
    std::size_t pending() const { return buffer_.size() - offset_; }
    std::size_t pendingReplies() const { return pendingReplies_; }

private:
    // Consecutive pending bytes of one origin, oldest first.
    struct Run {
        std::size_t size;
        Origin origin;
    };

    void consumed(std::size_t size);

    std::string buffer_;
    std::size_t offset_ = 0;
    std::deque<Run> runs_;
    std::size_t pendingReplies_ = 0;
};

} // namespace lumvane
