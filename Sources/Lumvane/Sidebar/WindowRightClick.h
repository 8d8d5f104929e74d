#pragma once

#include <functional>

#include <gtkmm/gestureclick.h>
#include <sigc++/connection.h>

#include "Lumvane/Shell/WeakWidget.h"

namespace lumvane {

// Hears every right-click of the window a view is shown in, before any view of the window does, so
// that a view which lets the pointer through where it has nothing to offer still answers
// right-clicks over all of its bounds. While the view is mapped the handler is asked with the
// press in the view's coordinates; true takes the press.
class WindowRightClick {
public:
    WindowRightClick(Gtk::Widget& view, std::function<bool(double x, double y)> pressed);
    ~WindowRightClick();
    WindowRightClick(const WindowRightClick&) = delete;
    WindowRightClick& operator=(const WindowRightClick&) = delete;

private:
    void attach();
    void detach();

    Gtk::Widget& view_;
    std::function<bool(double, double)> pressed_;
    Glib::RefPtr<Gtk::GestureClick> gesture_;
    WeakWidget<Gtk::Widget> window_;
    sigc::connection mapped_;
    sigc::connection unmapped_;
};

} // namespace lumvane
