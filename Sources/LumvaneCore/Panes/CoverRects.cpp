/*
 * Cuts a rectangle into the strips left visible around a cover. Both inputs are first given
 * positive extents, then their overlap is found, and the strips around it are kept unless empty.
 */
#include "LumvaneCore/Panes/CoverRects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lumvane {

namespace {

// A rectangle with x = 10 and width = -4 becomes x = 6 and width = 4.
Rect standardised(Rect rect) {
    return {std::min(rect.x, rect.x + rect.width), std::min(rect.y, rect.y + rect.height), std::abs(rect.width),
            std::abs(rect.height)};
}

bool isEmpty(const Rect& rect) {
    return !(rect.width > 0 && rect.height > 0);
}

} // namespace

std::vector<Rect> CoverRects::exposed(Rect rect, Rect cover) {
    rect = standardised(rect);
    cover = standardised(cover);
    double left = std::max(rect.minX(), cover.minX());
    double right = std::min(rect.maxX(), cover.maxX());
    double top = std::max(rect.minY(), cover.minY());
    double bottom = std::min(rect.maxY(), cover.maxY());
    // Rectangles that merely touch do not overlap, so the whole rectangle comes back.
    if (!(right > left && bottom > top)) {
        if (isEmpty(rect)) return {};
        return {rect};
    }
    // For a 10 by 10 rectangle at the origin and a 2 by 2 cover at (4, 4), the areas are 40, 40, 8
    // and 8, which is 100 less the covered 4.
    const Rect strips[] = {
        {rect.minX(), rect.minY(), left - rect.minX(), rect.height},
        {right, rect.minY(), rect.maxX() - right, rect.height},
        {left, rect.minY(), right - left, top - rect.minY()},
        {left, bottom, right - left, rect.maxY() - bottom},
    };
    std::vector<Rect> kept;
    std::copy_if(std::begin(strips), std::end(strips), std::back_inserter(kept),
                 [](const Rect& strip) { return !isEmpty(strip); });
    return kept;
}

} // namespace lumvane
