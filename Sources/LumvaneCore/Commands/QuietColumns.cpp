#include "LumvaneCore/Commands/QuietColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The taller of a cut's tallest so far and one more column; a column whose height is no number
// counts as infinitely tall, so no cut holding it can win.
double tallerOf(double tallest, double column) { return std::isnan(column) ? infinity : std::max(tallest, column); }

// Walks every cut of the heights into contiguous non-empty runs, first runs shortest first, and
// keeps the one whose tallest column is lowest. The shortcut map has at most seven sections and
// four columns, so the exhaustive walk stays in the tens of cuts.
class CutWalk {
public:
    CutWalk(std::span<const double> heights, double gap) : heights_(heights), gap_(gap) {}

    std::optional<QuietColumns::Layout> best(std::size_t columns) {
        walk(0, columns, -infinity);
        return best_;
    }

private:
    double columnHeight(std::size_t start, std::size_t end) const {
        double sum = 0;
        for (std::size_t index = start; index < end; ++index)
            sum += heights_[index];
        return sum + gap_ * static_cast<double>(end - start - 1);
    }

    void walk(std::size_t start, std::size_t columnsLeft, double tallest) {
        if (columnsLeft == 1) {
            cut_.push_back({start, heights_.size()});
            consider(tallerOf(tallest, columnHeight(start, heights_.size())));
            cut_.pop_back();
            return;
        }
        const std::size_t lastEnd = heights_.size() - (columnsLeft - 1);
        for (std::size_t end = start + 1; end <= lastEnd; ++end) {
            cut_.push_back({start, end});
            walk(end, columnsLeft - 1, tallerOf(tallest, columnHeight(start, end)));
            cut_.pop_back();
        }
    }

    // An infinitely tall cut never becomes the best, and a later cut must be strictly lower to
    // replace the best so far.
    void consider(double tallest) {
        if (tallest == infinity)
            return;
        if (best_ && !(tallest < bestTallest_))
            return;
        best_ = cut_;
        bestTallest_ = tallest;
    }

    std::span<const double> heights_;
    double gap_;
    QuietColumns::Layout cut_;
    std::optional<QuietColumns::Layout> best_;
    double bestTallest_ = 0;
};

QuietColumns::Layout oneColumn(std::size_t count) { return {{0, count}}; }

} // namespace

double QuietColumns::columnWidth(std::span<const Section> run, double lane) {
    double chord = 0, title = 0, head = 0;
    for (const Section& section : run) {
        chord = std::max(chord, section.chord);
        title = std::max(title, section.title);
        head = std::max(head, section.head);
    }
    return std::max(chord + lane + title, head);
}

QuietColumns::Layout QuietColumns::split(std::span<const double> heights, int columns, double gap) {
    const auto count = static_cast<int>(heights.size());
    const auto wanted = static_cast<std::size_t>(std::max(1, std::min(columns, count)));
    if (heights.empty())
        return oneColumn(0);
    return CutWalk(heights, gap).best(wanted).value_or(oneColumn(heights.size()));
}

QuietColumns::Layout QuietColumns::layout(std::span<const Section> sections, double width, int most, double lane,
                                          double gap, double sectionGap) {
    if (sections.empty())
        return {};
    std::vector<double> heights;
    heights.reserve(sections.size());
    for (const Section& section : sections)
        heights.push_back(section.height);
    for (int columns = std::min(static_cast<int>(sections.size()), most); columns >= 2; --columns) {
        Layout cut = split(heights, columns, sectionGap);
        double across = gap * static_cast<double>(cut.size() - 1);
        for (const Column& column : cut)
            across += columnWidth(sections.subspan(column.start, column.end - column.start), lane);
        if (across <= width)
            return cut;
    }
    return oneColumn(sections.size());
}

} // namespace lumvane

std::size_t std::hash<lumvane::QuietColumns::Section>::operator()(
    const lumvane::QuietColumns::Section& section) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, section.height);
    lumvane::hashCombine(seed, section.chord);
    lumvane::hashCombine(seed, section.title);
    lumvane::hashCombine(seed, section.head);
    return seed;
}
