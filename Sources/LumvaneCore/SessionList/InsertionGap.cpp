#include "LumvaneCore/SessionList/InsertionGap.h"

namespace lumvane {

std::optional<int> InsertionGap::neighbour(int index, int gap, int count) {
    if (count < 0 || gap < 0 || gap > count) return std::nullopt;
    // Widened so that an index at the very top of int cannot overflow.
    long long after = static_cast<long long>(index) + 1;
    if (gap == index || gap == after) return std::nullopt;
    if (gap < index) return gap;
    return gap - 1; // the item's own slot closes up behind it
}

} // namespace lumvane
