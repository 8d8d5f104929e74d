#pragma once

#include <optional>

namespace lumvane {

// The one rule for drops between items, shared by the session order and the workspace list.
// Gaps between `count` items are numbered 0 to `count`: gap 0 lies before the first item, gap k
// between items k - 1 and k, gap `count` after the last.
struct InsertionGap {
    // The index the item at `index` takes when dropped into `gap`; none when the gap does not
    // exist or the drop changes nothing (the gaps right before and after the item itself).
    static std::optional<int> neighbour(int index, int gap, int count);
};

} // namespace lumvane
