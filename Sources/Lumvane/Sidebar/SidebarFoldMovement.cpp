/*
 * Moves the owner's closure map from a copy of where the groups stood to the target, by the time
 * gone since the start, and calls `placed_` after each write. `move` takes that copy and starts
 * the ticker, `step` writes the eased values, and `land` writes the exact target before it runs
 * what waited.
 */
#include "Lumvane/Sidebar/SidebarFoldMovement.h"

#include <algorithm>

namespace lumvane {

double SidebarFoldMovement::eased(double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p < 0.5)
        return 2 * p * p;
    // The second half mirrors the first: 0.25 gives 0.125, and 0.75 gives a rest of 0.5 and so
    // 0.875.
    const double rest = 2 - 2 * p;
    return 1 - rest * rest / 2;
}

SidebarFoldMovement::SidebarFoldMovement(Closure& closure, Gtk::Widget& ticksOn,
                                         std::function<MotionClock::time_point()> now, std::function<void()> placed)
    : closure_(closure), now_(std::move(now)), placed_(std::move(placed)), ticker_(ticksOn) {}

void SidebarFoldMovement::move(Closure target) {
    movement_ = Movement{now_(), closure_, std::move(target)};
    if (!ticker_.canTick()) {
        land();
        return;
    }
    ticker_.start([this] { step(); });
}

void SidebarFoldMovement::step() {
    if (!movement_) {
        ticker_.stop();
        return;
    }
    const std::chrono::duration<double> gone = now_() - movement_->started;
    const double progress = gone.count() / seconds;
    const double e = eased(progress);
    for (const auto& [key, to] : movement_->to) {
        const auto from = movement_->from.find(key);
        // A group that had no closure when the movement started counts as open.
        const double start = from == movement_->from.end() ? 0 : from->second;
        closure_[key] = start + e * (to - start);
    }
    placed_();
    if (progress >= 1)
        land();
}

void SidebarFoldMovement::land() {
    for (const auto& [key, to] : movement_->to)
        closure_[key] = to;
    movement_.reset();
    ticker_.stop();
    placed_();
    // Taken out before they run, since a callback may start a new movement and queue another
    // landing.
    auto landing = std::move(landing_);
    landing_.clear();
    for (auto& landed : landing)
        landed();
}

void SidebarFoldMovement::stop() {
    movement_.reset();
    landing_.clear();
    ticker_.stop();
}

void SidebarFoldMovement::whenLanded(std::function<void()> landed) {
    if (movement_)
        landing_.push_back(std::move(landed));
    else
        landed();
}

} // namespace lumvane
