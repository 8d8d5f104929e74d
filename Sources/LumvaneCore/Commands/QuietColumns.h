#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace lumvane {

// Sets the quiet sections of the shortcut map in columns side by side, from sizes the overlay
// measured: the sections keep their order and are cut into contiguous columns, as many as fit the
// room across, and among the cuts into that many columns the one with the lowest tallest column
// wins.
struct QuietColumns {
    // The measured sizes of one section, in points.
    struct Section {
        double height = 0;  // heading, lines and notes
        double chord = 0;   // the widest chord
        double title = 0;   // the widest line title
        double head = 0;    // the wider of the heading and the widest note
        friend bool operator==(const Section&, const Section&) = default;
    };

    // The half-open range of section indices one column holds.
    struct Column {
        std::size_t start = 0;
        std::size_t end = 0;
        friend bool operator==(const Column&, const Column&) = default;
    };

    using Layout = std::vector<Column>;

    // `most` columns at the most; `lane` lies between a column's chords and titles, `gap` between
    // two columns, `sectionGap` between two sections stacked in one column. When no two columns
    // fit, one column holds everything, fitting or not.
    static Layout layout(std::span<const Section> sections, double width, int most, double lane, double gap,
                         double sectionGap);

    // The cut into `columns` contiguous runs with the lowest tallest column; among equal cuts the
    // first in walking order, whose earlier columns hold the fewest sections.
    static Layout split(std::span<const double> heights, int columns, double gap);

    static double columnWidth(std::span<const Section> run, double lane);
};

} // namespace lumvane

template <>
struct std::hash<lumvane::QuietColumns::Section> {
    std::size_t operator()(const lumvane::QuietColumns::Section& section) const noexcept;
};
