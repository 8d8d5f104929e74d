#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The widths at which the titles of a joined row's sessions stand side by side in one list line.
// As many titles as can keep a short name are shown, the focused one always among them; the rest
// fold into a "+n" label. When the shown titles do not fit at their own widths, all are held to
// one common cap, so the short ones keep their whole width and the long ones share what is left.
struct LineTitles {
    struct Slot {
        std::int64_t index = 0; // into the widths given
        double width = 0;
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    // In points at 100 %.
    static constexpr double separator = 13;    // between two shown titles
    static constexpr double foldGap = 6;       // before the fold label
    static constexpr double shortestName = 48; // the least a title is asked to keep

    // The width of the label telling how many titles are hidden.
    using FoldWidth = std::function<double(std::int64_t hidden)>;

    std::vector<Slot> slots; // in the order they are shown
    std::int64_t folded = 0; // titles not shown

    // `widths` are the titles' natural widths in row order.
    LineTitles(const std::vector<double>& widths, double room, std::optional<std::int64_t> focused,
               InterfaceScale scale, const FoldWidth& foldWidth);

    friend bool operator==(const LineTitles&, const LineTitles&) = default;
};

} // namespace lumvane
