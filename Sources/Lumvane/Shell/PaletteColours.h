#pragma once

#include <gdkmm/rgba.h>

#include "LumvaneCore/State/SurfaceColour.h"
#include "LumvaneCore/State/SurfaceInk.h"

namespace lumvane {

// How the palette's colours reach GTK.
struct PaletteColours {
    PaletteColours() = delete;

    static Gdk::RGBA rgba(const SurfaceColour& colour);
    // An ink from the theme's text colour (`label`): the secondary and tertiary label colours are
    // that colour at 55 % and 25 % of its opacity, as the desktop's dimmed labels are drawn; an ink
    // alpha other than 1 replaces the opacity.
    static Gdk::RGBA rgba(const SurfaceInk& ink, const Gdk::RGBA& label);
};

} // namespace lumvane
