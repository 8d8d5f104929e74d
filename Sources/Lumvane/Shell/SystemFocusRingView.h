#pragma once

#include <gtkmm/widget.h>

namespace lumvane {

// A focus ring drawn over another view (the sidebar's width while it is edited by keyboard): a
// rounded outline in the theme's accent colour inside its bounds. It never takes a click; its owner
// places and sizes it and asks it to draw again.
class SystemFocusRingView : public Gtk::Widget {
public:
    // Fixed lengths, not scaled.
    static constexpr double inset = 4;
    static constexpr double radius = 3;
    static constexpr double lineWidth = 3;

    SystemFocusRingView();

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

} // namespace lumvane
