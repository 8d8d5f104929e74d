/*
 * Turns one divider's placed lengths and fraction limits into percentages, leaving the limits
 * empty when the divider has no room to move.
 */
#include "LumvaneCore/Panes/PaneDividerReading.h"

#include <cmath>

#include "LumvaneCore/Panes/PaneDividerEditing.h"

namespace lumvane {

std::optional<PaneDividerReading> PaneDividerReading::make(const PaneTree::Path& path, const PaneFrames& frames) {
    auto available = frames.sharedLength(path);
    auto first = frames.firstLength(path);
    if (!available || !first) return std::nullopt;
    PaneDividerReading reading;
    // sharedLength has a value only where a gutter exists, so the pointer is not null here.
    reading.direction = frames.gutterAt(path)->direction;
    // A first side of 45 in a shared 120 gives 37.5, spoken as 38; a shared length of zero must
    // not divide.
    reading.value = *available > 0 ? *first / *available * 100 : 0;
    if (auto limits = frames.fractionLimits(path)) {
        reading.minimum = limits->lower * 100;
        reading.maximum = limits->upper * 100;
    }
    return reading;
}

std::string PaneDividerReading::valueDescription() const {
    std::string side = direction == PaneTree::Direction::right ? "Left" : "Top";
    return side + " " + std::to_string(std::llround(value)) + " percent";
}

std::optional<std::string> PaneDividerReading::refusal() const {
    if (minimum) return std::nullopt;
    return PaneDividerEditing::noRoom;
}

} // namespace lumvane
