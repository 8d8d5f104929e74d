#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>

#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The size of the command palette's list, from measured row heights: as tall as its rows up to a
// limit, ending on a whole row where it can, and the row to show at the top when it is filled anew.
struct PaletteViewport {
    double height = 0;
    // 0, or the first entry row when that row would not be wholly visible from the top.
    int initialRow = 0;

    // `heights` are the rows' heights in list order, headings included; `entryRows` the numbers of
    // the rows that show entries. The padding is added only when the whole list fits.
    PaletteViewport(std::span<const double> heights, const std::set<int>& entryRows, double limit, double padding);

    // The sheet's width: 660 points at the interface size, held within the room across.
    static double width(InterfaceScale scale, std::optional<double> room);
    // The tallest the list may be below the sheet's fixed parts, keeping 48 points of the room free,
    // and never below `firstWhole`, even when that is more than the room.
    static double limit(std::optional<double> room, double fixed, double most, double firstWhole);

    friend bool operator==(const PaletteViewport&, const PaletteViewport&) = default;
};

} // namespace lumvane
