/*
 * Pins the action vocabulary by comparing the functions that describe an action with expectations
 * written out by hand. rows is the reference for order, titles, menu and key repeat, and
 * expectTrueExactlyFor does the same for yes-or-no traits. The other tests cover pane directions,
 * numbered positions, titles that change with the situation, and case names. The loops run over
 * allActions, so an action that gains a trait, a position or a variant title fails until the
 * expectation here names it.
 */
#include "LumvaneCore/Commands/Action.h"

#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

using enum ActionMenu;

// What one action is expected to answer. The place of a row counts as well: the first test pairs
// rows with allActions by index, so a new action needs its row at the same position as in the
// enumeration.
struct Row {
    Action action;
    std::string title;
    ActionMenu menu;
    // The actions with false here are listed a second time in RoutingTraits, so a change of repeat
    // behaviour has to be made in both places.
    bool repeats;
    std::string menuItemTitle;
};

// The whole vocabulary as the menus and the palette show it.
const Row rows[] = {
    {Action::newSession, "New session", session, false, "New Session"},
    {Action::chooseSessionKind, "Choose a session kind\u2026", session, false, "Choose a Session Kind\u2026"},
    {Action::newSessionRight, "New session right", session, false, "New Session Right"},
    {Action::newSessionRightChoosing, "New session right\u2026", session, false, "New Session Right\u2026"},
    {Action::newSessionDown, "New session down", session, false, "New Session Down"},
    {Action::newSessionDownChoosing, "New session down\u2026", session, false, "New Session Down\u2026"},
    {Action::newProject, "New project\u2026", session, false, "New Project\u2026"},
    {Action::projectSettings, "Project settings\u2026", session, true, "Project Settings\u2026"},
    {Action::toggleProjectCollapse, "Collapse project", session, true, "Collapse Project"},
    {Action::newWorkspace, "New workspace\u2026", session, false, "New Workspace\u2026"},
    {Action::workspaceSettings, "Workspace settings\u2026", session, true, "Workspace Settings\u2026"},
    {Action::closeSession, "Close session", session, false, "Close Session"},
    {Action::stopSession, "Stop session", session, false, "Stop Session"},
    {Action::detachSession, "Detach row into window", session, false, "Detach Row Into Window"},
    {Action::joinRows, "Join rows", session, false, "Join Rows"},
    {Action::separateSession, "Separate pane into row", session, false, "Separate Pane Into Row"},
    {Action::moveUp, "Move row up", session, true, "Move Row Up"},
    {Action::moveDown, "Move row down", session, true, "Move Row Down"},
    {Action::toggleSidebar, "Toggle sidebar", view, true, "Toggle Sidebar"},
    {Action::focusSessionList, "Focus session list", view, true, "Focus Session List"},
    {Action::adjustPaneDividers, "Adjust pane dividers", view, true, "Adjust Pane Dividers"},
    {Action::adjustSidebarWidth, "Adjust sidebar width", view, true, "Adjust Sidebar Width"},
    {Action::toggleFullScreen, "Enter Full Screen", view, true, "Enter Full Screen"},
    {Action::biggerText, "Bigger text", view, true, "Bigger Text"},
    {Action::smallerText, "Smaller text", view, true, "Smaller Text"},
    {Action::actualSize, "Actual size", view, true, "Actual Size"},
    {Action::selectSession1, "Go to row 1 in main window", go, true, "Go to Row 1 in Main Window"},
    {Action::selectSession2, "Go to row 2 in main window", go, true, "Go to Row 2 in Main Window"},
    {Action::selectSession3, "Go to row 3 in main window", go, true, "Go to Row 3 in Main Window"},
    {Action::selectSession4, "Go to row 4 in main window", go, true, "Go to Row 4 in Main Window"},
    {Action::selectSession5, "Go to row 5 in main window", go, true, "Go to Row 5 in Main Window"},
    {Action::selectSession6, "Go to row 6 in main window", go, true, "Go to Row 6 in Main Window"},
    {Action::selectSession7, "Go to row 7 in main window", go, true, "Go to Row 7 in Main Window"},
    {Action::selectSession8, "Go to row 8 in main window", go, true, "Go to Row 8 in Main Window"},
    {Action::selectSession9, "Go to row 9 in main window", go, true, "Go to Row 9 in Main Window"},
    {Action::nextSession, "Next row in main window", go, true, "Next Row in Main Window"},
    {Action::previousSession, "Previous row in main window", go, true, "Previous Row in Main Window"},
    {Action::focusPaneLeft, "Focus pane left", go, true, "Focus Pane Left"},
    {Action::focusPaneRight, "Focus pane right", go, true, "Focus Pane Right"},
    {Action::focusPaneUp, "Focus pane up", go, true, "Focus Pane Up"},
    {Action::focusPaneDown, "Focus pane down", go, true, "Focus Pane Down"},
    {Action::nextWorkspace, "Next workspace in main window", go, true, "Next Workspace in Main Window"},
    {Action::previousWorkspace, "Previous workspace in main window", go, true, "Previous Workspace in Main Window"},
    {Action::selectWorkspace1, "Go to workspace 1 in main window", go, true, "Go to Workspace 1 in Main Window"},
    {Action::selectWorkspace2, "Go to workspace 2 in main window", go, true, "Go to Workspace 2 in Main Window"},
    {Action::selectWorkspace3, "Go to workspace 3 in main window", go, true, "Go to Workspace 3 in Main Window"},
    {Action::selectWorkspace4, "Go to workspace 4 in main window", go, true, "Go to Workspace 4 in Main Window"},
    {Action::selectWorkspace5, "Go to workspace 5 in main window", go, true, "Go to Workspace 5 in Main Window"},
    {Action::selectWorkspace6, "Go to workspace 6 in main window", go, true, "Go to Workspace 6 in Main Window"},
    {Action::selectWorkspace7, "Go to workspace 7 in main window", go, true, "Go to Workspace 7 in Main Window"},
    {Action::selectWorkspace8, "Go to workspace 8 in main window", go, true, "Go to Workspace 8 in Main Window"},
    {Action::selectWorkspace9, "Go to workspace 9 in main window", go, true, "Go to Workspace 9 in Main Window"},
    {Action::goToWaitingSession, "Go to next waiting session across app", go, true, "Go to Next Waiting Session Across App"},
    {Action::nextWindow, "Next window", go, true, "Next Window"},
    {Action::commandPalette, "Command palette", help, false, "Command Palette"},
    {Action::shortcutMap, "Keyboard shortcuts", help, false, "Keyboard Shortcuts"},
    {Action::renameSession, "Rename session\u2026", session, true, "Rename Session\u2026"},
    {Action::copySessionID, "Copy session ID", session, true, "Copy Session ID"},
    {Action::copy, "Copy", edit, true, "Copy"},
    {Action::paste, "Paste", edit, true, "Paste"},
    {Action::selectAll, "Select all", edit, true, "Select All"},
    {Action::findInTerminal, "Find in terminal", edit, false, "Find in Terminal"},
    {Action::findNextInTerminal, "Find next in terminal", edit, false, "Find Next in Terminal"},
    {Action::findPreviousInTerminal, "Find previous in terminal", edit, false, "Find Previous in Terminal"},
    {Action::about, "About Lumvane", application, true, "About Lumvane"},
    {Action::checkForUpdates, "Check for Updates\u2026", application, true, "Check for Updates\u2026"},
    {Action::settings, "Settings", application, false, "Settings\u2026"},
    {Action::quit, "Quit Lumvane", application, false, "Quit Lumvane"},
};

