#pragma once

#include <gtkmm/widget.h>

namespace lumvane {

// Marks every widget of every window for drawing again after a change of palette or interface
// size. Marking a container is not enough: GTK keeps each child's last drawing and reuses it, so
// every widget is marked itself.
struct WindowRedisplay {
    WindowRedisplay() = delete;

    // Every toplevel in the order GTK lists them, title bar and content; a window without content
    // is skipped.
    static void sweep();
    // The widget, then its children in order, depth first.
    static void mark(Gtk::Widget& widget);
};

} // namespace lumvane
