/*
 * Computes the picker's rectangles from its width and the interface size, and turns heights in the
 * list back into row indices. field, rule and scroll answer in the picker's coordinates, while
 * row, rowAt, visibleRect and rowsBetween use the list's, where row 0 starts at 0. To show a row,
 * the rectangle from visibleRect is given to scrolledTo, which returns the new offset.
 */
#include "LumvaneCore/State/FontPickerLayout.h"

#include <algorithm>
#include <cmath>

namespace lumvane {

Rect FontPickerLayout::field(double width) const {
    const double height = scaled(18);
    return {scaled(12) + boxInset, (filterHeight() - height) / 2 + boxInset, width - 2 * boxInset - 2 * scaled(12),
            height};
}

Rect FontPickerLayout::rule(double width) const {
    return {boxInset, boxInset + filterHeight() - ruleWidth, width - 2 * boxInset, ruleWidth};
}

Rect FontPickerLayout::scroll(double width) const {
    return {boxInset, filterHeight() + boxInset, width - 2 * boxInset, scrollHeight()};
}

double FontPickerLayout::listHeight(std::size_t rows) const {
    return rowHeight() * static_cast<double>(std::max<std::size_t>(rows, 1)) + scaled(4);
}

Rect FontPickerLayout::row(std::size_t index, double width) const {
    return {0, rowHeight() * static_cast<double>(index), width, rowHeight()};
}

std::optional<std::size_t> FontPickerLayout::rowAt(double y, std::size_t rows) const {
    const double index = std::trunc(y / rowHeight());
    // Written as a negated test so that NaN is refused too; it must precede the cast, since
    // converting an out-of-range double to an integer is undefined.
    if (!(index >= 0 && index < static_cast<double>(rows)))
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

Rect FontPickerLayout::visibleRect(std::size_t index, std::size_t rows, double width) const {
    Rect wanted = row(index, width);
    if (index + 1 == rows)
        wanted.height += scaled(4);
    return wanted;
}

// At 100 % a row is 26 high, so heights 30 to 80 give [1, 4): floor(1.15) and ceil(3.08).
std::pair<std::size_t, std::size_t> FontPickerLayout::rowsBetween(double top, double bottom, std::size_t rows) const {
    const double height = rowHeight();
    if (!(bottom > top) || !(height > 0))
        return {0, 0};
    const auto clamp = [rows](double index) {
        return static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(rows)));
    };
    const std::size_t first = clamp(std::floor(top / height));
    return {first, std::max(first, clamp(std::ceil(bottom / height)))};
}

Rect FontPickerLayout::litBand(Rect row) const {
    const double side = scaled(4);
    return Rect(row.x + side, row.y, row.width - 2 * side, row.height).insetBy(0.5);
}

double FontPickerLayout::scrolledTo(Rect wanted, double offset, double page) {
    if (wanted.minY() < offset)
        return wanted.minY();
    // The last of six rows at 100 % spans 130 to 160; with a page of 134 at offset 0 the result is
    // 26. For a rectangle taller than the page, min keeps its top in view.
    if (wanted.maxY() > offset + page)
        return std::min(wanted.minY(), wanted.maxY() - page);
    return offset;
}

} // namespace lumvane
