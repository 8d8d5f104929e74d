#include "LumvaneCore/Sessions/SessionWindowFrame.h"

#include <algorithm>

namespace lumvane {
namespace {

// The room there is, then at least the smallest size, then never more than the screen.
double fitted(double room, double wanted, double smallest, double screen) {
    return std::min(std::max(std::min(room, wanted), smallest), screen);
}

} // namespace

Rect SessionWindowFrame::frame(Size card, Rect cascadingOff, double inset, Size smallest, Rect visible) {
    const double left = cascadingOff.minX() - inset + cascade;
    const double top = cascadingOff.maxY() + inset - cascade;
    const double width = fitted(visible.maxX() - left, card.width + 2 * inset, smallest.width, visible.width);
    const double height = fitted(top - visible.minY(), card.height + 2 * inset, smallest.height, visible.height);
    const double x = std::min(std::max(left, visible.minX()), visible.maxX() - width);
    const double y = std::max(std::min(visible.maxY(), top) - height, visible.minY());
    return {x, y, width, height};
}

} // namespace lumvane
