#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace lumvane {

// The application's windows in the order they last came to the front, most recent first, for
// the next-window command and for handing the keyboard back when the settings window closes.
// The round always holds the main window.
struct WindowRound {
    // The application's name for one of its windows.
    struct Window {
        struct Main {
            friend bool operator==(const Main&, const Main&) = default;
        };
        struct Session {
            std::uint64_t id = 0; // the detached window's id
            friend bool operator==(const Session&, const Session&) = default;
        };
        struct Settings {
            friend bool operator==(const Settings&, const Settings&) = default;
        };

        std::variant<Main, Session, Settings> value;

        static Window main() { return {Main{}}; }
        static Window session(std::uint64_t id) { return {Session{id}}; }
        static Window settings() { return {Settings{}}; }

        bool isMain() const { return std::holds_alternative<Main>(value); }
        bool isSettings() const { return std::holds_alternative<Settings>(value); }
        const Session* asSession() const { return std::get_if<Session>(&value); }

        friend bool operator==(const Window&, const Window&) = default;
    };

    std::vector<Window> order{Window::main()};
    // The last window other than settings that came forward or was reached by `next`; it is not
    // cleared when that window closes.
    Window keyBeforeSettings = Window::main();

    // The window moves to the front; unless it is settings it also becomes keyBeforeSettings.
    [[nodiscard]] bool cameForward(const Window& window);
    [[nodiscard]] bool closed(std::uint64_t sessionWindow);
    [[nodiscard]] bool settingsClosed();
    // Turns the round by one and answers the new front window; none while there is only one.
    std::optional<Window> next();
    // Who gets the keyboard once settings has closed: the window before it when still visible,
    // else the main window, else the frontmost visible session window. Never settings.
    std::optional<Window> keyboardAfterSettings(const Window& previous,
                                                const std::function<bool(const Window&)>& isVisible) const;

    friend bool operator==(const WindowRound&, const WindowRound&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::WindowRound::Window> {
    std::size_t operator()(const lumvane::WindowRound::Window& window) const noexcept;
};

template <>
struct std::hash<lumvane::WindowRound> {
    std::size_t operator()(const lumvane::WindowRound& round) const noexcept;
};
