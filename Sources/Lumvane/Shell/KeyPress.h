#pragma once

#include <cstdint>
#include <optional>

#include "LumvaneCore/Commands/Key.h"
#include "LumvaneCore/Commands/Modifiers.h"

namespace lumvane {

// One key press as the surfaces that see keys before the ownership rules (the quit question, the
// settings window, the shortcut map, an open find) read it.
struct KeyPress {
    // A code no key of the table has, for a press off the table's keys.
    static constexpr std::uint16_t noCode = 0xffff;

    std::optional<std::uint16_t> code; // the position's virtual key code; none off the table
    Modifiers held;                    // as the key map reads them (Ctrl+Shift may stand for Super)
    bool isRepeat = false;
    unsigned keyval = 0;    // what the layout typed
    std::uint32_t time = 0; // the event's time stamp, in milliseconds

    // The physical key with the held modifiers; none off the key map's keys.
    std::optional<Key> key() const;
};

} // namespace lumvane
