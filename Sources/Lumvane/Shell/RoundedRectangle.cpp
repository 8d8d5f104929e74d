/*
 * Adds a closed rounded outline to the cairo path, leaving stroke or fill to the caller.
 */
#include "Lumvane/Shell/RoundedRectangle.h"

#include <algorithm>
#include <numbers>

namespace lumvane {

void RoundedRectangle::trace(const Cairo::RefPtr<Cairo::Context>& cairo, const Rect& rect, double radius) {
    constexpr double quarter = std::numbers::pi / 2;
    // A 10 by 4 rectangle asked for radius 6 gets 2; a negative radius becomes 0.
    const double r = std::max(0.0, std::min({radius, rect.width / 2, rect.height / 2}));
    cairo->begin_new_sub_path();
    cairo->arc(rect.maxX() - r, rect.minY() + r, r, -quarter, 0);
    cairo->arc(rect.maxX() - r, rect.maxY() - r, r, 0, quarter);
    cairo->arc(rect.minX() + r, rect.maxY() - r, r, quarter, 2 * quarter);
    cairo->arc(rect.minX() + r, rect.minY() + r, r, 2 * quarter, 3 * quarter);
    cairo->close_path();
}

} // namespace lumvane
