#pragma once

#include <functional>

#include "Lumvane/Shell/LocalKeyboardView.h"
#include "Lumvane/Sidebar/AccessibleRole.h"

namespace lumvane {

// The ground of the session list: it holds the lane of groups, the workspace dots and the
// workspace name, laid out by its owner, and is the view that takes the list's keyboard. Assistive
// technologies see it as the list of the headers and lines.
class SidebarGround : public AccessibleRole, public LocalKeyboardView {
public:
    SidebarGround();
    ~SidebarGround() override;

    // Each pass of allocation, with the ground's size.
    std::function<void(double width, double height)> onLayout;
    // A press on the ground itself this near its top passes to what lies beneath: the title band's
    // there while the list floats under it. The views on the ground take their own presses.
    double passesAbove = 0;

protected:
    bool contains_vfunc(double x, double y) const override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

} // namespace lumvane
