/*
 * Turns GDK's modifier flags into the key map's own, and for chords rereads Ctrl+Shift as Command
 * where the key map has a binding for that.
 */
#include "Lumvane/Shell/EventModifiers.h"

#include <utility>

#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

Modifiers modifiers(Gdk::ModifierType state) {
    Modifiers held;
    for (const auto& [flag, modifier] : {std::pair{Gdk::ModifierType::CONTROL_MASK, Modifiers::control},
                                         std::pair{Gdk::ModifierType::ALT_MASK, Modifiers::option},
                                         std::pair{Gdk::ModifierType::SHIFT_MASK, Modifiers::shift},
                                         std::pair{Gdk::ModifierType::SUPER_MASK, Modifiers::command}})
        if ((state & flag) == flag)
            held = held | modifier;
    return held;
}

Modifiers chordModifiers(std::optional<std::uint16_t> code, Gdk::ModifierType state) {
    const Modifiers plain = modifiers(state);
    const Modifiers controlShift = Modifiers::control | Modifiers::shift;
    // Without a key code, or with one that maps to no known key, there is no binding to look up,
    // so the press keeps its plain modifiers.
    if (!plain.contains(controlShift) || plain.contains(Modifiers::command) || !code)
        return plain;
    const auto key = physicalKey(*code);
    if (!key)
        return plain;
    // Ctrl+Alt+Shift becomes option with command: control and shift are cleared, and option stays.
    const Modifiers reading{(plain.rawValue & ~controlShift.rawValue) | Modifiers::command.rawValue};
    return Keymap::standard().action(Key{*key, reading}) ? reading : plain;
}

} // namespace lumvane
