/*
 * Converts the palette's colours and inks to GTK colours.
 */
#include "Lumvane/Shell/PaletteColours.h"

namespace lumvane {

Gdk::RGBA PaletteColours::rgba(const SurfaceColour& colour) {
    return Gdk::RGBA(colour.red, colour.green, colour.blue, colour.alpha);
}

Gdk::RGBA PaletteColours::rgba(const SurfaceInk& ink, const Gdk::RGBA& label) {
    Gdk::RGBA colour = label;
    // A label colour at opacity 0.8 gives 0.44 for the secondary role and 0.2 for the tertiary.
    switch (ink.role) {
    case SurfaceInk::Role::label: break;
    case SurfaceInk::Role::secondaryLabel: colour.set_alpha(label.get_alpha() * 0.55); break;
    case SurfaceInk::Role::tertiaryLabel: colour.set_alpha(label.get_alpha() * 0.25); break;
    }
    // An ink alpha of 0.3 gives 0.3 whatever the role.
    if (ink.alpha != 1)
        colour.set_alpha(ink.alpha);
    return colour;
}

} // namespace lumvane