// Checks a yes-or-no trait over every action against the actions that have it.
template <typename Trait>
void expectTrueExactlyFor(Trait trait, const std::set<Action>& holders) {
    for (const Action action : allActions) {
        SCOPED_TRACE(std::string(title(action)));
        // Comparing with contains checks both directions: a holder for which the trait is false
        // fails, and so does an action outside the set for which it is true.
        EXPECT_EQ(trait(action), holders.contains(action));
    }
}

} // namespace

// Walks allActions and rows in step, so a swapped pair fails at both of its positions even though
// each action still has a correct row somewhere in the table.
TEST(ActionTests, EveryActionInDeclarationOrderWithItsTitlesMenuAndRepeat) {
    // A fatal check, because the loop below indexes rows with positions taken from allActions and
    // would read past the end of a shorter table.
    ASSERT_EQ(allActions.size(), std::size(rows));
    // The two ends are stated apart from the table, so moving the first or last action fails here
    // even when rows is reordered to match.
    EXPECT_EQ(allActions.front(), Action::newSession);
    EXPECT_EQ(allActions.back(), Action::quit);
    // The set keeps views and not copies, so the text that title returns has to outlive the loop.
    std::unordered_set<std::string_view> titles;
    for (std::size_t position = 0; position < allActions.size(); ++position) {
        const Row& row = rows[position];
        SCOPED_TRACE(row.title);
        EXPECT_EQ(allActions[position], row.action);
        EXPECT_EQ(title(row.action), row.title);
        EXPECT_EQ(menu(row.action), row.menu);
        EXPECT_EQ(allowsKeyRepeat(row.action), row.repeats);
        EXPECT_EQ(menuItemTitle(row.action), row.menuItemTitle);
        // insert reports false in second when an equal title is already in the set, so the later
        // of two actions sharing a title is the one that fails.
        EXPECT_TRUE(titles.insert(title(row.action)).second) << "titles tell actions apart";
    }
}

