#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The rule book of the one key monitor: who owns a key press (an application action, a local
// control or the terminal), when a key-up or a modifier change is kept from the view, and when the
// terminal window may deliver a key event itself. Asked on every key press, so nothing here
// allocates.
struct InputOwnership {
    // What holds the keyboard.
    struct Focus {
        // A session's terminal view in the key window, not hidden, is the first responder.
        struct Terminal {
            friend bool operator==(const Terminal&, const Terminal&) = default;
        };
        // A control that handles keys itself: a text field or view, a local keyboard surface, a
        // panel in front, a window of the updater.
        struct Local {
            friend bool operator==(const Local&, const Local&) = default;
        };
        // An application window is key but nothing above holds the keyboard, or no window is key.
        struct Workspace {
            friend bool operator==(const Workspace&, const Workspace&) = default;
        };
        // The settings window is key; `field` while one of its text fields is the first responder.
        struct Settings {
            bool field = false;
            friend bool operator==(const Settings&, const Settings&) = default;
        };

        std::variant<Terminal, Local, Workspace, Settings> value;

        static Focus terminal() { return {Terminal{}}; }
        static Focus local() { return {Local{}}; }
        static Focus workspace() { return {Workspace{}}; }
        static Focus settings(bool field) { return {Settings{field}}; }

        bool isTerminal() const { return std::holds_alternative<Terminal>(value); }
        friend bool operator==(const Focus&, const Focus&) = default;
    };

    // Where a key press goes.
    struct Path {
        // The application takes the press; without an action it is still the application's (it
        // may be a key equivalent of a menu of the system's).
        struct App {
            std::optional<Action> action;
            friend bool operator==(const App&, const App&) = default;
        };
        struct Local {
            friend bool operator==(const Local&, const Local&) = default;
        };
        struct Terminal {
            friend bool operator==(const Terminal&, const Terminal&) = default;
        };

        std::variant<App, Local, Terminal> value;

        static Path app(std::optional<Action> action = std::nullopt) { return {App{action}}; }
        static Path local() { return {Local{}}; }
        static Path terminal() { return {Terminal{}}; }

        bool isApp() const { return std::holds_alternative<App>(value); }
        // The action of an application press; none for the other paths and for a press without one.
        std::optional<Action> action() const;
        friend bool operator==(const Path&, const Path&) = default;
    };

    // Who sees key presses before the ownership rules.
    enum class Interceptor : unsigned char { reference, find, ordinary };

    // The first responder test is only asked when no local window (a panel in front, a window of the
    // updater) already has the keyboard.
    template <typename Responder>
    static Focus focus(bool localWindow, Responder&& responder) {
        return localWindow ? Focus::local() : std::invoke(std::forward<Responder>(responder));
    }

    static Path path(std::uint16_t code, Modifiers held, const Focus& focus, const Keymap& keymap);

    // An unbound shift-command-slash in the terminal is left to the system's help search.
    static bool passesToNativeHelp(std::uint16_t code, Modifiers held, const Focus& focus, const Keymap& keymap,
                                   bool repeating);

    // For a command chord in the terminal that the key map does not bind: offers it once to the
    // menus' own key equivalents through `dispatch` (never for a repeat) and reports it dealt with,
    // whatever the menus said. False for every other press, without calling `dispatch`.
    template <typename Dispatch>
    static bool performNativeKeyEquivalent(std::uint16_t code, Modifiers held, const Focus& focus,
                                           const Keymap& keymap, bool repeating, Dispatch&& dispatch) {
        if (!isUnboundTerminalCommandChord(code, held, focus, keymap))
            return false;
        if (!repeating)
            static_cast<void>(std::invoke(std::forward<Dispatch>(dispatch)));
        return true;
    }

    // Command chords reach a terminal only through the key monitor's rules.
    static bool acceptsTerminalEvent(Modifiers held) { return !held.contains(Modifiers::command); }

    // Whether a key-up that the release receipts let pass is still kept from the view.
    static bool retainsRelease(Modifiers held, const Focus& focus);
    // Whether a modifier change is the application's rather than the view's.
    static bool retainsModifier(std::uint16_t code, Modifiers held, const Focus& focus);
    // Escape without modifiers closes the settings window.
    static bool closesSettings(std::uint16_t code, Modifiers held);
    static Interceptor interceptor(bool referenceShown, bool findOpen);

private:
    static bool isUnboundTerminalCommandChord(std::uint16_t code, Modifiers held, const Focus& focus,
                                              const Keymap& keymap);
};

} // namespace lumvane

template <>
struct std::hash<lumvane::InputOwnership::Focus> {
    std::size_t operator()(const lumvane::InputOwnership::Focus& focus) const noexcept;
};

template <>
struct std::hash<lumvane::InputOwnership::Path> {
    std::size_t operator()(const lumvane::InputOwnership::Path& path) const noexcept;
};
