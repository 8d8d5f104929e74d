#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "LumvaneCore/Commands/Modifiers.h"

namespace lumvane {

// A scroll step of the shortcut map, taken by the reading keys.
enum class MapScroll : unsigned char { lineUp, lineDown, pageUp, pageDown, top, bottom };

inline constexpr std::array allMapScrolls{MapScroll::lineUp, MapScroll::lineDown, MapScroll::pageUp,
                                          MapScroll::pageDown, MapScroll::top,    MapScroll::bottom};

// The step of a virtual key code with the modifiers held: the arrows, Page Up and Page Down, Home
// and End without modifiers, Space a page down and Shift-Space a page up; none for anything else.
std::optional<MapScroll> mapScroll(std::uint16_t code, Modifiers held);

// The offset from the top of the content after the step, kept within the content. `overlap` is how
// much of the old page stays in view after a page step; a page is never shorter than a line.
double offset(MapScroll step, double from, double visible, double content, double line, double overlap);

} // namespace lumvane
