#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "LumvaneCore/Commands/Modifiers.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Foundation/Size.h"

namespace lumvane {

// What a key means to a local control that holds the keyboard: the session list's walk, keyboard
// editing of a divider or of the sidebar width, a focused drawn button, Tab focus cycling. A
// control that gets no answer lets the event go on to the menus.
struct LocalControlPress {
    // Virtual key codes of the keys these controls react to; none of them is a physical key of the
    // key map apart from Return and the arrows.
    struct Code {
        static constexpr std::uint16_t returnKey = 36;
        static constexpr std::uint16_t tab = 48;
        static constexpr std::uint16_t space = 49;
        static constexpr std::uint16_t escape = 53;
        static constexpr std::uint16_t keypadEnter = 76;
        static constexpr std::uint16_t leftArrow = 123;
        static constexpr std::uint16_t rightArrow = 124;
        static constexpr std::uint16_t downArrow = 125;
        static constexpr std::uint16_t upArrow = 126;
    };

    // A key in the session list.
    struct List {
        // Moves the keyboard focus by lines: +1 down, -1 up.
        struct Move {
            int lines = 0;
            friend bool operator==(const Move&, const Move&) = default;
        };
        struct Left {
            friend bool operator==(const Left&, const Left&) = default;
        };
        struct Right {
            friend bool operator==(const Right&, const Right&) = default;
        };
        struct Toggle {
            friend bool operator==(const Toggle&, const Toggle&) = default;
        };
        struct Activate {
            friend bool operator==(const Activate&, const Activate&) = default;
        };
        struct Cancel {
            friend bool operator==(const Cancel&, const Cancel&) = default;
        };
        // Swallows the key and does nothing.
        struct Consume {
            friend bool operator==(const Consume&, const Consume&) = default;
        };

        std::variant<Move, Left, Right, Toggle, Activate, Cancel, Consume> value;

        static List move(int lines) { return {Move{lines}}; }
        static List left() { return {Left{}}; }
        static List right() { return {Right{}}; }
        static List toggle() { return {Toggle{}}; }
        static List activate() { return {Activate{}}; }
        static List cancel() { return {Cancel{}}; }
        static List consume() { return {Consume{}}; }
        friend bool operator==(const List&, const List&) = default;
    };

    // A key while a divider is edited by keyboard.
    struct Divider {
        // Increasing is rightwards or downwards; coarse is the bigger step.
        struct Adjust {
            bool increasing = false;
            bool coarse = false;
            friend bool operator==(const Adjust&, const Adjust&) = default;
        };
        // Goes to the next or the previous divider.
        struct Cycle {
            bool backward = false;
            friend bool operator==(const Cycle&, const Cycle&) = default;
        };
        struct Commit {
            friend bool operator==(const Commit&, const Commit&) = default;
        };
        struct Cancel {
            friend bool operator==(const Cancel&, const Cancel&) = default;
        };
        struct Consume {
            friend bool operator==(const Consume&, const Consume&) = default;
        };

        std::variant<Adjust, Cycle, Commit, Cancel, Consume> value;

        static Divider adjust(bool increasing, bool coarse) { return {Adjust{increasing, coarse}}; }
        static Divider cycle(bool backward) { return {Cycle{backward}}; }
        static Divider commit() { return {Commit{}}; }
        static Divider cancel() { return {Cancel{}}; }
        static Divider consume() { return {Consume{}}; }
        friend bool operator==(const Divider&, const Divider&) = default;
    };

    // None whenever a modifier is held: the list does not extend selections, so modified keys are
    // left to the menus.
    static std::optional<List> list(std::uint16_t code, Modifiers held, bool repeat);
    // `direction` is the split whose divider is edited (none when there is no such split). Shift
    // alone is allowed; any other modifier leaves the key to the menus. Every other key is
    // swallowed while editing, and arrows answer the same on a repeat so holding one keeps moving.
    static std::optional<Divider> divider(std::uint16_t code, Modifiers held, bool repeat,
                                          std::optional<PaneTree::Direction> direction);
    // Space, Return and keypad Enter without modifiers: true for a press, false for a repeat, which
    // is swallowed without pressing the button again.
    static std::optional<bool> confirmsButton(std::uint16_t code, Modifiers held, bool repeat);
    // Tab without control, option or command: whether the cycle goes backward (shift held).
    static std::optional<bool> cyclesFocus(std::uint16_t code, Modifiers held);
    // A control can take the accessibility focus only while it can be seen in the key window.
    static bool canFocusFromAccessibility(bool inKeyWindow, bool hidden, Size visible);
};

} // namespace lumvane
