/*
 * Pins the order in which actions appear in the menus and the wording used when one cannot run.
 * Expected tables are written out by hand and then measured against actionCount, allActions or
 * allReasons, so a new action or reason without an entry makes a test fail. Refusals are covered
 * in two forms: a fixed text per action, and a text chosen from a pane tree reason together with
 * the action.
 */
#include "LumvaneCore/Commands/CommandCatalog.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/NumberedActions.h"

using namespace lumvane;

namespace {

// Flattens the runs in the order given, which lets the generated numbered runs sit between lists
// typed by hand.
std::vector<Action> joined(std::vector<std::vector<Action>> runs) {
    std::vector<Action> all;
    for (const auto& run : runs)
        all.insert(all.end(), run.begin(), run.end());
    return all;
}

} // namespace

TEST(CommandCatalogTests, ActionsInMenuBarOrder) {
    // Order matters within a run and between runs, because the comparison is on the whole vector.
    // The numbered rows stand before nextSession and the numbered workspaces after
    // previousWorkspace.
    const std::vector<Action> expected = joined({
        {Action::about, Action::checkForUpdates, Action::settings, Action::quit},
        {Action::newSession, Action::chooseSessionKind, Action::newSessionRight, Action::newSessionRightChoosing,
         Action::newSessionDown, Action::newSessionDownChoosing, Action::newProject, Action::projectSettings,
         Action::toggleProjectCollapse, Action::newWorkspace, Action::workspaceSettings, Action::closeSession,
         Action::stopSession, Action::detachSession, Action::joinRows, Action::separateSession, Action::moveUp,
         Action::moveDown, Action::renameSession, Action::copySessionID},
        {Action::toggleSidebar, Action::focusSessionList, Action::adjustPaneDividers, Action::adjustSidebarWidth,
         Action::toggleFullScreen, Action::biggerText, Action::smallerText, Action::actualSize},
        lumvane::testing::numberedActions(Action::selectSession1),
        {Action::nextSession, Action::previousSession, Action::focusPaneLeft, Action::focusPaneRight,
         Action::focusPaneUp, Action::focusPaneDown, Action::nextWorkspace, Action::previousWorkspace},
        lumvane::testing::numberedActions(Action::selectWorkspace1),
        {Action::goToWaitingSession, Action::nextWindow},
        {Action::copy, Action::paste, Action::selectAll, Action::findInTerminal, Action::findNextInTerminal,
         Action::findPreviousInTerminal},
        {Action::commandPalette, Action::shortcutMap},
    });
    EXPECT_EQ(CommandCatalog::actions(), expected);
    // The set collapses duplicates, so an action listed twice in place of a forgotten one leaves
    // the count short even if the catalog made the same mistake.
    EXPECT_EQ(std::set<Action>(expected.begin(), expected.end()).size(), actionCount);
    // Compares addresses, not contents: both calls must return a reference to the same vector, so
    // callers may hold on to it without a copy.
    EXPECT_EQ(&CommandCatalog::actions(), &CommandCatalog::actions()) << "computed once and shared";
}

