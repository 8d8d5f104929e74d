#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "LumvaneCore/Foundation/EnumCases.h"

namespace lumvane {

// A key by its position on the keyboard, whatever the layout prints on it. Its identity is the
// virtual key code of the ANSI key position (the application maps the platform's key codes onto
// these). Only the keys that bindings use have a case; Tab, Space, Escape and the like are handled
// by raw key code where they matter.
enum class PhysicalKey : unsigned char {
    a, b, c, d, e, f, g, h, i, j, k, l, m,
    n, o, p, q, r, s, t, u, v, w, x, y, z,
    one, two, three, four, five, six, seven, eight, nine,
    upArrow, downArrow, leftArrow, rightArrow,
    slash, period, comma, returnKey,
    equal, minus, zero, grave, quote,
};

inline constexpr std::size_t physicalKeyCount = static_cast<std::size_t>(PhysicalKey::quote) + 1;

// Every key in declaration order.
inline constexpr std::array<PhysicalKey, physicalKeyCount> allPhysicalKeys = enumCases<PhysicalKey, physicalKeyCount>();

// The key's place in declaration order, from 0.
constexpr std::size_t ordinal(PhysicalKey key) { return static_cast<std::size_t>(key); }

std::uint16_t code(PhysicalKey key);
// The key's plain label, one character: the lower-case letter, the digit, an arrow, "↩", ...
std::string_view label(PhysicalKey key);
// The key equivalent of a menu item: the function-key characters U+F700 to U+F703 for the arrows,
// the label for every other key.
std::string_view menuKeyEquivalent(PhysicalKey key);

// The key with this virtual key code; none for a key that bindings do not use.
std::optional<PhysicalKey> physicalKey(std::uint16_t code);

} // namespace lumvane
