/*
 * Checks where each action lands when a session window, the main window, a panel or the settings
 * window is in front. Every landing test passes groups of actions to expectLandings, which turns
 * them into a map and asks the front about the whole vocabulary, so an action that changes its
 * landing fails in each front it affects. The last two tests cover how the acting front is chosen,
 * where the walk to a waiting session starts, and equality and hashing.
 */
#include "LumvaneCore/Commands/ChordFront.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/NumberedActions.h"

using namespace lumvane;

namespace {

using Target = ChordFront::Target;

const Uuid focus = *Uuid::parse("6F1C2B7E-0D4A-4E55-9B1A-3C2D1E0F9A87");
// The 7 and focus come back in the expected targets, such as inWindow(7) and session(focus). These
// constants are initialized from top to bottom, so focus has to stay above this line.
const ChordFront sessionWindow = ChordFront::sessionWindow(7, focus);

// Takes actions by value and appends to that copy, so the shared lists stay unchanged. Duplicates
// are kept, and expectLandings reports them.
std::vector<Action> joined(std::vector<Action> actions, const std::vector<Action>& more) {
    actions.insert(actions.end(), more.begin(), more.end());
    return actions;
}

const std::vector<Action> applicationWide{Action::biggerText, Action::smallerText, Action::actualSize,
                                          Action::goToWaitingSession, Action::nextWindow, Action::about,
                                          Action::checkForUpdates, Action::settings, Action::quit};

// Nine rows, four steps to a neighbour and nine workspaces, 22 actions in all. newWorkspace is
// left out because the session window forwards it while the settings window does not.
const std::vector<Action> mainWindowWalks =
    joined(joined(lumvane::testing::numberedActions(Action::selectSession1), {Action::nextSession, Action::previousSession,
                                                     Action::nextWorkspace, Action::previousWorkspace}),
           lumvane::testing::numberedActions(Action::selectWorkspace1));

struct Landing {
    Target target;
    std::vector<Action> actions;
};

// Checks that the groups name every action once and that each action lands where its group says;
// `rest` is the target of the actions no group names.
void expectLandings(const ChordFront& front, const std::vector<Landing>& groups, std::optional<Target> rest) {
    std::map<Action, Target> expected;
    for (const Landing& group : groups) {
        // emplace does not overwrite, so an action named twice is reported here and keeps the
        // target of its first group for the checks below.
        for (const Action action : group.actions)
            EXPECT_TRUE(expected.emplace(action, group.target).second) << title(action) << " named twice";
    }
    if (!rest) {
        // With duplicates refused above, the size counts distinct actions. For the session window
        // the groups add up to 8 + 9 + 8 + 23 + 10 + 1 + 9 = 68.
        EXPECT_EQ(expected.size(), actionCount) << "every action has a landing";
    }
    for (const Action action : allActions) {
        SCOPED_TRACE(std::string(title(action)));
        const auto found = expected.find(action);
        if (found == expected.end() && !rest) {
            ADD_FAILURE() << "no landing named";
            // Skips the comparison below, which would otherwise dereference the empty rest.
            continue;
        }
        EXPECT_EQ(front.target(action), found == expected.end() ? *rest : found->second);
        // No action may land on either of these two targets, whatever the groups say. The number
        // matches the window of sessionWindow, the one front here that carries a number.
        EXPECT_NE(front.target(action), Target::closeSessionWindow(7));
        EXPECT_NE(front.target(action), Target::alreadyInFront(7));
    }
}

} // namespace

TEST(ChordFrontTests, LandingsFromASessionWindow) {
    expectLandings(sessionWindow,
                   {
                       {Target::context(),
                        {Action::newSession, Action::chooseSessionKind, Action::newProject, Action::projectSettings,
                         Action::workspaceSettings, Action::adjustPaneDividers, Action::commandPalette,
                         Action::shortcutMap}},
                       {Target::inWindow(7),
                        {Action::newSessionRight, Action::newSessionRightChoosing, Action::newSessionDown,
                         Action::newSessionDownChoosing, Action::separateSession, Action::focusPaneLeft,
                         Action::focusPaneRight, Action::focusPaneUp, Action::focusPaneDown}},
                       {Target::unavailable(),
                        {Action::toggleProjectCollapse, Action::detachSession, Action::joinRows, Action::moveUp,
                         Action::moveDown, Action::toggleSidebar, Action::focusSessionList,
                         Action::adjustSidebarWidth}},
                       {Target::mainWindowForward(), joined({Action::newWorkspace}, mainWindowWalks)},
                       {Target::session(focus),
                        {Action::closeSession, Action::stopSession, Action::renameSession, Action::copySessionID,
                         Action::copy, Action::paste, Action::selectAll, Action::findInTerminal,
                         Action::findNextInTerminal, Action::findPreviousInTerminal}},
                       {Target::fullScreen(7), {Action::toggleFullScreen}},
                       {Target::app(), applicationWide},
                   },
                   std::nullopt);
}

