#pragma once

#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"

namespace lumvane {

// Where a session window opens when a session or joined row is detached: its content lined up
// with the pane card it came from, one cascade step right and down, kept inside the screen.
// Frames are in screen coordinates with y growing upwards.
struct SessionWindowFrame {
    static constexpr double cascade = 28;

    static Rect frame(Size card, Rect cascadingOff, double inset, Size smallest, Rect visible);
};

} // namespace lumvane