TEST(CommandCatalogTests, RefusalTextsOfEveryAction) {
    // Grouped by text, so actions that share a refusal also share one entry. The last entry holds
    // those that have only the general wording.
    struct Row {
        std::vector<Action> actions;
        std::string text;
    };
    const Row rows[] = {
        {{Action::projectSettings}, "No project is selected."},
        {{Action::toggleProjectCollapse}, "This project has no sessions."},
        {{Action::closeSession}, "There is nothing to close, or the project still has running sessions."},
        {{Action::stopSession, Action::detachSession, Action::renameSession}, "No session is selected."},
        {{Action::moveUp, Action::moveDown}, "The selected row or project cannot move further."},
        {{Action::focusSessionList}, "Use this command in the main window."},
        {{Action::adjustPaneDividers}, "This row has no pane dividers."},
        {{Action::adjustSidebarWidth}, "Show the sidebar to adjust its width."},
        {{Action::biggerText, Action::smallerText, Action::actualSize},
         "The text is already at this size limit or actual size."},
        {{Action::nextSession, Action::previousSession}, "No further row in the main window."},
        {{Action::nextWorkspace, Action::previousWorkspace}, "No further workspace in this direction."},
        {{Action::goToWaitingSession}, "No session is waiting."},
        {{Action::nextWindow}, "There is no other window."},
        {{Action::copySessionID}, "This session has no reported ID."},
        {{Action::copy}, "No text can be copied here."},
        {{Action::paste}, "No text can be pasted here."},
        {{Action::selectAll}, "No text can be selected here."},
        {{Action::findInTerminal}, "Choose a session first."},
        {{Action::findNextInTerminal, Action::findPreviousInTerminal}, "Open Find and enter text first."},
        {{Action::checkForUpdates}, "Updates are checked in the installed app."},
        {{Action::newSession, Action::chooseSessionKind, Action::newSessionRight, Action::newSessionRightChoosing,
          Action::newSessionDown, Action::newSessionDownChoosing, Action::newProject, Action::newWorkspace,
          Action::workspaceSettings, Action::joinRows, Action::separateSession, Action::toggleSidebar,
          Action::toggleFullScreen, Action::focusPaneLeft, Action::focusPaneRight, Action::focusPaneUp,
          Action::focusPaneDown, Action::commandPalette, Action::shortcutMap, Action::about, Action::settings,
          Action::quit},
         "This command is unavailable here."},
    };
    // Turned round into one text per action, so that lookups and the final count work on single
    // actions.
    std::map<Action, std::string> expected;
    // emplace leaves an existing entry alone and reports false, so an action placed in two groups
    // fails here under its own title instead of silently keeping the first text.
    for (const Row& row : rows)
        for (const Action action : row.actions)
            EXPECT_TRUE(expected.emplace(action, row.text).second) << title(action);
    // Positions count from 1 as in the text, while the runs count from 0: position 3 reads index
    // 2, which is selectSession3, and expects "Row 3 in the main window…".
    for (int position = 1; position <= 9; ++position) {
        const std::string number = std::to_string(position);
        expected.emplace(lumvane::testing::numberedActions(Action::selectSession1)[position - 1],
                         "Row " + number + " in the main window is absent or already selected.");
        expected.emplace(lumvane::testing::numberedActions(Action::selectWorkspace1)[position - 1],
                         "Workspace " + number + " is absent or already current.");
    }
    // Stops the test if an action has no text. A numbered action that also appeared in a group
    // above would add no new entry, so it would leave the map short as well.
    ASSERT_EQ(expected.size(), actionCount) << "every action has one refusal";
    for (const auto& [action, text] : expected) {
        SCOPED_TRACE(std::string(title(action)));
        EXPECT_EQ(CommandCatalog::unavailableReason(action), text);
    }
    // Repeated with literal text, so the numbering is also checked without the loop that builds
    // the expected strings.
    EXPECT_EQ(CommandCatalog::unavailableReason(Action::selectSession3),
              "Row 3 in the main window is absent or already selected.");
    EXPECT_EQ(CommandCatalog::unavailableReason(Action::selectWorkspace9), "Workspace 9 is absent or already current.");
}

TEST(CommandCatalogTests, PaneTreeRefusals) {
    using Reason = TreeAct::Reason;
    // Reasons whose text is the same for every action. inItsOwnWindow and noNeighbour are left out
    // because their wording depends on the action, and the loop below treats them separately.
    const std::map<Reason, std::string> plain{
        {Reason::noSession, "No session is selected."},
        {Reason::notJoined, "This row has only one pane."},
        {Reason::aloneInProject, "Only one row in this project."},
        {Reason::tooNarrow, "There is not enough width for another pane."},
        {Reason::tooShort, "There is not enough height for another pane."},
        {Reason::depthBound, "This row has reached its pane depth limit."},
        {Reason::notHere, "This command is unavailable here."},
        {Reason::listFocused, "Press Return to choose a session first."},
    };
    // Only the four focus moves have a direction to name; other actions fall back to "There is no
    // neighbouring pane."
    const std::map<Action, std::string> noNeighbour{
        {Action::focusPaneLeft, "No pane to the left."},
        {Action::focusPaneRight, "No pane to the right."},
        {Action::focusPaneUp, "No pane above."},
        {Action::focusPaneDown, "No pane below."},
    };
    // Runs every reason against every action, including pairs that may not arise in use, so the
    // wording has to be defined for the whole grid.
    for (const Reason reason : TreeAct::allReasons) {
        for (const Action action : allActions) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(reason) << " " << title(action));
            const std::string text = CommandCatalog::reason(reason, action);
            if (reason == Reason::inItsOwnWindow) {
                // joinRows is told where to go instead, while other actions just learn that the
                // row is in its own window.
                EXPECT_EQ(text, action == Action::joinRows ? "Join rows in the main window." : "This row is in its own window.");
            } else if (reason == Reason::noNeighbour) {
                const auto found = noNeighbour.find(action);
                EXPECT_EQ(text, found == noNeighbour.end() ? "There is no neighbouring pane." : found->second);
            } else {
                // at throws for a key that is not in the map, so a reason added to allReasons
                // without a text here fails the test instead of comparing with an empty string.
                EXPECT_EQ(text, plain.at(reason));
            }
        }
    }
    // The two fallback wordings once more as plain calls: separateSession is not the joinRows
    // exception, and newSessionRight is not a focus move even though its name has a direction.
    EXPECT_EQ(CommandCatalog::reason(Reason::inItsOwnWindow, Action::separateSession), "This row is in its own window.");
    EXPECT_EQ(CommandCatalog::reason(Reason::noNeighbour, Action::newSessionRight), "There is no neighbouring pane.");
}
