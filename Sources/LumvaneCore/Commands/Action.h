#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Foundation/EnumCases.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneTree.h"

namespace lumvane {

// The closed vocabulary of user commands. Every road into a command (a chord, a menu item, a
// context-menu item, a palette row, a pane-strip button) names one of these. The declaration order
// is relied on: the key map's bindings and the command catalogue list actions in it. Actions are
// never stored, so they have no raw value.
enum class Action : unsigned char {
    newSession,
    chooseSessionKind,
    newSessionRight,
    newSessionRightChoosing,
    newSessionDown,
    newSessionDownChoosing,
    newProject,
    projectSettings,
    toggleProjectCollapse,
    newWorkspace,
    workspaceSettings,
    closeSession,
    stopSession,
    detachSession,
    joinRows,
    separateSession,
    moveUp,
    moveDown,
    toggleSidebar,
    focusSessionList,
    adjustPaneDividers,
    adjustSidebarWidth,
    toggleFullScreen,
    biggerText,
    smallerText,
    actualSize,
    selectSession1,
    selectSession2,
    selectSession3,
    selectSession4,
    selectSession5,
    selectSession6,
    selectSession7,
    selectSession8,
    selectSession9,
    nextSession,
    previousSession,
    focusPaneLeft,
    focusPaneRight,
    focusPaneUp,
    focusPaneDown,
    nextWorkspace,
    previousWorkspace,
    selectWorkspace1,
    selectWorkspace2,
    selectWorkspace3,
    selectWorkspace4,
    selectWorkspace5,
    selectWorkspace6,
    selectWorkspace7,
    selectWorkspace8,
    selectWorkspace9,
    goToWaitingSession,
    nextWindow,
    commandPalette,
    shortcutMap,
    renameSession,
    copySessionID,
    copy,
    paste,
    selectAll,
    findInTerminal,
    findNextInTerminal,
    findPreviousInTerminal,
    about,
    checkForUpdates,
    settings,
    quit,
};

inline constexpr std::size_t actionCount = static_cast<std::size_t>(Action::quit) + 1;

// Every action in declaration order.
inline constexpr std::array<Action, actionCount> allActions = enumCases<Action, actionCount>();

// The action's place in declaration order, from 0.
constexpr std::size_t ordinal(Action action) { return static_cast<std::size_t>(action); }

// The main menu an action stands in (`Action.Menu`), in the order of the menu bar.
enum class ActionMenu : unsigned char { application, session, view, go, edit, help };

inline constexpr std::array allActionMenus{ActionMenu::application, ActionMenu::session, ActionMenu::view,
                                           ActionMenu::go,          ActionMenu::edit,    ActionMenu::help};

std::string_view title(ActionMenu menu);

// The sentence-case title shown in the palette, the shortcut map and refusal sentences.
std::string_view title(Action action);
ActionMenu menu(Action action);
// Whether a key repeat of the action's chord performs it again.
bool allowsKeyRepeat(Action action);

// Routing traits.
bool isLocalControl(Action action);
bool isTerminalFind(Action action);
bool isTreeAct(Action action);
// The side a new-session-beside action opens on; none for other actions.
std::optional<PaneTree::Direction> besideDirection(Action action);
bool choosesBesideKind(Action action);
// The heading a focus-pane action travels in; none for other actions.
std::optional<PaneFrames::Heading> focusHeading(Action action);
// Detaching and the waiting walk are left to a panel that is in front.
bool belongsToAPanelInFront(Action action);
std::optional<int> sessionPosition(Action action);
std::optional<int> workspacePosition(Action action);

// Titles for particular situations; none when the action reads the same there.
std::optional<std::string_view> titleOnProjectHeader(Action action);
std::optional<std::string_view> titleInFullScreen(Action action);
std::optional<std::string_view> titleWhenStopped(Action action);
std::optional<std::string_view> titleWhenDetached(Action action);

struct ActionSituation {
    bool onProjectHeader = false;
    bool inFullScreen = false;
    bool sessionStopped = false;
    bool sessionDetached = false;
};

// The title to show in a situation: the first variant that applies, checked in the order of the
// situation's fields, else the plain title. A flag that does not concern the action is ignored.
std::string_view title(Action action, const ActionSituation& situation);

// The action's name as written in the code ("newSession"): the menus register each action under it.
std::string_view caseName(Action action);
// The action of that name; none for any other text.
std::optional<Action> actionNamed(std::string_view name);

// The text of the action's main-menu item: the title in title case, except "Settings…".
std::string menuItemTitle(Action action);

} // namespace lumvane
