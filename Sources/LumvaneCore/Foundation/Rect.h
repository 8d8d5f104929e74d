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

    // Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not,
    // so rectangles that share an edge never both hold a point on it.
    constexpr bool contains(Point point) const {
        return point.x >= x && point.y >= y && point.x < maxX() && point.y < maxY();
    }
    // Smaller by `amount` on every side (larger for a negative amount).
    constexpr Rect insetBy(double amount) const {
        return {x + amount, y + amount, width - 2 * amount, height - 2 * amount};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace lumvane
