/*
 * Computes the settings window's size and position by plain arithmetic on rectangles, without
 * keeping any state.
 */
#include "LumvaneCore/State/SettingsPlacement.h"

#include <algorithm>

namespace lumvane {

Size SettingsPlacement::size(InterfaceScale scale) { return {scale.scaled(base.width), scale.scaled(base.height)}; }

Point SettingsPlacement::firstOrigin(std::optional<double> invokerTop, const Rect& visible, Size size) {
    const double top = invokerTop.value_or(visible.maxY()) - drop;
    const double x = std::max(visible.maxX() - inset - size.width, visible.minX());
    // With visible spanning y 0 to 1000, an opener top of 900 and a height of 520, this gives 900
    // - 40 - 520 = 340. A window too tall keeps its bottom edge visible.
    const double y = std::max(std::min(visible.maxY(), top) - size.height, visible.minY());
    return {x, y};
}

Rect SettingsPlacement::frame(Point topLeft, Size size, const Rect& visible) {
    const double width = std::min(size.width, visible.width);
    const double height = std::min(size.height, visible.height);
    const double x = std::max(std::min(topLeft.x, visible.maxX() - width), visible.minX());
    const double y = std::max(std::min(topLeft.y, visible.maxY()) - height, visible.minY());
    return {x, y, width, height};
}

} // namespace lumvane
