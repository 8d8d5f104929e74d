/*
 * Answers what a user command is called, which menu it stands in, whether a held key repeats it
 * and how it is routed. Two compile-time tables indexed by the action's ordinal supply plain
 * titles, menus, repeat flags and code names, so those lookups are single array accesses with no
 * state behind them. The routing traits are switches instead, and an action they do not list gets
 * false or none. Titles come in layers: a situation's own title is tried first, and the table's
 * title is the fallback. A new action needs a row in both tables, at its ordinal, and then a look
 * at each switch.
 */
#include "LumvaneCore/Commands/Action.h"

#include <algorithm>

#include "LumvaneCore/Commands/MenuTitle.h"

namespace lumvane {

namespace {

// The fixed facts of one action, found by position.
struct Entry {
    // Read by the order check alone; lookups never compare it.
    Action action;
    // Views a string literal, so it stays valid for the whole run and callers may keep it.
    std::string_view title;
    ActionMenu menu;
    // With false, as for "New session", a held chord acts once; with true, as for "Move row up",
    // it goes on acting.
    bool repeats;
};

using enum ActionMenu;

// One row per action, in declaration order (checked below, so a new action cannot slip in out of
// place).
constexpr std::array<Entry, actionCount> entries{{
    {Action::newSession, "New session", session, false},
    {Action::chooseSessionKind, "Choose a session kind\u2026", session, false},
    {Action::newSessionRight, "New session right", session, false},
    {Action::newSessionRightChoosing, "New session right\u2026", session, false},
    {Action::newSessionDown, "New session down", session, false},
    {Action::newSessionDownChoosing, "New session down\u2026", session, false},
    {Action::newProject, "New project\u2026", session, false},
    {Action::projectSettings, "Project settings\u2026", session, true},
    {Action::toggleProjectCollapse, "Collapse project", session, true},
    {Action::newWorkspace, "New workspace\u2026", session, false},
    {Action::workspaceSettings, "Workspace settings\u2026", session, true},
    {Action::closeSession, "Close session", session, false},
    {Action::stopSession, "Stop session", session, false},
    {Action::detachSession, "Detach row into window", session, false},
    {Action::joinRows, "Join rows", session, false},
    {Action::separateSession, "Separate pane into row", session, false},
    {Action::moveUp, "Move row up", session, true},
    {Action::moveDown, "Move row down", session, true},
    {Action::toggleSidebar, "Toggle sidebar", view, true},
    {Action::focusSessionList, "Focus session list", view, true},
    {Action::adjustPaneDividers, "Adjust pane dividers", view, true},
    {Action::adjustSidebarWidth, "Adjust sidebar width", view, true},
    {Action::toggleFullScreen, "Enter Full Screen", view, true},
    {Action::biggerText, "Bigger text", view, true},
    {Action::smallerText, "Smaller text", view, true},
    {Action::actualSize, "Actual size", view, true},
    {Action::selectSession1, "Go to row 1 in main window", go, true},
    {Action::selectSession2, "Go to row 2 in main window", go, true},
    {Action::selectSession3, "Go to row 3 in main window", go, true},
    {Action::selectSession4, "Go to row 4 in main window", go, true},
    {Action::selectSession5, "Go to row 5 in main window", go, true},
    {Action::selectSession6, "Go to row 6 in main window", go, true},
    {Action::selectSession7, "Go to row 7 in main window", go, true},
    {Action::selectSession8, "Go to row 8 in main window", go, true},
    {Action::selectSession9, "Go to row 9 in main window", go, true},
    {Action::nextSession, "Next row in main window", go, true},
    {Action::previousSession, "Previous row in main window", go, true},
    {Action::focusPaneLeft, "Focus pane left", go, true},
    {Action::focusPaneRight, "Focus pane right", go, true},
    {Action::focusPaneUp, "Focus pane up", go, true},
    {Action::focusPaneDown, "Focus pane down", go, true},
    {Action::nextWorkspace, "Next workspace in main window", go, true},
    {Action::previousWorkspace, "Previous workspace in main window", go, true},
    {Action::selectWorkspace1, "Go to workspace 1 in main window", go, true},
    {Action::selectWorkspace2, "Go to workspace 2 in main window", go, true},
    {Action::selectWorkspace3, "Go to workspace 3 in main window", go, true},
    {Action::selectWorkspace4, "Go to workspace 4 in main window", go, true},
    {Action::selectWorkspace5, "Go to workspace 5 in main window", go, true},
    {Action::selectWorkspace6, "Go to workspace 6 in main window", go, true},
    {Action::selectWorkspace7, "Go to workspace 7 in main window", go, true},
    {Action::selectWorkspace8, "Go to workspace 8 in main window", go, true},
    {Action::selectWorkspace9, "Go to workspace 9 in main window", go, true},
    {Action::goToWaitingSession, "Go to next waiting session across app", go, true},
    {Action::nextWindow, "Next window", go, true},
    {Action::commandPalette, "Command palette", help, false},
    {Action::shortcutMap, "Keyboard shortcuts", help, false},
    {Action::renameSession, "Rename session\u2026", session, true},
    {Action::copySessionID, "Copy session ID", session, true},
    {Action::copy, "Copy", edit, true},
    {Action::paste, "Paste", edit, true},
    {Action::selectAll, "Select all", edit, true},
    {Action::findInTerminal, "Find in terminal", edit, false},
    {Action::findNextInTerminal, "Find next in terminal", edit, false},
    {Action::findPreviousInTerminal, "Find previous in terminal", edit, false},
    {Action::about, "About Lumvane", application, true},
    {Action::checkForUpdates, "Check for Updates\u2026", application, true},
    {Action::settings, "Settings", application, false},
    {Action::quit, "Quit Lumvane", application, false},
}};

// Compares each row's action with its index at compile time. A missing row is caught too: the
// array's tail is zero-filled, so the last entry would read as newSession, ordinal 0, at position
// 67.
constexpr bool inDeclarationOrder() {
    for (std::size_t position = 0; position < actionCount; ++position) {
        if (ordinal(entries[position].action) != position)
            return false;
    }
    return true;
}
// The lookup below depends on this: with two rows swapped, each of the two actions would take on
// the other's title, menu and repeat flag.
static_assert(inDeclarationOrder());

// The case names in declaration order.
constexpr std::array<std::string_view, actionCount> caseNames{{
    "newSession", "chooseSessionKind", "newSessionRight", "newSessionRightChoosing", "newSessionDown",
    "newSessionDownChoosing", "newProject", "projectSettings", "toggleProjectCollapse", "newWorkspace",
    "workspaceSettings", "closeSession", "stopSession", "detachSession", "joinRows", "separateSession", "moveUp",
    "moveDown", "toggleSidebar", "focusSessionList", "adjustPaneDividers", "adjustSidebarWidth", "toggleFullScreen",
    "biggerText", "smallerText", "actualSize", "selectSession1", "selectSession2", "selectSession3",
    "selectSession4", "selectSession5", "selectSession6", "selectSession7", "selectSession8", "selectSession9",
    "nextSession", "previousSession", "focusPaneLeft", "focusPaneRight", "focusPaneUp", "focusPaneDown",
    "nextWorkspace", "previousWorkspace", "selectWorkspace1", "selectWorkspace2", "selectWorkspace3",
    "selectWorkspace4", "selectWorkspace5", "selectWorkspace6", "selectWorkspace7", "selectWorkspace8",
    "selectWorkspace9", "goToWaitingSession", "nextWindow", "commandPalette", "shortcutMap", "renameSession",
    "copySessionID", "copy", "paste", "selectAll", "findInTerminal", "findNextInTerminal", "findPreviousInTerminal",
    "about", "checkForUpdates", "settings", "quit",
}};

// The ordinal is the index, with no search, so the action must be a declared case.
const Entry& entry(Action action) { return entries[ordinal(action)]; }

// The position of an action inside a run of nine numbered actions starting at `first`.
std::optional<int> positionFrom(Action first, Action action) {
    // The run is `first` and the eight cases declared after it, so numbered actions must stay
    // together and in order in the enum. The lower bound also keeps the unsigned subtraction below
    // from wrapping round for an earlier action.
    if (ordinal(action) < ordinal(first) || ordinal(action) > ordinal(first) + 8)
        return std::nullopt;
    // Counted from 1, as in the titles: selectSession3 has ordinal 28 and selectSession1 has 26,
    // so 28 - 26 + 1 = 3. nextSession, at 35, lies past the run's end at 34 and has already given
    // none.
    return static_cast<int>(ordinal(action) - ordinal(first)) + 1;
}

} // namespace

// The bare case names resolve through the `using enum` above.
std::string_view title(ActionMenu menu) {
    switch (menu) {
    case application: return "Lumvane";
    case session: return "Session";
    case view: return "View";
    case go: return "Go";
    case edit: return "Edit";
    case help: return "Help";
    }
    // No declared menu gets here. Leaving `default` out of the switch lets a compiler warn when a
    // new menu has no title.
    return "";
}

std::string_view title(Action action) { return entry(action).title; }
ActionMenu menu(Action action) { return entry(action).menu; }
bool allowsKeyRepeat(Action action) { return entry(action).repeats; }

// The menu cannot stand in for this test: three of these actions are in View, but
// toggleProjectCollapse is in Session.
bool isLocalControl(Action action) {
    switch (action) {
    case Action::toggleProjectCollapse:
    case Action::focusSessionList:
    case Action::adjustPaneDividers:
    case Action::adjustSidebarWidth: return true;
    default: return false;
    }
}

// Lists the finds by name because the Edit menu also holds copy, paste and selectAll.
bool isTerminalFind(Action action) {
    switch (action) {
    case Action::findInTerminal:
    case Action::findNextInTerminal:
    case Action::findPreviousInTerminal: return true;
    default: return false;
    }
}

// Covers the actions that besideDirection and focusHeading answer for, plus joining and
// separating. A new beside or focus action has to be added here as well as there.
bool isTreeAct(Action action) {
    switch (action) {
    case Action::newSessionRight:
    case Action::newSessionRightChoosing:
    case Action::newSessionDown:
    case Action::newSessionDownChoosing:
    case Action::joinRows:
    case Action::separateSession:
    case Action::focusPaneLeft:
    case Action::focusPaneRight:
    case Action::focusPaneUp:
    case Action::focusPaneDown: return true;
    default: return false;
    }
}

// The plain and the choosing form give the same side; choosesBesideKind tells them apart.
std::optional<PaneTree::Direction> besideDirection(Action action) {
    switch (action) {
    case Action::newSessionRight:
    case Action::newSessionRightChoosing: return PaneTree::Direction::right;
    case Action::newSessionDown:
    case Action::newSessionDownChoosing: return PaneTree::Direction::down;
    default: return std::nullopt;
    }
}

// All four headings occur here, while new sessions open only to the right or below.
std::optional<PaneFrames::Heading> focusHeading(Action action) {
    switch (action) {
    case Action::focusPaneLeft: return PaneFrames::Heading::left;
    case Action::focusPaneRight: return PaneFrames::Heading::right;
    case Action::focusPaneUp: return PaneFrames::Heading::up;
    case Action::focusPaneDown: return PaneFrames::Heading::down;
    default: return std::nullopt;
    }
}

// False for chooseSessionKind, which has no side in besideDirection.
bool choosesBesideKind(Action action) {
    return action == Action::newSessionRightChoosing || action == Action::newSessionDownChoosing;
}

// goToWaitingSession is also application-wide in chord routing, so a panel in front has to be
// asked about this first.
bool belongsToAPanelInFront(Action action) {
    return action == Action::detachSession || action == Action::goToWaitingSession;
}

// Gives 1 to 9 and never 0, so an index counted from 0 is one less.
std::optional<int> sessionPosition(Action action) { return positionFrom(Action::selectSession1, action); }
std::optional<int> workspacePosition(Action action) { return positionFrom(Action::selectWorkspace1, action); }

// Only the wording changes: "Close project" is still Action::closeSession, with the same case
// name, menu and repeat flag.
std::optional<std::string_view> titleOnProjectHeader(Action action) {
    switch (action) {
    case Action::closeSession: return "Close project";
    case Action::moveUp: return "Move project up";
    case Action::moveDown: return "Move project down";
    default: return std::nullopt;
    }
}

// The table holds the entering title, so only the way out needs a variant.
std::optional<std::string_view> titleInFullScreen(Action action) {
    if (action == Action::toggleFullScreen)
        return "Exit Full Screen";
    return std::nullopt;
}

// One action serves both directions; its plain title is "Stop session".
std::optional<std::string_view> titleWhenStopped(Action action) {
    if (action == Action::stopSession)
        return "Start session";
    return std::nullopt;
}

std::optional<std::string_view> titleWhenDetached(Action action) {
    if (action == Action::detachSession)
        return "Show row window";
    return std::nullopt;
}

// Looks up all four variants, then takes the first whose flag is set and whose title exists. No
// action has titles for two situations, so the order starts to matter only when one gains a
// second.
std::string_view title(Action action, const ActionSituation& situation) {
    const std::pair<bool, std::optional<std::string_view>> variants[] = {
        {situation.onProjectHeader, titleOnProjectHeader(action)},
        {situation.inFullScreen, titleInFullScreen(action)},
        {situation.sessionStopped, titleWhenStopped(action)},
        {situation.sessionDetached, titleWhenDetached(action)},
    };
    for (const auto& [applies, variant] : variants) {
        // Both halves are needed. With onProjectHeader and sessionStopped set, stopSession has no
        // header title, so the loop goes on and returns "Start session".
        if (applies && variant)
            return *variant;
    }
    return title(action);
}

// Indexed like the entries, so the names must keep the enum's order too; a name out of place would
// register its action under another's.
std::string_view caseName(Action action) { return caseNames[ordinal(action)]; }

// The inverse of caseName, by a linear search for an exact match, letter case included.
std::optional<Action> actionNamed(std::string_view name) {
    const auto* found = std::find(caseNames.begin(), caseNames.end(), name);
    if (found == caseNames.end())
        return std::nullopt;
    // A name's index is its action's ordinal: "moveUp" is found at 16, and allActions[16] is
    // Action::moveUp.
    return allActions[static_cast<std::size_t>(found - caseNames.begin())];
}

std::string menuItemTitle(Action action) {
    // The table's title has no ellipsis, so the menu's is supplied here and other places keep the
    // plain word.
    if (action == Action::settings)
        return "Settings\u2026";
    return MenuTitle::titleCase(title(action), {});
}

} // namespace lumvane
