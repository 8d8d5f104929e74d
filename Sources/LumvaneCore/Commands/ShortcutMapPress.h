#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/MapScroll.h"

namespace lumvane {

// What a key press means to the shortcut map, asked before any other key routing: a chord of the
// key map runs its action (closing the map first, except for the map's own chord), the reading keys
// scroll, and any other key closes the map.
struct ShortcutMapPress {
    // The map scrolls by the step; the press is consumed.
    struct Scroll {
        MapScroll step;
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    // The map stays; the press goes on to the ordinary key routing.
    struct Route {
        friend bool operator==(const Route&, const Route&) = default;
    };
    // The map closes, then the press goes on to the ordinary key routing.
    struct CloseThenRoute {
        friend bool operator==(const CloseThenRoute&, const CloseThenRoute&) = default;
    };
    // The map closes; the press is consumed.
    struct CloseOnly {
        friend bool operator==(const CloseOnly&, const CloseOnly&) = default;
    };
    // Nothing happens; the press is consumed.
    struct Drop {
        friend bool operator==(const Drop&, const Drop&) = default;
    };

    std::variant<Scroll, Route, CloseThenRoute, CloseOnly, Drop> value;

    static ShortcutMapPress scroll(MapScroll step) { return {Scroll{step}}; }
    static ShortcutMapPress route() { return {Route{}}; }
    static ShortcutMapPress closeThenRoute() { return {CloseThenRoute{}}; }
    static ShortcutMapPress closeOnly() { return {CloseOnly{}}; }
    static ShortcutMapPress drop() { return {Drop{}}; }

    // `key` is the press read as a chord, none when the key is no physical key of the key map;
    // `code` its virtual key code when known.
    static ShortcutMapPress of(const std::optional<Key>& key, std::optional<std::uint16_t> code, Modifiers held,
                               bool isRepeat, bool mapIsUp, const Keymap& keymap);

    friend bool operator==(const ShortcutMapPress&, const ShortcutMapPress&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ShortcutMapPress> {
    std::size_t operator()(const lumvane::ShortcutMapPress& press) const noexcept;
};
