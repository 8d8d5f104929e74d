#pragma once

#include <optional>
#include <string>

#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The selection as a folded group's header shows it: the session its shut lines hide, with the
// chord that goes to it.
struct HeldSelection {
    Uuid session;
    std::string title;
    std::optional<Keymap::Binding> chord;

    // "current session " and the title, then ", " and the chord action's title when there is one.
    std::string said() const;

    friend bool operator==(const HeldSelection&, const HeldSelection&) = default;
};

} // namespace lumvane
