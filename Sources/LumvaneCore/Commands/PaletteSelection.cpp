/*
 * Tracks the palette's selection by entry id instead of position, so it follows its entry when the
 * list is rebuilt in another order. Refreshing and moving look the id up in the list they are
 * given and return the new selection for the caller to keep.
 */
#include "LumvaneCore/Commands/PaletteSelection.h"

#include <algorithm>

namespace lumvane {

namespace {

std::optional<std::size_t> indexOf(const std::optional<PaletteSelection::ID>& selected,
                                   std::span<const CommandPalette::Entry> entries) {
    if (!selected)
        return std::nullopt;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const CommandPalette::Entry& entry) { return entry.id() == *selected; });
    if (found == entries.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - entries.begin());
}

} // namespace

std::optional<PaletteSelection::ID> PaletteSelection::initial(std::span<const CommandPalette::Entry> entries) {
    if (entries.empty())
        return std::nullopt;
    return entries.front().id();
}

std::optional<PaletteSelection::ID> PaletteSelection::refreshed(const std::optional<ID>& selected,
                                                                std::span<const CommandPalette::Entry> entries) {
    // A selection whose entry has gone becomes none; the next move then starts from an end of the
    // list.
    return indexOf(selected, entries) ? selected : std::nullopt;
}

std::optional<PaletteSelection::ID> PaletteSelection::moved(const std::optional<ID>& selected, int step,
                                                            std::span<const CommandPalette::Entry> entries) {
    if (entries.empty())
        return std::nullopt;
    const std::optional<std::size_t> index = indexOf(selected, entries);
    // A step of 0 also selects the first entry here.
    if (!index)
        return step >= 0 ? entries.front().id() : entries.back().id();
    const auto last = static_cast<long long>(entries.size()) - 1;
    // Signed arithmetic lets a step up from index 0 reach -1 before it is clamped to 0, so moves
    // stop at the ends and do not wrap.
    const long long target = std::clamp(static_cast<long long>(*index) + step, 0LL, last);
    return entries[static_cast<std::size_t>(target)].id();
}

std::vector<int> PaletteSelection::revealed(int row, const std::set<int>& headings) {
    // With headings at 0 and 4, row 5 gives 4 and 5, while row 6 gives only itself.
    if (headings.contains(row - 1))
        return {row - 1, row};
    return {row};
}

} // namespace lumvane
