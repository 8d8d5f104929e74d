/*
 * Looks up the theme's accent for a widget, with a fixed blue as fallback.
 */
#include "Lumvane/Shell/FocusColour.h"

#include <gtkmm/stylecontext.h>

namespace lumvane {

Gdk::RGBA FocusColour::of(Gtk::Widget& widget) {
    Gdk::RGBA colour;
    if (widget.get_style_context()->lookup_color("accent_color", colour))
        return colour;
    return Gdk::RGBA("#3584e4");
}

} // namespace lumvane
