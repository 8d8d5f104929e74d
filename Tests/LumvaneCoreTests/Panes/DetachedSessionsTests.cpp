/*
 * Checks the record of sessions shown in windows of their own. A state or a detach puts sessions
 * into numbered windows, each with a set of panes and one focus, and the queries then say where a
 * session is shown, what stands for it in the main window and whether it is on screen. Closing
 * windows or sessions and keeping a subset shrink the record, with the joined rows deciding where
 * a lost focus goes. Window numbers come from a count inside the record that outlives the windows
 * themselves.
 */
#include "LumvaneCore/Panes/DetachedSessions.h"

#include <gtest/gtest.h>

#include "LumvaneCore/SessionList/SessionList.h"
#include "Support/SessionListBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Window = TreeChange::Window;

namespace {

std::unordered_set<Uuid> set(std::initializer_list<std::uint8_t> numbers) {
    const auto list = ids(numbers);
    return {list.begin(), list.end()};
}

Window window(std::uint64_t number, std::initializer_list<std::uint8_t> panes, std::uint8_t focus) {
    return Window{number, set(panes), id(focus)};
}

// The record is filled through `apply`, the same way a stored state arrives. Tests also use it to
// build the expected windows, so they compare windows and not whole records, whose counts may
// differ.
DetachedSessions holding(std::vector<Window> windows) {
    DetachedSessions detached;
    TreeChange::State state;
    state.windows = std::move(windows);
    detached.apply(state);
    return detached;
}

// Row 1 | (2 / 3) with the focus on 2, and a row of 4 and 5.
const JoinedRows joined({PaneTree(id(60), right(0.5, pane(1), down(0.5, pane(2), pane(3))), id(2)),
                         PaneTree(id(61), right(0.5, pane(4), pane(5)), id(4))});

TEST(DetachedSessionsTests, AFreshRecordDetachesNothing) {
    const DetachedSessions detached;
    EXPECT_TRUE(detached.ids().empty());
    EXPECT_EQ(detached.window(id(1)), std::nullopt);
    EXPECT_EQ(detached.mainPane(id(1)), DetachedSessions::MainPane::pane(id(1)));
    EXPECT_EQ(detached.arrival(id(1)), DetachedSessions::Arrival::mainWindow(id(1)));
}

TEST(DetachedSessionsTests, AnswersWhereEachSessionIsShown) {
    const auto detached = holding({window(3, {1, 2, 3}, 2), window(4, {6}, 6)});
    EXPECT_EQ(detached.ids(), set({1, 2, 3, 6}));
    EXPECT_EQ(detached.window(id(3)), window(3, {1, 2, 3}, 2));
    EXPECT_TRUE(detached.contains(id(6)));
    EXPECT_FALSE(detached.contains(id(7)));
    // Session 1 is detached, so the main window shows a placeholder for it. Session 7 is in no
    // window and keeps its ordinary pane.
    EXPECT_EQ(detached.mainPane(id(1)), DetachedSessions::MainPane::placeholder(id(1)));
    EXPECT_EQ(detached.mainPane(id(7)), DetachedSessions::MainPane::pane(id(7)));
    EXPECT_EQ(detached.arrival(id(6)), DetachedSessions::Arrival::ownWindow(id(6)));
    EXPECT_EQ(detached.arrival(id(7)), DetachedSessions::Arrival::mainWindow(id(7)));

    using Detaching = DetachedSessions::Detaching;
    // `detaching` only answers what would happen, here on a const record. No selection or a
    // project gives nothing to detach, a session already in a window is brought forward, and
    // another one may be detached.
    EXPECT_EQ(detached.detaching(std::nullopt, nullptr), Detaching::unavailable());
    EXPECT_EQ(detached.detaching(SidebarSelection::project(id(50)), nullptr), Detaching::unavailable());
    EXPECT_EQ(detached.detaching(SidebarSelection::session(id(2)), nullptr), Detaching::bringForward(id(2)));
    EXPECT_EQ(detached.detaching(SidebarSelection::session(id(7)), nullptr), Detaching::detach(id(7)));
}

TEST(DetachedSessionsTests, ADetachedSessionIsOnScreenOnlyInItsKeyWindow) {
    const auto detached = holding({window(3, {1, 2}, 2), window(4, {6}, 6)});
    const auto main = set({1, 7});
    // Session 1 is in the main set, but the main window holds just its placeholder, so it counts
    // as seen solely while window 3 is the key window.
    EXPECT_FALSE(detached.isOnScreen(id(1), main, std::nullopt));
    EXPECT_FALSE(detached.isOnScreen(id(1), main, 4));
    EXPECT_TRUE(detached.isOnScreen(id(1), main, 3));
    EXPECT_TRUE(detached.isOnScreen(id(7), main, std::nullopt));
    EXPECT_TRUE(detached.isOnScreen(id(7), main, 3));
    EXPECT_FALSE(detached.isOnScreen(id(8), main, 3));

    // This form names the key window by a session in it. Session 2 shares window 3 with session 1,
    // so 1 is on screen. Session 6 points to window 4 and session 9 to none, so the answer is no,
    // even with 1 selected in the main window.
    EXPECT_TRUE(detached.isOnScreen(id(1), std::nullopt, std::optional(id(2))));
    EXPECT_FALSE(detached.isOnScreen(id(1), std::optional(id(1)), std::optional(id(6))));
    EXPECT_FALSE(detached.isOnScreen(id(1), std::optional(id(1)), std::optional(id(9))));
    EXPECT_TRUE(detached.isOnScreen(id(7), std::optional(id(7)), std::nullopt));
    EXPECT_FALSE(detached.isOnScreen(id(7), std::nullopt, std::optional(id(7))));
}

TEST(DetachedSessionsTests, ClosingAWindowForgetsExactlyThatWindow) {
    auto detached = holding({window(3, {1, 2}, 2), window(4, {6}, 6)});
    // An unknown window number is no error: nothing is forgotten and the answer is empty.
    EXPECT_TRUE(detached.windowClosed(9).empty());
    EXPECT_EQ(detached.windowClosed(3), set({1, 2}));
    EXPECT_EQ(detached.ids(), set({6}));
    detached.windowClosed(id(6));
    EXPECT_TRUE(detached.windows().empty());
    // Closing by session a second time finds no window and must leave the record as it is.
    detached.windowClosed(id(6));
    EXPECT_TRUE(detached.windows().empty());
}

TEST(DetachedSessionsTests, FocusMovesOnlyInsideTheSessionsWindow) {
    auto detached = holding({window(3, {1, 2, 3}, 2), window(4, {6}, 6)});
    detached.focus(id(3));
    // Session 9 is in no window, so this call changes nothing, and the focus set on 3 by the call
    // before remains.
    detached.focus(id(9));
    EXPECT_EQ(detached.windows(), (holding({window(3, {1, 2, 3}, 3), window(4, {6}, 6)}).windows()));
}

TEST(DetachedSessionsTests, AClosedSessionLeavesItsWindowFocusedOnAPaneItShows) {
    struct Case {
        const char* name;
        Window before;
        std::uint8_t closed;
        std::optional<Window> after;
    };
    // Joined row 1 | (2 / 3) loses its focus 2, and the sibling 3 takes over, not the first pane
    // 1. A window left without sessions disappears. Closing a pane that has no focus, or one shown
    // nowhere, leaves the focus alone.
    const Case cases[] = {
        {"the only session", window(3, {6}, 6), 6, std::nullopt},
        {"not the focus", window(3, {1, 2, 3}, 2), 1, window(3, {2, 3}, 2)},
        {"the focus of a row", window(3, {1, 2, 3}, 2), 2, window(3, {1, 3}, 3)},
        {"a session of no window", window(3, {1, 2, 3}, 2), 9, window(3, {1, 2, 3}, 2)},
        // No row holds the focus any more (the row was separated): the smallest id.
        {"the focus outside every row", window(3, {8, 7, 9}, 8), 8, window(3, {7, 9}, 7)},
        // The row's own choice lies outside the window: its first pane the window still shows.
        {"the row's choice outside the window", window(3, {1, 2, 4}, 2), 2, window(3, {1, 4}, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Window 8 is a bystander: its session is in no row and must come through each close
        // untouched.
        auto detached = holding({c.before, window(8, {20}, 20)});
        detached.sessionClosed(id(c.closed), joined);
        EXPECT_EQ(detached.windows().contains(3) ? std::optional(detached.windows().at(3)) : std::nullopt, c.after);
        EXPECT_EQ(detached.windows().at(8), window(8, {20}, 20));
    }
}

TEST(DetachedSessionsTests, KeepingSomeSessionsReducesEachWindowOnItsOwn) {
    struct Case {
        const char* name;
        std::unordered_set<Uuid> only;
        std::unordered_set<Uuid> gone;
        std::vector<Window> after;
    };
    // The result of `keep` is what was dropped, not what stayed. Session 20 is allowed but not
    // detached, so it adds nothing. Keeping 1 and 4 takes 2 and 3 out of the first window, so its
    // focus goes past the missing sibling to 1.
    const Case cases[] = {
        {"every detached session", set({1, 2, 3, 4, 5, 20}), {}, {window(3, {1, 2, 3}, 2), window(5, {4, 5}, 4)}},
        {"none of them", {}, set({1, 2, 3, 4, 5}), {}},
        {"the focus of a row", set({1, 3, 4, 5}), set({2}), {window(3, {1, 3}, 3), window(5, {4, 5}, 4)}},
        {"the focus and its neighbour", set({1, 4}), set({2, 3, 5}),
         {window(3, {1}, 1), window(5, {4}, 4)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detached = holding({window(3, {1, 2, 3}, 2), window(5, {4, 5}, 4)});
        EXPECT_EQ(detached.keep(c.only, joined), c.gone);
        EXPECT_EQ(detached.windows(), holding(c.after).windows());
    }
    // A window whose focus no row holds, or whose row's choice is gone from it, still shows its focus.
    auto unjoined = holding({window(3, {8, 7, 9}, 8), window(4, {1, 2, 5}, 2)});
    // Window 3 loses 8, which no row holds, and takes the smallest id left, 7. Window 4 loses 2,
    // whose row would choose 3, but 3 is not in that window, so 1 gets the focus.
    EXPECT_EQ(unjoined.keep(set({7, 9, 1}), joined), set({8, 2, 5}));
    EXPECT_EQ(unjoined.windows(), holding({window(3, {7, 9}, 7), window(4, {1}, 1)}).windows());
}

TEST(DetachedSessionsTests, ApplyingAStateKeepsTheFirstWindowOfEachId) {
    TreeChange::State state;
    // Number 7 comes twice: the window with session 1 stays and the one with session 6 is dropped.
    // Applying replaces the whole record, so window 1 with session 9 goes as well.
    state.windows = {window(7, {1}, 1), window(2, {4, 5}, 5), window(7, {6}, 6)};
    DetachedSessions detached = holding({window(1, {9}, 9)});
    detached.apply(state);
    EXPECT_EQ(detached.windows(), holding({window(2, {4, 5}, 5), window(7, {1}, 1)}).windows());
    detached.apply(TreeChange::State{});
    EXPECT_TRUE(detached.windows().empty());
}

// Detaches a session that must not be detached yet and answers the number of its new window.
// Without a list the session goes alone.
std::uint64_t detachedWindow(DetachedSessions& detached, std::uint8_t session, const SessionList* list = nullptr) {
    EXPECT_EQ(detached.detach(SidebarSelection::session(id(session)), list), DetachedSessions::Detaching::detach(id(session)));
    return detached.window(id(session))->id;
}

TEST(DetachedSessionsTests, WindowIdsCountFromOneAndAreNeverHandedOutTwice) {
    DetachedSessions detached;
    EXPECT_EQ(detachedWindow(detached, 1), 1u);
    EXPECT_EQ(detachedWindow(detached, 2), 2u);
    // Closing window 1 does not free its number, so the next window is 3.
    EXPECT_EQ(detached.windowClosed(1), set({1}));
    EXPECT_EQ(detachedWindow(detached, 3), 3u);

    // An edited state may bring larger ids; smaller ones, or none, leave the count alone.
    TreeChange::State state;
    state.windows = {window(7, {4}, 4)};
    detached.apply(state);
    // The applied state brought number 7, so the count goes on at 8. The later state with number
    // 2, and the empty one, do not pull it back: 9 and 10 follow.
    EXPECT_EQ(detachedWindow(detached, 5), 8u);
    state.windows = {window(2, {4}, 4)};
    detached.apply(state);
    EXPECT_EQ(detachedWindow(detached, 6), 9u);
    detached.apply(TreeChange::State{});
    EXPECT_EQ(detachedWindow(detached, 7), 10u);
}

TEST(DetachedSessionsTests, DetachingTakesTheWholeLineOfTheSelectedSession) {
    // Sessions 1, 2 and 3 joined in one row, then 4 alone.
    const SessionList list({group(1, {1, 2, 3, 4})}, nullptr, nullptr,
                           JoinedRows({tree(1, right(0.5, pane(1), down(0.5, pane(2), pane(3))), 1)}));
    DetachedSessions detached;
    EXPECT_EQ(detachedWindow(detached, 2, &list), 1u);
    // The row's own focus is 1, but the new window is focused on 2, the session that was selected.
    EXPECT_EQ(detached.windows().at(1), window(1, {1, 2, 3}, 2));
    EXPECT_EQ(detachedWindow(detached, 4, &list), 2u);
    EXPECT_EQ(detached.windows().at(2), window(2, {4}, 4));
    // A session the list does not hold is detached alone.
    EXPECT_EQ(detachedWindow(detached, 9, &list), 3u);
    EXPECT_EQ(detached.windows().at(3), window(3, {9}, 9));

    using Detaching = DetachedSessions::Detaching;
    const auto before = detached;
    EXPECT_EQ(detached.detach(SidebarSelection::session(id(3)), &list), Detaching::bringForward(id(3)));
    EXPECT_EQ(detached.detach(SidebarSelection::project(id(101)), &list), Detaching::unavailable());
    EXPECT_EQ(detached.detach(std::nullopt, &list), Detaching::unavailable());
    // Bringing forward and the two refusals leave the record equal in every compared part, the
    // hash included. The next window then gets number 4, so these attempts used up no number.
    EXPECT_EQ(detached, before);
    EXPECT_EQ(std::hash<DetachedSessions>{}(detached), std::hash<DetachedSessions>{}(before));
    EXPECT_EQ(detachedWindow(detached, 5, &list), 4u);
}

} // namespace
