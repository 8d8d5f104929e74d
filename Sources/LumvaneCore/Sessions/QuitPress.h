#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "LumvaneCore/Commands/Key.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// What a key press in the quit sheet does.
enum class QuitPress {
    quit,    // answer the question yes
    cancel,  // answer it no
    nothing, // the key does not answer
};

inline constexpr std::array allQuitPresses{QuitPress::quit, QuitPress::cancel, QuitPress::nothing};

// The virtual key code of Escape.
inline constexpr std::uint16_t quitPressEscapeCode = 53;

// Escape cancels and the quit command's own chord answers yes, each on its first press only, so a
// held key cannot answer the question; every other key does nothing. The key is none when the press
// is on none of the keys that bindings use.
QuitPress quitPress(std::uint16_t code, const std::optional<Key>& key, bool isRepeat, const Keymap& keymap);

} // namespace lumvane
