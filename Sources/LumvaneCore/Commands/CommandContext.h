#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordFront.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/Panes/WindowRound.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/SessionListFocus.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// Where a command was given: the window, the workspace, project, selection and line it points at,
// whether the session list held the keyboard, and what the main window showed. Taken when a command
// starts and kept while a palette or sheet is open, so that a command chosen later still acts on the
// place it was given for; a kept context is checked with `isValid` before anything is done with it.
struct CommandContext {
    // What the main window showed when the context was taken.
    struct Main {
        Uuid workspace;
        std::optional<SidebarSelection> selection;

        friend bool operator==(const Main&, const Main&) = default;
    };

    using Windows = std::map<std::uint64_t, TreeChange::Window>;

    static constexpr std::string_view listFocusReason = "Press Return to choose a session first.";
    static constexpr std::string_view foldHeaderReason = "Move to the project header to fold it.";

    WindowRound::Window window = WindowRound::Window::main();
    Uuid workspace;
    std::optional<Uuid> project;
    std::optional<SidebarSelection> selection;
    std::optional<SessionList::Line::ID> row;
    Main main;
    bool listFocused = false;
    std::optional<SessionListFocus::Item> listFocus;

    // Without `main`, the main window is taken to show this context's workspace and selection.
    CommandContext(WindowRound::Window window, Uuid workspace, std::optional<Uuid> project,
                   std::optional<SidebarSelection> selection, std::optional<SessionList::Line::ID> row,
                   std::optional<Main> main = std::nullopt, bool listFocused = false,
                   std::optional<SessionListFocus::Item> listFocus = std::nullopt);

    // A session window with a focused pane, else settings, else the main window; never a panel,
    // which the shell knows of by itself.
    ChordFront front() const;
    // The selected session.
    std::optional<Uuid> pane() const;
    // The project a fold acts on: while the list has the keyboard, only a focused header's.
    std::optional<Uuid> foldingProject() const;

    // Why the action is refused while the session list holds the keyboard.
    std::optional<std::string> localFocusRefusal(Action action) const;
    // The palette's title while the list holds the keyboard; `workspaceTitle` stands in when the
    // focused place is not in the list.
    std::optional<std::string> listContextTitle(const SessionList& list, std::string_view workspaceTitle) const;
    // Where a row walk lands in the main window's list; none when it would not move.
    std::optional<SidebarSelection> rowDestination(Action action, const SessionList& list,
                                                   const WorkspaceList& workspaces, const Windows& windows) const;
    // The workspace a workspace walk lands on; none when it would not move.
    std::optional<Uuid> workspaceDestination(Action action, const WorkspaceList& workspaces) const;
    // Where a creating action given from a session window opens.
    std::optional<std::string> creationDestination(Action action, const WorkspaceList& workspaces) const;
    // The actions that need the workspace, and the project within it, to still exist.
    static bool requiresMembership(Action action);
    // Whether a context taken earlier still fits the present state, for an action or for none.
    bool isValid(const WorkspaceList& workspaces, const std::unordered_set<Uuid>& projects, const SessionList& list,
                 const Windows& windows, std::optional<Action> action) const;

    friend bool operator==(const CommandContext&, const CommandContext&) = default;

private:
    bool holdsMembership(const WorkspaceList& workspaces) const;
    bool fitsSelectedSession(const Uuid& session, const SessionList& list, const Windows& windows) const;
    bool isShownHere(const Uuid& session, const Windows& windows) const;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::CommandContext::Main> {
    std::size_t operator()(const lumvane::CommandContext::Main& main) const noexcept;
};

template <>
struct std::hash<lumvane::CommandContext> {
    std::size_t operator()(const lumvane::CommandContext& context) const noexcept;
};
