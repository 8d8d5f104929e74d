#pragma once

#include <gtkmm/widget.h>

namespace lumvane {

// A widget that keeps the keyboard to itself while it has the focus (a list, a drawn control, a
// filter field): key presses go to it rather than to the terminal. It asks nothing of its widget.
class LocalKeyboardSurface {
public:
    virtual ~LocalKeyboardSurface() = default;

    // The surface that holds the widget, looking from the widget up through its ancestors; none
    // when no widget there is one.
    static LocalKeyboardSurface* enclosing(Gtk::Widget* widget);
};

} // namespace lumvane
