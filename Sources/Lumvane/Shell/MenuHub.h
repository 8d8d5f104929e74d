#pragma once

#include <gtkmm/popover.h>
#include <sigc++/signal.h>

namespace lumvane {

// Where the application's menus say that they open and close, for views that hold still while a
// menu is up (the floating session list). Every menu of ours is watched when its rows are added
// (`MenuBar::addRows`). Main thread only.
class MenuHub {
public:
    static MenuHub& shared();

    // Watches a menu for as long as it lives.
    void watch(Gtk::Popover& menu);

    // Told true when a menu opens while none is open, false when the last open one closes.
    sigc::signal<void(bool)>& tracking() { return tracking_; }
    bool isTracking() const { return open_ > 0; }

private:
    MenuHub() = default;
    void opened();
    void closed();

    int open_ = 0;
    sigc::signal<void(bool)> tracking_;
};

} // namespace lumvane
