/*
 * Checks the sets of actions that stay live while a window is closed, and the choice between them.
 * One test compares the three sets with lists written out here. The other feeds three flags to
 * admitted and expects one of those same sets, or no set at all when open is true.
 */
#include "LumvaneCore/Commands/ClosedWindow.h"

#include <gtest/gtest.h>

#include "Support/NumberedActions.h"

using namespace lumvane;

namespace {

// Builds the complement from allActions, so an action newly added there is expected to be live
// until it is named as an exception.
std::unordered_set<Action> everyActionBut(const std::unordered_set<Action>& left) {
    std::unordered_set<Action> rest;
    for (const Action action : allActions)
        if (!left.contains(action))
            rest.insert(action);
    return rest;
}

} // namespace

TEST(ClosedWindowTests, TheThreeSets) {
    EXPECT_EQ(ClosedWindow::liveWhileClosed(), (std::unordered_set<Action>{Action::quit, Action::settings}));
    EXPECT_EQ(ClosedWindow::liveInASessionWindow(),
              everyActionBut({Action::toggleProjectCollapse, Action::detachSession, Action::joinRows, Action::moveUp,
                              Action::moveDown, Action::toggleSidebar, Action::focusSessionList,
                              Action::adjustSidebarWidth, Action::about, Action::checkForUpdates}));
    std::unordered_set<Action> settings{Action::closeSession,   Action::biggerText,     Action::smallerText,
                                        Action::actualSize,     Action::nextSession,    Action::previousSession,
                                        Action::nextWorkspace,  Action::previousWorkspace, Action::goToWaitingSession,
                                        Action::nextWindow,     Action::commandPalette, Action::shortcutMap,
                                        Action::copy,           Action::paste,          Action::selectAll,
                                        Action::settings,       Action::quit};
    for (const Action first : {Action::selectSession1, Action::selectWorkspace1}) {
        const auto run = lumvane::testing::numberedActions(first);
        settings.insert(run.begin(), run.end());
    }
    EXPECT_EQ(ClosedWindow::liveInSettings(), settings);
}

TEST(ClosedWindowTests, AdmittedByTheKeyWindow) {
    struct Case {
        bool open;
        bool sessionWindowIsKey;
        bool settingsIsKey;
        // Null means admitted must return no set, which is not the same as an empty set.
        const std::unordered_set<Action>* admitted;
    };
    // Settings outranks a session window: false, true, true gives liveInSettings, and the session
    // window's set is reached only when settingsIsKey is false. Once open is true, the key flags
    // change nothing.
    const Case cases[] = {
        {true, false, false, nullptr},
        {true, true, true, nullptr},
        {false, true, true, &ClosedWindow::liveInSettings()},
        {false, false, true, &ClosedWindow::liveInSettings()},
        {false, true, false, &ClosedWindow::liveInASessionWindow()},
        {false, false, false, &ClosedWindow::liveWhileClosed()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.open << c.sessionWindowIsKey << c.settingsIsKey);
        const auto admitted = ClosedWindow::admitted(c.open, c.sessionWindowIsKey, c.settingsIsKey);
        // An ASSERT, because a mismatch must end the test before the null pointer in the case
        // could be dereferenced below.
        ASSERT_EQ(admitted.has_value(), c.admitted != nullptr);
        if (admitted) {
            EXPECT_EQ(*admitted, *c.admitted);
            // Checked apart from the equality above, so adding either action to both a set and its
            // expected list would still fail here.
            EXPECT_FALSE(admitted->contains(Action::about));
            EXPECT_FALSE(admitted->contains(Action::checkForUpdates));
        }
    }
}
