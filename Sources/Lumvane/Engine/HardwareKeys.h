#pragma once

#include <cstdint>
#include <optional>

namespace lumvane {

// The key map speaks in the virtual key codes of the ANSI keyboard's positions. A key event here
// carries the XKB keycode of the key that was pressed (the kernel's evdev code plus 8), which
// names the same position whatever the layout.
struct HardwareKeys {

    // The virtual key code of the key at that position; none for a key off the table.
    static std::optional<std::uint16_t> virtualKeyCode(std::uint32_t xkbKeycode);
    // The XKB keycode of the key at the position with that virtual key code; none off the table.
    static std::optional<std::uint32_t> xkbKeycode(std::uint16_t virtualKeyCode);
};

} // namespace lumvane
