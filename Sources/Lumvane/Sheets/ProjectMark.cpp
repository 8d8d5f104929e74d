/*
 * Turns a project's icon and colour into what the interface draws: an artwork file name put
 * together from the icon's raw value, and an ink obtained through Surfaces.
 */
#include "Lumvane/Sheets/ProjectMark.h"

#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Foundation/RawValue.h"

namespace lumvane {

std::string ProjectMark::image(Project::Icon icon) { return "project-" + std::string(rawValue(icon)) + ".svg"; }

Gdk::RGBA ProjectMark::colour(Project::Colour colour) {
    switch (colour) {
    case Project::Colour::graphite:
        return Surfaces::label(1);
    case Project::Colour::red:
        return Surfaces::colour(SurfaceColour::hex(0xFF453A, 1));
    case Project::Colour::orange:
        return Surfaces::colour(SurfaceColour::hex(0xFF9F0A, 1));
    case Project::Colour::yellow:
        return Surfaces::colour(SurfaceColour::hex(0xFFD60A, 1));
    case Project::Colour::green:
        return Surfaces::colour(SurfaceColour::hex(0x32D74B, 1));
    case Project::Colour::blue:
        return Surfaces::colour(SurfaceColour::hex(0x0A84FF, 1));
    case Project::Colour::purple:
        return Surfaces::colour(SurfaceColour::hex(0xBF5AF2, 1));
    case Project::Colour::pink:
        return Surfaces::colour(SurfaceColour::hex(0xFF375F, 1));
    }
    // Reached only by a value that is none of the enumerators above; it gets the same ink as
    // graphite. Without a default case, a compiler can warn when a new colour has no branch.
    return Surfaces::label(1);
}

} // namespace lumvane
