#pragma once

#include <optional>
#include <set>
#include <span>
#include <vector>

#include "LumvaneCore/Commands/CommandPalette.h"

namespace lumvane {

// The palette's selected entry, told by its id rather than by its row so that it survives the
// entries being rebuilt while the palette is open.
struct PaletteSelection {
    using ID = CommandPalette::Entry::ID;

    // The first entry, disabled or not; none without entries.
    static std::optional<ID> initial(std::span<const CommandPalette::Entry> entries);
    // The same entry wherever it moved; none once it is gone, never another entry.
    static std::optional<ID> refreshed(const std::optional<ID>& selected, std::span<const CommandPalette::Entry> entries);
    // A step along the entries, held at both ends; from no selection, the first entry going down and
    // the last going up.
    static std::optional<ID> moved(const std::optional<ID>& selected, int step,
                                   std::span<const CommandPalette::Entry> entries);
    // The rows to bring into view for the selected row: its heading too when it is the first row
    // under one.
    static std::vector<int> revealed(int row, const std::set<int>& headings);
};

} // namespace lumvane
