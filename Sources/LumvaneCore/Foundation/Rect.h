#pragma once

#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Size.h"

namespace lumvane {

// An axis-aligned rectangle in points: its smallest corner and its extent. Which way y grows is
// the convention of the code that uses it; the pane layout has y growing downward, so `minY` is
// the top edge there.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Point origin, Size size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}

    constexpr Point origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr double minX() const { return x; }
    constexpr double minY() const { return y; }
    constexpr double maxX() const { return x + width; }
    constexpr double maxY() const { return y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace lumvane
