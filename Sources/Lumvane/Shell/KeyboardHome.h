#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include <gtkmm/window.h>
#include <sigc++/connection.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/Shell/WeakWidget.h"

namespace lumvane {

// Where the keyboard goes back to once the transient surfaces close: the terminal that had it
// when the first of them opened. The surfaces are the menus of ours, every window of ours that is
// not one the user works in (a sheet, the palette, the settings window, a dialog), and what is no
// window of ours (the desktop's folder chooser), which its owner reports. Surfaces nest (a submenu
// over its menu, a sheet over the palette's window): the keyboard goes home once the last one has
// closed, however it closed, on a later main-loop turn so that GTK's own focus return (to a menu's
// button, say) is over; and only while no other terminal took it meanwhile (one a choice made
// current keeps it). Main thread only.
class KeyboardHome {
public:
    // Answers whether the window is one the user works in (the main window, a session window).
    explicit KeyboardHome(std::function<bool(const Gtk::Window&)> worksIn);
    ~KeyboardHome();
    KeyboardHome(const KeyboardHome&) = delete;
    KeyboardHome& operator=(const KeyboardHome&) = delete;

    // A window of ours: in one the user works in, the terminal holding its keyboard is followed;
    // any other counts as a surface while it is mapped.
    void watch(Gtk::Window& window);
    // A surface that is no window or menu of ours opens or closes.
    void opened();
    void closed();

private:
    void focusMoved(Gtk::Window& window);
    void surfaceMapped(Gtk::Window& window);
    void surfaceUnmapped(Gtk::Window& window);
    void goHome();

    std::function<bool(const Gtk::Window&)> worksIn_;
    int open_ = 0;
    // The terminal that holds the keyboard of a window the user works in, as last seen.
    WeakWidget<TimestampedTerminalView> holding_;
    WeakWidget<TimestampedTerminalView> home_;
    std::unordered_set<const Gtk::Window*> surfacesUp_;
    std::vector<sigc::connection> watched_;
    std::shared_ptr<KeyboardHome*> self_ = std::make_shared<KeyboardHome*>(this);
};

} // namespace lumvane
