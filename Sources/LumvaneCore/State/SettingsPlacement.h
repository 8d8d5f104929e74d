#pragma once

#include <optional>

#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The settings window's size at an interface size, and where it first stands beside the window it
// was opened from. Frames here have y growing upwards: a frame's origin is its bottom-left corner
// and the visible frame's maxY is its top edge.
struct SettingsPlacement {
    static constexpr Size base{560, 520};
    // How far below the opening window's top edge the settings window's top edge stands.
    static constexpr double drop = 40;
    // Its gap to the right edge of the visible frame.
    static constexpr double inset = 24;

    static Size size(InterfaceScale scale);
    // The bottom-left origin of the first frame, right-aligned in the visible frame just below the
    // top of the window the settings were opened from (or of the visible frame when there is none).
    static Point firstOrigin(std::optional<double> invokerTop, const Rect& visible, Size size);
    // A frame wanted at a top-left point, shrunk and moved to lie inside the visible frame.
    static Rect frame(Point topLeft, Size size, const Rect& visible);
};

} // namespace lumvane
