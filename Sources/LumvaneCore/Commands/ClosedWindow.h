#pragma once

#include <optional>
#include <unordered_set>

#include "LumvaneCore/Commands/Action.h"

namespace lumvane {

// The actions the main menu admits while the main window is closed: what still has a meaning from
// the window that is key. About and update checks stay out, though they are application-wide.
struct ClosedWindow {
    static const std::unordered_set<Action>& liveWhileClosed();
    static const std::unordered_set<Action>& liveInASessionWindow();
    static const std::unordered_set<Action>& liveInSettings();

    // None (no restriction) while the main window is open; otherwise the set of the key window,
    // the settings window first.
    static std::optional<std::unordered_set<Action>> admitted(bool windowIsOpen, bool sessionWindowIsKey, bool settingsIsKey);
};

} // namespace lumvane
