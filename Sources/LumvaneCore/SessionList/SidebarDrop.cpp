/*
 * Turns a pointer position over a line into the gap above, the line itself or the gap below, and
 * hashes finished drops. The overload taking a point checks the sides, then hands the height
 * within the line to the other one.
 */
#include "LumvaneCore/SessionList/SidebarDrop.h"

#include <cmath>
#include <type_traits>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

std::optional<SidebarDrop::Band> SidebarDrop::band(double y, double height, InterfaceScale scale) {
    const double strip = scale.scaled(edge);
    if (!std::isfinite(y) || !std::isfinite(height)) return std::nullopt;
    if (2 * strip > height || y < 0 || y > height) return std::nullopt;
    if (y < strip) return Band::before;
    if (y >= height - strip) return Band::after;
    return Band::join;
}

std::optional<SidebarDrop::Band> SidebarDrop::band(Point point, Rect rect, InterfaceScale scale) {
    if (!(rect.width > 0) || point.x < rect.minX() || point.x > rect.maxX()) return std::nullopt;
    return band(point.y - rect.y, rect.height, scale);
}

} // namespace lumvane

std::size_t std::hash<lumvane::SidebarDrop>::operator()(const lumvane::SidebarDrop& drop) const noexcept {
    using lumvane::hashCombine;
    // Starting from the alternative's index separates a join from a transfer, which both hold just
    // two ids.
    std::size_t seed = drop.value.index();
    std::visit(
        [&](const auto& item) {
            using Item = std::decay_t<decltype(item)>;
            using lumvane::SidebarDrop;
            if constexpr (std::is_same_v<Item, SidebarDrop::Join>) {
                hashCombine(seed, item.session);
                hashCombine(seed, item.onto);
            } else if constexpr (std::is_same_v<Item, SidebarDrop::Session>) {
                hashCombine(seed, item.session);
                hashCombine(seed, item.into);
                hashCombine(seed, item.at);
            } else if constexpr (std::is_same_v<Item, SidebarDrop::Project>) {
                hashCombine(seed, item.project);
                hashCombine(seed, item.at);
            } else {
                hashCombine(seed, item.project);
                hashCombine(seed, item.to);
            }
        },
        drop.value);
    return seed;
}
