#pragma once

#include <optional>
#include <variant>

#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// Reads a key press against a key map: the application's action, or a press that is not ours.
struct ChordReader {
    struct Reading {
        struct ActionCase {
            Action action;
            friend bool operator==(const ActionCase&, const ActionCase&) = default;
        };
        struct NotOurs {
            friend bool operator==(const NotOurs&, const NotOurs&) = default;
        };
        std::variant<ActionCase, NotOurs> value;

        static Reading action(Action action) { return {ActionCase{action}}; }
        static Reading notOurs() { return {NotOurs{}}; }
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    Keymap keymap;

    // No key (the event's key code has no physical key) and a key without an action are not ours.
    Reading read(const std::optional<Key>& key) const;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ChordReader::Reading> {
    std::size_t operator()(const lumvane::ChordReader::Reading& reading) const noexcept;
};
