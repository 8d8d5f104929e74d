#pragma once

#include <cairomm/context.h>

#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane {

// The path of a rectangle with round corners, for the badges and rings the shell draws.
struct RoundedRectangle {
    RoundedRectangle() = delete;

    // The radius is held to half the shorter side.
    static void trace(const Cairo::RefPtr<Cairo::Context>& cairo, const Rect& rect, double radius);
};

} // namespace lumvane