TEST(ActionTests, MenusInMenuBarOrder) {
    // Fatal as well: titles has six entries and the loop takes its bound from allActionMenus.
    ASSERT_EQ(allActionMenus.size(), 6u);
    // The menu bar has an order of its own. In rows the session menu comes first and the edit
    // actions follow the help ones, while here the application menu leads and Edit stands before
    // Help.
    const std::string titles[] = {"Lumvane", "Session", "View", "Go", "Edit", "Help"};
    for (std::size_t position = 0; position < allActionMenus.size(); ++position)
        EXPECT_EQ(title(allActionMenus[position]), titles[position]);
}

// Each set is the complete list of holders, so giving a trait to one more action means adding it
// here. Among the first five traits the only overlap is that both actions of choosesBesideKind are
// tree acts too.
TEST(ActionTests, RoutingTraits) {
    expectTrueExactlyFor(isLocalControl, {Action::toggleProjectCollapse, Action::focusSessionList,
                                          Action::adjustPaneDividers, Action::adjustSidebarWidth});
    expectTrueExactlyFor(isTerminalFind,
                         {Action::findInTerminal, Action::findNextInTerminal, Action::findPreviousInTerminal});
    expectTrueExactlyFor(isTreeAct, {Action::newSessionRight, Action::newSessionRightChoosing, Action::newSessionDown,
                                     Action::newSessionDownChoosing, Action::joinRows, Action::separateSession,
                                     Action::focusPaneLeft, Action::focusPaneRight, Action::focusPaneUp,
                                     Action::focusPaneDown});
    expectTrueExactlyFor(choosesBesideKind, {Action::newSessionRightChoosing, Action::newSessionDownChoosing});
    // LandingsFromAPanel in the ChordFront tests expects these same two actions to land on the
    // panel, so the two lists have to change together.
    expectTrueExactlyFor(belongsToAPanelInFront, {Action::detachSession, Action::goToWaitingSession});
    // The trait is negated so that the shorter list is the one written out: 20 of the 68 actions
    // refuse key repeat.
    expectTrueExactlyFor([](Action action) { return !allowsKeyRepeat(action); },
                         {Action::newSession, Action::chooseSessionKind, Action::newSessionRight,
                          Action::newSessionRightChoosing, Action::newSessionDown, Action::newSessionDownChoosing,
                          Action::newProject, Action::newWorkspace, Action::closeSession, Action::stopSession,
                          Action::detachSession, Action::joinRows, Action::separateSession, Action::commandPalette,
                          Action::shortcutMap, Action::findInTerminal, Action::findNextInTerminal,
                          Action::findPreviousInTerminal, Action::settings, Action::quit});
}

// Checks two optional answers for every action: besideDirection for those that open a session
// beside another, and focusHeading for those that move between panes. No action appears in both
// maps.
TEST(ActionTests, DirectionsAndHeadingsOfThePaneActions) {
    using Direction = PaneTree::Direction;
    using Heading = PaneFrames::Heading;
    // The variants that choose a kind first share the direction of the plain ones, so right and
    // down each appear twice.
    const std::map<Action, Direction> directions{
        {Action::newSessionRight, Direction::right}, {Action::newSessionRightChoosing, Direction::right},
        {Action::newSessionDown, Direction::down}, {Action::newSessionDownChoosing, Direction::down}};
    const std::map<Action, Heading> headings{
        {Action::focusPaneLeft, Heading::left}, {Action::focusPaneRight, Heading::right},
        {Action::focusPaneUp, Heading::up}, {Action::focusPaneDown, Heading::down}};
    for (const Action action : allActions) {
        SCOPED_TRACE(std::string(title(action)));
        const auto direction = directions.find(action);
        const auto heading = headings.find(action);
        // An action missing from the map must answer nullopt, so this line also shows that no
        // other action has a direction; the next does the same for headings.
        EXPECT_EQ(besideDirection(action), direction == directions.end() ? std::nullopt : std::optional(direction->second));
        EXPECT_EQ(focusHeading(action), heading == headings.end() ? std::nullopt : std::optional(heading->second));
    }
}

