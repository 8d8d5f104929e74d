#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Lumvane/Sidebar/SidebarLeavingView.h"
#include "Lumvane/Sidebar/SidebarTicker.h"
#include "LumvaneCore/Sessions/WorkspaceSlide.h"

namespace lumvane {

class SidebarLaneView;

// The workspace slide: when the list walks to another workspace, the new list comes in from the
// side of the workspace it shows while the old one, its own views moved into a leaving picture,
// goes the other way and fades, over 0.14 s, one step per frame. A second walk ends the first at
// once; with animations off there is no slide at all. Main thread only.
class SidebarSlide {
public:
    // The old list as the slide takes it: its column, how far it was scrolled, and its views.
    struct Leaving {
        std::unique_ptr<ManualLayout> column;
        double offset = 0;
        std::vector<std::unique_ptr<Gtk::Widget>> kept;
    };

    // `setAside` hands over the old list and leaves an empty one in its place; it is asked only
    // when a slide happens.
    SidebarSlide(SidebarLaneView& lane, std::function<MotionClock::time_point()> now,
                 std::function<Leaving()> setAside);
    ~SidebarSlide();
    SidebarSlide(const SidebarSlide&) = delete;
    SidebarSlide& operator=(const SidebarSlide&) = delete;

    void slideTheList(WorkspaceSlide::Arriving arriving);
    void stepTheSlide();
    void endTheSlide();

    bool isSliding() const { return slide_.has_value(); }
    const SidebarLeavingView* leaving() const { return leaving_.get(); }
    double leavingAlpha() const { return leavingAlpha_; }

private:
    struct Slide {
        MotionClock::time_point started;
        WorkspaceSlide::Arriving arriving;
        double length;
    };
    // Whether a slide could be seen: the lane in a window and wider than 1 point.
    bool canSlide() const;

    SidebarLaneView& lane_;
    std::function<MotionClock::time_point()> now_;
    std::function<Leaving()> setAside_;
    std::optional<Slide> slide_;
    std::unique_ptr<SidebarLeavingView> leaving_;
    double leavingAlpha_ = 1;
    SidebarTicker ticker_;
};

} // namespace lumvane
