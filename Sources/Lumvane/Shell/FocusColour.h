#pragma once

#include <gdkmm/rgba.h>
#include <gtkmm/widget.h>

namespace lumvane {

// The colour focus rings are drawn in: the theme's accent colour.
struct FocusColour {
    FocusColour() = delete;

    // The accent the widget's theme names; the desktop's usual blue where it names none.
    static Gdk::RGBA of(Gtk::Widget& widget);
};

} // namespace lumvane
