#include "Lumvane/Engine/OutputTurns.h"

#include <algorithm>
#include <utility>

namespace lumvane {

OutputTurns& OutputTurns::shared() {
    static OutputTurns turns;
    return turns;
}

OutputTurns::~OutputTurns() {
    if (timer_ != 0)
        g_source_remove(timer_);
}

void OutputTurns::wait(const void* owner, Turn turn) {
    if (waits(owner))
        return;
    waiting_.push_back({owner, std::move(turn)});
    if (timer_ == 0)
        timer_ = g_timeout_add_full(
            priority, intervalMilliseconds,
            +[](gpointer self) -> gboolean { return static_cast<OutputTurns*>(self)->serve() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE; },
            this, nullptr);
}

void OutputTurns::leave(const void* owner) {
    std::erase_if(waiting_, [owner](const Waiting& each) { return each.owner == owner; });
}

bool OutputTurns::waits(const void* owner) const {
    return std::ranges::any_of(waiting_, [owner](const Waiting& each) { return each.owner == owner; });
}

void OutputTurns::shownBusy() { shownBusyAt_ = g_get_monotonic_time(); }

std::size_t OutputTurns::frameAllowance() const {
    const bool yielding = shownBusyAt_ && g_get_monotonic_time() - *shownBusyAt_ < yieldSpanMicroseconds;
    return yielding ? besideShown : allowance;
}

// A turn may end its owner, or make it wait again (at the back): each is taken off the queue
// before it is served, and only those waiting when the frame began are served in it.
bool OutputTurns::serve() {
    std::size_t left = frameAllowance();
    for (std::size_t turns = waiting_.size(); turns > 0 && left > 0 && !waiting_.empty(); --turns) {
        const Turn turn = std::move(waiting_.front().turn);
        waiting_.pop_front();
        left -= std::min(turn(left), left);
    }
    if (!waiting_.empty())
        return true;
    timer_ = 0;
    return false;
}

} // namespace lumvane
