#pragma once

#include <cstddef>

namespace lumvane {

// How much output may be read from a session's pseudo-terminal. Feeding the emulator has no flow
// control of its own: it queues what it is given and works through it later. Reading stops while
// more than `backlogLimit` bytes are fed but not yet worked through, and starts again once the
// emulator shows it has caught up, so a flood neither stalls the window nor grows memory without
// bound. One wakeup of the main loop takes at most `wakeupLimit` bytes, fed at once: a program's
// own sequences cost the application work each (a title flood packs some 50,000 titles into a MiB),
// so a small share keeps every wakeup short and lets frames, input and timers in between. The
// reader's thread holds at most `readAhead` bytes the main loop has not taken yet.
class FeedBudget {
public:
    static constexpr std::size_t wakeupLimit = std::size_t{64} << 10;
    static constexpr std::size_t readAhead = std::size_t{1} << 20;
    static constexpr std::size_t backlogLimit = std::size_t{4} << 20;

    bool mayRead() const { return backlog_ <= backlogLimit; }
    std::size_t backlog() const { return backlog_; }

    void fed(std::size_t bytes) { backlog_ += bytes; }
    void caughtUp() { backlog_ = 0; }

private:
    std::size_t backlog_ = 0;
};

} // namespace lumvane
