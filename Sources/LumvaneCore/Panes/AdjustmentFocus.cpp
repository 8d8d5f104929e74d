/*
 * Settles an adjustment's first ending and picks where the keyboard goes.
 */
#include "LumvaneCore/Panes/AdjustmentFocus.h"

namespace lumvane {

std::optional<AdjustmentFocus::Destination> AdjustmentFocus::end(End cause, bool ownsKeyboard, bool entryAvailable) {
    if (endedBy_) return std::nullopt;
    // Recorded before the ownership test, so an ending without the keyboard still silences later
    // ones.
    endedBy_ = cause;
    if (!ownsKeyboard) return std::nullopt;
    if (entryPane && entryAvailable) return Destination::pane(*entryPane);
    return Destination::surface();
}

} // namespace lumvane
