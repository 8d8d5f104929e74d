/*
 * Runs at most one slide at a time. A new slide first ends the running one, then takes the old
 * list, puts it at the bottom of the lane and takes its first step at once; after that the ticker
 * drives the steps until progress reaches 1. Finishing, restarting and destruction share one
 * ending, which does no harm when nothing is sliding.
 */
#include "Lumvane/Sidebar/SidebarSlide.h"

#include "Lumvane/Sidebar/SidebarLaneView.h"

namespace lumvane {

SidebarSlide::SidebarSlide(SidebarLaneView& lane, std::function<MotionClock::time_point()> now,
                           std::function<Leaving()> setAside)
    : lane_(lane), now_(std::move(now)), setAside_(std::move(setAside)), ticker_(lane) {}

// The leaving picture is the lane's child until it goes.
SidebarSlide::~SidebarSlide() { endTheSlide(); }

bool SidebarSlide::canSlide() const {
    return lane_.get_root() != nullptr && ticker_.canTick() && lane_.get_width() > 1;
}

void SidebarSlide::slideTheList(WorkspaceSlide::Arriving arriving) {
    endTheSlide();
    // Both checks come before setAside_, which empties the list and so must not run for a slide
    // that won't happen.
    const double length = WorkspaceSlide::duration(SidebarTicker::animationsAreOff());
    if (length <= 0 || !canSlide())
        return;
    Leaving old = setAside_();
    // A list scrolled down by 40 gets a top of -40, so the picture starts where the list stood.
    const double top = -old.offset;
    leaving_ = std::make_unique<SidebarLeavingView>(std::move(old.column), top, std::move(old.kept),
                                                    WorkspaceSlide::departure(arriving));
    // Below everything else in the lane, the new list on top of it.
    if (Gtk::Widget* first = lane_.get_first_child())
        lane_.addBelow(*leaving_, *first);
    else
        lane_.add(*leaving_);
    lane_.queue_allocate();
    slide_ = Slide{now_(), arriving, length};
    stepTheSlide();
    ticker_.start([this] { stepTheSlide(); });
}

void SidebarSlide::stepTheSlide() {
    if (!slide_) {
        endTheSlide();
        return;
    }
    const std::chrono::duration<double> gone = now_() - slide_->started;
    const double progress = gone.count() / slide_->length;
    lane_.setStrip(WorkspaceSlide::strip(progress, slide_->arriving));
    leavingAlpha_ = WorkspaceSlide::leaving(progress);
    leaving_->set_opacity(leavingAlpha_);
    if (progress >= 1)
        endTheSlide();
}

void SidebarSlide::endTheSlide() {
    slide_.reset();
    ticker_.stop();
    lane_.setStrip(0);
    leavingAlpha_ = 1;
    if (leaving_) {
        leaving_->set_opacity(1);
        // The lane lets go of the picture before it is destroyed.
        lane_.remove(*leaving_);
        leaving_.reset();
    }
}

} // namespace lumvane
