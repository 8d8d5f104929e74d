#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/State/FontList.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// Where the settings font picker puts its parts at one interface size, for a picker `width` wide:
// a rounded box with the filter field on top and, below a rule, a list that shows five rows and
// scrolls the rest. Coordinates are the picker's own (y growing downward), the list's rows in the
// list's own. The box's inset, the rule and the ring are fixed lengths; the rest is scaled.
struct FontPickerLayout {
    // Fixed lengths.
    static constexpr double boxInset = 4;
    static constexpr double boxRadius = 10;
    static constexpr double litRadius = 6;
    static constexpr double ruleWidth = 1;
    static constexpr double ringInset = 2.5;
    static constexpr double ringRadius = 12;
    static constexpr double ringWidth = 3;
    // The rows in view at once: a page of the list's keyboard walk.
    static constexpr int rowsInView = FontList::pageRows;

    InterfaceScale scale;

    double scaled(double length) const { return scale.scaled(length); }

    double rowHeight() const { return scaled(26); }
    double filterHeight() const { return scaled(30); }
    // The list's room: five rows and the margin under the last.
    double scrollHeight() const { return rowsInView * rowHeight() + scaled(4); }
    // The picker's height, whatever the number of rows.
    double height() const { return filterHeight() + scrollHeight() + 2 * boxInset; }

    Rect box(double width) const { return Rect(0, 0, width, height()).insetBy(boxInset); }
    Rect field(double width) const;
    Rect rule(double width) const;
    Rect scroll(double width) const;

    // The list is as high as its rows (one at least) and the margin under the last.
    double listHeight(std::size_t rows) const;
    Rect row(std::size_t index, double width) const;
    // The row at a height of the list; none below the last row.
    std::optional<std::size_t> rowAt(double y, std::size_t rows) const;
    // What is scrolled into view to show a row: the row, and the margin with the last one.
    Rect visibleRect(std::size_t index, std::size_t rows, double width) const;
    // The rows that meet the heights from `top` to `bottom` of the list, as [first, end).
    std::pair<std::size_t, std::size_t> rowsBetween(double top, double bottom, std::size_t rows) const;
    // The lit row's band: inside the row's sides, then half a point for its outline.
    Rect litBand(Rect row) const;
    // Where the text of a row starts, and where it ends before any tag.
    double textLeft(Rect row) const { return row.x + scaled(12); }
    double textRight(Rect row) const { return row.maxX() - scaled(12); }
    // Between a tag and the title before it.
    double tagGap() const { return scaled(10); }

    // The scroll offset that brings `wanted` into a view of `page` height now scrolled to `offset`,
    // moving as little as it can: unchanged when it is in view already.
    static double scrolledTo(Rect wanted, double offset, double page);
};

} // namespace lumvane
