#pragma once

#include <cstdint>
#include <optional>

#include <gdkmm/enums.h>

#include "LumvaneCore/Commands/Modifiers.h"

namespace lumvane {

// The modifiers of a key event as the key map reads them: Ctrl, Alt, Shift and Super (the key in
// the Command position) as control, option, shift and command; locks and every other flag ignored.
Modifiers modifiers(Gdk::ModifierType state);

// The modifiers a press is read with. Terminal users press Ctrl+Shift where Command would be, so a
// press with Ctrl and Shift and no Super reads as Command (Alt kept as Option), but only when the
// key map binds that reading to the key at `code`: every other Ctrl+Shift press stays itself and
// reaches the terminal.
Modifiers chordModifiers(std::optional<std::uint16_t> code, Gdk::ModifierType state);

} // namespace lumvane
