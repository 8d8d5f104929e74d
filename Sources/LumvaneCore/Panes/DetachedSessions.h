#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <variant>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"

namespace lumvane {

class SessionList;

// The sessions shown in windows of their own instead of in the main window: one session, or one
// whole joined row, per window. Kept in memory for one run only, and the one place window ids are
// handed out: from 1 upward, never twice in a run, so a closed window's id cannot come back and
// name another window.
class DetachedSessions {
public:
    using Window = TreeChange::Window;

    // What detaching the selection means.
    struct Detaching {
        struct Detach {
            Uuid session; // no window yet: it gets a new one
            friend bool operator==(const Detach&, const Detach&) = default;
        };
        struct BringForward {
            Uuid session; // its window comes to the front
            friend bool operator==(const BringForward&, const BringForward&) = default;
        };
        struct Unavailable {
            friend bool operator==(const Unavailable&, const Unavailable&) = default;
        };

        std::variant<Detach, BringForward, Unavailable> value;

        static Detaching detach(Uuid session) { return {Detach{session}}; }
        static Detaching bringForward(Uuid session) { return {BringForward{session}}; }
        static Detaching unavailable() { return {Unavailable{}}; }

        friend bool operator==(const Detaching&, const Detaching&) = default;
    };

    // What the main window shows in a session's place.
    struct MainPane {
        struct Pane {
            Uuid session;
            friend bool operator==(const Pane&, const Pane&) = default;
        };
        struct Placeholder {
            Uuid session; // shown in its own window
            friend bool operator==(const Placeholder&, const Placeholder&) = default;
        };

        std::variant<Pane, Placeholder> value;

        static MainPane pane(Uuid session) { return {Pane{session}}; }
        static MainPane placeholder(Uuid session) { return {Placeholder{session}}; }

        friend bool operator==(const MainPane&, const MainPane&) = default;
    };

    // Where going to a session arrives.
    struct Arrival {
        struct OwnWindow {
            Uuid session;
            friend bool operator==(const OwnWindow&, const OwnWindow&) = default;
        };
        struct MainWindow {
            Uuid session;
            friend bool operator==(const MainWindow&, const MainWindow&) = default;
        };

        std::variant<OwnWindow, MainWindow> value;

        static Arrival ownWindow(Uuid session) { return {OwnWindow{session}}; }
        static Arrival mainWindow(Uuid session) { return {MainWindow{session}}; }

        friend bool operator==(const Arrival&, const Arrival&) = default;
    };

    const std::map<std::uint64_t, Window>& windows() const { return windows_; }

    // Every session some window shows.
    std::unordered_set<Uuid> ids() const;
    bool contains(const Uuid& session) const;
    std::optional<Window> window(const Uuid& holding) const;

    // The list is not needed for the verdict; it is taken so that the question reads like the
    // change it precedes.
    Detaching detaching(const std::optional<SidebarSelection>& selection, const SessionList* list) const;
    MainPane mainPane(const Uuid& session) const;
    Arrival arrival(const Uuid& session) const;

    // A detached session is seen only while its window is the key window; any other is seen when
    // the main window shows it.
    bool isOnScreen(const Uuid& session, const std::unordered_set<Uuid>& mainPanes,
                    std::optional<std::uint64_t> keyWindow) const;
    // The same, given the one session the main window shows and a session of the key window.
    bool isOnScreen(const Uuid& session, const std::optional<Uuid>& mainPane,
                    const std::optional<Uuid>& keySessionWindow) const;

    // A new window for the selected session with every session of its line in `list`, the
    // selected one focused. Only a `detach` verdict changes anything.
    Detaching detach(const std::optional<SidebarSelection>& selection, const SessionList* list);
    // Forgets the window holding the session.
    void windowClosed(const Uuid& session);
    // Forgets the window and answers the sessions it showed; nothing for an unknown id.
    std::unordered_set<Uuid> windowClosed(std::uint64_t window);
    // `joined` as it stood before the close, so that it still holds the closed session.
    void sessionClosed(const Uuid& session, const JoinedRows& joined);
    void focus(const Uuid& session);
    // Takes every detached session not in `only` out of its window; answers those taken out.
    std::unordered_set<Uuid> keep(const std::unordered_set<Uuid>& only, const JoinedRows& joined);
    // The windows of an edited state replace these. A state naming one id twice keeps the first.
    void apply(const TreeChange::State& state);

    friend bool operator==(const DetachedSessions&, const DetachedSessions&) = default;
    friend struct std::hash<DetachedSessions>;

private:
    std::map<std::uint64_t, Window> windows_;
    std::uint64_t nextID_ = 0; // the last id handed out
};

} // namespace lumvane

template <>
struct std::hash<lumvane::DetachedSessions> {
    std::size_t operator()(const lumvane::DetachedSessions& sessions) const noexcept;
};