// Takes the expected position from the action's own title, so the titles checked against rows and
// the numbers given by sessionPosition and workspacePosition cannot drift apart.
TEST(ActionTests, PositionsOfTheNumberedActions) {
    for (const Action action : allActions) {
        SCOPED_TRACE(std::string(title(action)));
        const std::string text(title(action));
        // The trailing space belongs to the prefix: it puts the digit right behind it, where the
        // fixed indexes below look.
        const bool row = text.starts_with("Go to row ");
        const bool workspace = text.starts_with("Go to workspace ");
        EXPECT_EQ(sessionPosition(action).has_value(), row);
        EXPECT_EQ(workspacePosition(action).has_value(), workspace);
        if (row) {
            // "Go to row " has 10 characters, so index 10 is the digit: for "Go to row 5 in main
            // window" it is '5' - '0' = 5. One character is read, which is enough for rows 1 to 9.
            EXPECT_EQ(*sessionPosition(action), text[10] - '0');
        }
        if (workspace) {
            // "Go to workspace " has 16 characters, which puts the digit at index 16. A tenth
            // workspace would be read as 1 here.
            EXPECT_EQ(*workspacePosition(action), text[16] - '0');
        }
    }
    // These cases are written as plain values and do not lean on the titles. A row action has no
    // workspace position, and an action without a number has neither.
    EXPECT_EQ(sessionPosition(Action::selectSession5), 5);
    EXPECT_EQ(workspacePosition(Action::selectSession5), std::nullopt);
    EXPECT_EQ(sessionPosition(Action::newSession), std::nullopt);
    EXPECT_EQ(workspacePosition(Action::selectWorkspace9), 9);
}

TEST(ActionTests, ContextualTitles) {
    for (const Action action : allActions) {
        SCOPED_TRACE(std::string(title(action)));
        // Each has_value is a bool that adds 0 or 1, so the sum is the number of the four
        // functions that offer another title for this action.
        const int variants = titleOnProjectHeader(action).has_value() + titleInFullScreen(action).has_value() +
                             titleWhenStopped(action).has_value() + titleWhenDetached(action).has_value();
        const std::set<Action> varied{Action::closeSession, Action::moveUp, Action::moveDown,
                                      Action::toggleFullScreen, Action::stopSession, Action::detachSession};
        // Exactly one variant for the six actions named and none for the rest. Two situations
        // therefore never compete for the title of a single action.
        EXPECT_EQ(variants, varied.contains(action) ? 1 : 0);
    }
    // The count above does not tell which function gave the variant or what it says, so each of
    // the six is spelled out with its function.
    EXPECT_EQ(titleOnProjectHeader(Action::closeSession), "Close project");
    EXPECT_EQ(titleOnProjectHeader(Action::moveUp), "Move project up");
    EXPECT_EQ(titleOnProjectHeader(Action::moveDown), "Move project down");
    EXPECT_EQ(titleInFullScreen(Action::toggleFullScreen), "Exit Full Screen");
    EXPECT_EQ(titleWhenStopped(Action::stopSession), "Start session");
    EXPECT_EQ(titleWhenDetached(Action::detachSession), "Show row window");
}

// Checks the title overload that takes a whole situation. It has to pick the variant whose flag is
// set and which the action has, and fall back to the plain title otherwise.
TEST(ActionTests, TitleInASituationTakesTheFirstVariantThatApplies) {
    struct Case {
        Action action;
        ActionSituation situation;
        std::string title;
    };
    // Several rows set flags that have no bearing on their action. closeSession in full screen,
    // stopped and detached keeps "Close session", because only the project header changes its
    // title; newSession has no variant and keeps its title with all four flags set.
    const Case cases[] = {
        {Action::toggleFullScreen, {.onProjectHeader = true, .inFullScreen = true}, "Exit Full Screen"},
        {Action::closeSession, {.onProjectHeader = true, .inFullScreen = true}, "Close project"},
        {Action::closeSession, {.inFullScreen = true, .sessionStopped = true, .sessionDetached = true}, "Close session"},
        {Action::moveDown, {.onProjectHeader = true}, "Move project down"},
        {Action::stopSession, {.onProjectHeader = true, .sessionStopped = true}, "Start session"},
        {Action::stopSession, {.sessionDetached = true}, "Stop session"},
        {Action::detachSession, {.sessionStopped = true, .sessionDetached = true}, "Show row window"},
        {Action::toggleFullScreen, {}, "Enter Full Screen"},
        {Action::newSession, {true, true, true, true}, "New session"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(title(c.action, c.situation), c.title);
    }
}

namespace lumvane {
namespace {

TEST(ActionTests, CaseNamesAreDistinctAndReadBack) {
    EXPECT_EQ(caseName(Action::newSession), "newSession");
    EXPECT_EQ(caseName(Action::copySessionID), "copySessionID");
    EXPECT_EQ(caseName(Action::quit), "quit");
    // Reading each name back also proves the names distinct: if two actions shared one,
    // actionNamed could return only one of them and the check would fail for the other.
    for (const Action action : allActions) {
        SCOPED_TRACE(caseName(action));
        EXPECT_EQ(actionNamed(caseName(action)), action);
    }
    // The lookup is exact about case: "newSession" is a name, and a capital N is enough to miss
    // it.
    EXPECT_EQ(actionNamed("NewSession"), std::nullopt);
    EXPECT_EQ(actionNamed(""), std::nullopt);
}

} // namespace
} // namespace lumvane
