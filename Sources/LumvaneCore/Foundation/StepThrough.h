#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>

namespace lumvane {

// The element `by` places away from `now` in `items`, for keyboard walks that stop at the ends
// and never wrap round; none when the step leaves `items` or `now` is not among them.
template <typename Items, typename Item>
std::optional<Item> stepThrough(const Items& items, const Item& now, long by) {
    const auto at = std::find(std::begin(items), std::end(items), now);
    if (at == std::end(items))
        return std::nullopt;
    const long target = static_cast<long>(at - std::begin(items)) + by;
    if (target < 0 || target >= static_cast<long>(std::size(items)))
        return std::nullopt;
    return items[static_cast<std::size_t>(target)];
}

} // namespace lumvane