TEST(ChordFrontTests, LandingsFromTheMainWindow) {
    expectLandings(ChordFront::mainWindow(), {{Target::app(), applicationWide}}, Target::mainWindow());
}

TEST(ChordFrontTests, LandingsFromAPanel) {
    // The first group is applicationWide without goToWaitingSession, which a panel takes itself,
    // so the shared list cannot be used here.
    expectLandings(ChordFront::panel(),
                   {
                       {Target::app(), {Action::biggerText, Action::smallerText, Action::actualSize, Action::nextWindow,
                                        Action::about, Action::checkForUpdates, Action::settings, Action::quit}},
                       {Target::panel(), {Action::detachSession, Action::goToWaitingSession}},
                   },
                   Target::mainWindow());
}

TEST(ChordFrontTests, LandingsFromTheSettingsWindow) {
    expectLandings(ChordFront::settings(),
                   {
                       {Target::closeSettings(), {Action::closeSession}},
                       {Target::app(), applicationWide},
                       {Target::mainWindowForward(), mainWindowWalks},
                       {Target::context(),
                        {Action::commandPalette, Action::shortcutMap, Action::copy, Action::paste, Action::selectAll}},
                   },
                   Target::unavailable());
    // Settings forwards the walks to the main window but not newWorkspace, while a panel leaves it
    // to the main window.
    EXPECT_EQ(ChordFront::settings().target(Action::newWorkspace), Target::unavailable());
    EXPECT_EQ(ChordFront::panel().target(Action::newWorkspace), Target::mainWindow());
}

TEST(ChordFrontTests, ActingFrontAndWaitingWalkOrigin) {
    const TreeChange::Window key{3, {focus}, focus};
    // A key session window decides alone, whatever the flag says. Without one, true gives the main
    // window and false gives no front at all.
    EXPECT_EQ(ChordFront::acting(false, std::nullopt), std::nullopt);
    EXPECT_EQ(ChordFront::acting(true, std::nullopt), ChordFront::mainWindow());
    EXPECT_EQ(ChordFront::acting(true, key), ChordFront::sessionWindow(3, focus));
    EXPECT_EQ(ChordFront::acting(false, key), ChordFront::sessionWindow(3, focus));

    const Uuid selected = *Uuid::parse("0A0B0C0D-0000-4000-8000-000000000001");
    // A session window starts the walk at its own focus even when another session is selected; the
    // main window and settings start at the selection, or nowhere without one.
    EXPECT_EQ(sessionWindow.waitingWalkOrigin(std::nullopt), focus);
    EXPECT_EQ(sessionWindow.waitingWalkOrigin(selected), focus);
    EXPECT_EQ(ChordFront::mainWindow().waitingWalkOrigin(std::nullopt), std::nullopt);
    EXPECT_EQ(ChordFront::mainWindow().waitingWalkOrigin(selected), selected);
    EXPECT_EQ(ChordFront::settings().waitingWalkOrigin(selected), selected);
}

TEST(ChordFrontTests, FrontsAndTargetsCompareAndHashByCaseAndPayload) {
    // Some entries differ only in what they carry, such as windows 7 and 8 or focus and an empty
    // Uuid, and several targets below carry the same 7 under different cases. Both case and
    // payload must therefore count.
    const std::vector<ChordFront> fronts{ChordFront::mainWindow(), ChordFront::sessionWindow(7, focus),
                                         ChordFront::sessionWindow(8, focus), ChordFront::sessionWindow(7, Uuid()),
                                         ChordFront::panel(), ChordFront::settings()};
    const std::vector<Target> targets{
        Target::mainWindow(),       Target::mainWindowForward(), Target::context(),       Target::session(focus),
        Target::session(Uuid()),    Target::closeSessionWindow(7), Target::alreadyInFront(7), Target::fullScreen(7),
        Target::fullScreen(8),      Target::closeSettings(),     Target::inWindow(7),     Target::unavailable(),
        Target::app(),              Target::panel()};
    for (std::size_t i = 0; i < fronts.size(); ++i)
        for (std::size_t j = 0; j < fronts.size(); ++j) {
            EXPECT_EQ(fronts[i] == fronts[j], i == j);
            if (i != j) {
                // Unequal values may share a hash in general, so this holds for the listed values
                // and is not a rule of hashing.
                EXPECT_NE(std::hash<ChordFront>{}(fronts[i]), std::hash<ChordFront>{}(fronts[j]));
            }
        }
    for (std::size_t i = 0; i < targets.size(); ++i)
        for (std::size_t j = 0; j < targets.size(); ++j) {
            EXPECT_EQ(targets[i] == targets[j], i == j);
            if (i != j) {
                EXPECT_NE(std::hash<Target>{}(targets[i]), std::hash<Target>{}(targets[j]));
            }
        }
}
