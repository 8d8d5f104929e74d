#include "LumvaneCore/Commands/PaletteViewport.h"

#include <algorithm>
#include <numeric>

namespace lumvane {

namespace {

constexpr double baseWidth = 660;
constexpr double defaultRoom = 600;
constexpr double keptFree = 48;

// The height of the rows up to the limit: when rows overflow, the list ends on the last whole row
// once an entry row has fitted, and is cut inside the overflowing row while only headings fitted
// (or when that row alone is taller than the limit).
double fittedHeight(std::span<const double> heights, const std::set<int>& entryRows, double limit, double padding) {
    double sum = 0;
    bool entryFitted = false;
    for (std::size_t row = 0; row < heights.size(); ++row) {
        if (sum + heights[row] > limit)
            return entryFitted && heights[row] <= limit ? sum : limit;
        sum += heights[row];
        entryFitted = entryFitted || entryRows.contains(static_cast<int>(row));
    }
    return std::min(limit, sum + padding);
}

// The lowest entry row that is a row of the list; 0 when there is none.
int firstEntryRow(const std::set<int>& entryRows, std::size_t rowCount) {
    const auto first = entryRows.lower_bound(0);
    return first != entryRows.end() && static_cast<std::size_t>(*first) < rowCount ? *first : 0;
}

} // namespace

PaletteViewport::PaletteViewport(std::span<const double> heights, const std::set<int>& entryRows, double limit,
                                 double padding) {
    const double room = std::max(limit, 0.0);
    if (heights.empty()) {
        height = std::min(room, padding);
        return;
    }
    height = fittedHeight(heights, entryRows, room, padding);
    const int first = firstEntryRow(entryRows, heights.size());
    const double throughFirst = std::accumulate(heights.begin(), heights.begin() + first + 1, 0.0);
    initialRow = height < throughFirst ? first : 0;
}

double PaletteViewport::width(InterfaceScale scale, std::optional<double> room) { return scale.width(baseWidth, room); }

double PaletteViewport::limit(std::optional<double> room, double fixed, double most, double firstWhole) {
    return std::max(firstWhole, std::min(room.value_or(defaultRoom) - fixed - keptFree, most));
}

} // namespace lumvane
