/*
 * Follows a press until it becomes a click or a drag. press() sets the origin, and move() trades
 * it for the carrying flag. finish() clears both.
 */
#include "LumvaneCore/SessionList/SidebarRowGesture.h"

#include <cmath>

namespace lumvane {

void SidebarRowGesture::press(Point point) {
    origin_ = point;
    carrying_ = false;
}

bool SidebarRowGesture::move(Point to, double threshold) {
    if (!origin_) return false;
    // The threshold itself counts: with 5, a move of 3 across and 4 down begins the drag.
    if (std::hypot(to.x - origin_->x, to.y - origin_->y) < threshold) return false;
    origin_.reset();
    carrying_ = true;
    return true;
}

bool SidebarRowGesture::releaseClick() {
    // A running drag keeps its state here, for finish() to end.
    if (carrying_) return false;
    const bool pressed = origin_.has_value();
    cancel();
    return pressed;
}

bool SidebarRowGesture::finish(Ending ending) {
    const bool pending = origin_ || carrying_;
    cancel();
    return pending && ending != Ending::join;
}

void SidebarRowGesture::cancel() {
    origin_.reset();
    carrying_ = false;
}

} // namespace lumvane
