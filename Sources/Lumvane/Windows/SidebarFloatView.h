#pragma once

#include <functional>

#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Foundation/Point.h"

namespace lumvane {

// The rounded, shadowed panel that holds the session list while it floats over the panes: a
// contact shadow and a wide soft one below it (y grows downward), the tint, and a rim of one point.
// GTK 4.8 cannot blur what lies behind a view, so only the tint washes it. The list's content goes
// into `clip`, which draws and takes presses only inside the rounded outline.
//
// A press outside the outline passes to what lies beneath, and so does one on the panel's own
// ground in the band along its top where the window's title bar lies over it: GTK offers a press
// to the views inside first, so a view there that takes presses (the workspace name) takes it,
// and the list's ground, lifted into `clip`, lets the band's through the same way. Main thread only.
class SidebarFloatView : public ManualLayout {
public:
    static constexpr double radius = 23;

    SidebarFloatView();

    // Where the list's content goes.
    ManualLayout& clip() { return clip_; }

    // The height of the band along the top that the title bar lies over.
    double topInset = 0;

    // Whether a point of a panel of `size` lies inside its rounded outline.
    static bool insideTheOutline(Size size, Point point);

protected:
    void layout(double width, double height) override;
    bool contains_vfunc(double x, double y) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    // Takes a press on its own ground below the band and inside the outline.
    class Clip : public ManualLayout {
    public:
        explicit Clip(const SidebarFloatView& panel) : panel_(panel) {}

    protected:
        bool contains_vfunc(double x, double y) const override;

    private:
        const SidebarFloatView& panel_;
    };

    bool takes(Point point) const;

    Clip clip_{*this};
};

} // namespace lumvane
