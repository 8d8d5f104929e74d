/*
 * Climbs from the widget itself through its parents to the nearest local keyboard surface, or
 * null.
 */
#include "Lumvane/Shell/LocalKeyboardSurface.h"

namespace lumvane {

LocalKeyboardSurface* LocalKeyboardSurface::enclosing(Gtk::Widget* widget) {
    for (Gtk::Widget* at = widget; at != nullptr; at = at->get_parent())
        if (auto* surface = dynamic_cast<LocalKeyboardSurface*>(at))
            return surface;
    return nullptr;
}

} // namespace lumvane
