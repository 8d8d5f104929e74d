#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The front an action comes from. The same action means different things depending on the window
// in front (⌘W closes the focused session of a session window, but the settings window itself),
// so every dispatch asks the front where the action lands.
struct ChordFront {
    struct MainWindow {
        friend bool operator==(const MainWindow&, const MainWindow&) = default;
    };
    struct SessionWindow {
        std::uint64_t window = 0;
        Uuid focus; // the session the window's focused pane shows
        friend bool operator==(const SessionWindow&, const SessionWindow&) = default;
    };
    struct Panel {
        friend bool operator==(const Panel&, const Panel&) = default;
    };
    struct Settings {
        friend bool operator==(const Settings&, const Settings&) = default;
    };

    std::variant<MainWindow, SessionWindow, Panel, Settings> value;

    static ChordFront mainWindow() { return {MainWindow{}}; }
    static ChordFront sessionWindow(std::uint64_t window, Uuid focus) { return {SessionWindow{window, focus}}; }
    static ChordFront panel() { return {Panel{}}; }
    static ChordFront settings() { return {Settings{}}; }

    // Where an action lands from a front.
    struct Target {
        // Carried out as in the main window.
        struct MainWindow {
            friend bool operator==(const MainWindow&, const MainWindow&) = default;
        };
        // Acts on the main window's rows or workspaces and brings the main window forward.
        struct MainWindowForward {
            friend bool operator==(const MainWindowForward&, const MainWindowForward&) = default;
        };
        // Carried out in the invocation's own context: the front window and its selection.
        struct Context {
            friend bool operator==(const Context&, const Context&) = default;
        };
        struct Session {
            Uuid session;
            friend bool operator==(const Session&, const Session&) = default;
        };
        struct CloseSessionWindow {
            std::uint64_t window = 0;
            friend bool operator==(const CloseSessionWindow&, const CloseSessionWindow&) = default;
        };
        struct AlreadyInFront {
            std::uint64_t window = 0;
            friend bool operator==(const AlreadyInFront&, const AlreadyInFront&) = default;
        };
        struct FullScreen {
            std::uint64_t window = 0;
            friend bool operator==(const FullScreen&, const FullScreen&) = default;
        };
        struct CloseSettings {
            friend bool operator==(const CloseSettings&, const CloseSettings&) = default;
        };
        // Acts inside the session window's own pane tree.
        struct InWindow {
            std::uint64_t window = 0;
            friend bool operator==(const InWindow&, const InWindow&) = default;
        };
        struct Unavailable {
            friend bool operator==(const Unavailable&, const Unavailable&) = default;
        };
        // Application-wide: dispatched at once, without looking at the invocation's context.
        struct App {
            friend bool operator==(const App&, const App&) = default;
        };
        // The chord belongs to the panel in front.
        struct Panel {
            friend bool operator==(const Panel&, const Panel&) = default;
        };

        std::variant<MainWindow, MainWindowForward, Context, Session, CloseSessionWindow, AlreadyInFront,
                     FullScreen, CloseSettings, InWindow, Unavailable, App, Panel>
            value;

        static Target mainWindow() { return {MainWindow{}}; }
        static Target mainWindowForward() { return {MainWindowForward{}}; }
        static Target context() { return {Context{}}; }
        static Target session(Uuid session) { return {Session{session}}; }
        static Target closeSessionWindow(std::uint64_t window) { return {CloseSessionWindow{window}}; }
        static Target alreadyInFront(std::uint64_t window) { return {AlreadyInFront{window}}; }
        static Target fullScreen(std::uint64_t window) { return {FullScreen{window}}; }
        static Target closeSettings() { return {CloseSettings{}}; }
        static Target inWindow(std::uint64_t window) { return {InWindow{window}}; }
        static Target unavailable() { return {Unavailable{}}; }
        static Target app() { return {App{}}; }
        static Target panel() { return {Panel{}}; }

        friend bool operator==(const Target&, const Target&) = default;
    };

    // The front of an invocation: the key session window, else the main window when it is open,
    // else none.
    static std::optional<ChordFront> acting(bool mainWindowIsOpen, const std::optional<TreeChange::Window>& keySessionWindow);

    // Where a walk to the next waiting session starts: a session window's focused session, else the
    // main window's selection.
    std::optional<Uuid> waitingWalkOrigin(const std::optional<Uuid>& selection) const;

    // By a fixed table per front; never `closeSessionWindow` or `alreadyInFront`, which the
    // application's own handlers decide.
    Target target(Action action) const;

    friend bool operator==(const ChordFront&, const ChordFront&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ChordFront> {
    std::size_t operator()(const lumvane::ChordFront& front) const noexcept;
};

template <>
struct std::hash<lumvane::ChordFront::Target> {
    std::size_t operator()(const lumvane::ChordFront::Target& target) const noexcept;
};
