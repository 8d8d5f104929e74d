/*
 * Checks which commands on a tree of panes are available in a place and, when one is refused,
 * which reason is answered. The helpers build a Context from a tree and its measured frames, a
 * Place wraps it as the main window or a session window, and TreeAct::answer turns an action and a
 * place into a title or a reason. Several cases meet two grounds for refusal at once, so the order
 * of the checks is tested too. The last test uses the form that takes functions building the
 * places and calls no more of them than it needs.
 */
#include "LumvaneCore/Panes/TreeAct.h"

#include <ostream>

#include <gtest/gtest.h>

#include "LumvaneCore/Commands/CommandCatalog.h"
#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Answer = TreeAct::Answer;
using Context = TreeAct::Context;
using Place = TreeAct::Place;
using Reason = TreeAct::Reason;

namespace lumvane {

// Found by the test library through argument-dependent lookup, which is why it stands in lumvane.
// An answer does not carry its action, and the reason's text depends on one, so newSession is used
// for the message; the text can differ from what a user sees for the action under test.
inline void PrintTo(const Answer& answer, std::ostream* out) {
    if (const auto reason = answer.reason()) {
        *out << "unavailable(" << CommandCatalog::reason(*reason, Action::newSession) << ")";
    } else {
        *out << "available(" << std::get<Answer::Available>(answer.value).title << ")";
    }
}

} // namespace lumvane

namespace {

// The minimum is 20 columns of 8 points and 6 rows of 16 points.
constexpr Size cell{8, 16}; // a pane needs at least 160 by 96 points
const Rect room{0, 0, 1000, 700};

// The last four move the focus. The tests that loop over this list expect one rule to hold for
// every entry, or tell the focus moves apart with focusHeading.
constexpr std::array treeActs{
    Action::newSessionRight, Action::newSessionRightChoosing, Action::newSessionDown, Action::newSessionDownChoosing,
    Action::joinRows,        Action::separateSession,         Action::focusPaneLeft,  Action::focusPaneRight,
    Action::focusPaneUp,     Action::focusPaneDown,
};

// Panes 1 and 2 stacked on the left, 3 and 4 on the right; the focus on 1, at the top left.
PaneTree fourPanes(std::uint8_t focus = 1) {
    // In the default room each pane gets about 500 by 350 points, so it can be split either way
    // and size does not get in the way of the other checks.
    return PaneTree(id(40), right(0.5, down(0.5, pane(1), pane(2)), down(0.5, pane(3), pane(4))), id(focus));
}

Context context(PaneTree tree, Rect in = room) {
    // The frames are measured from the tree before it is moved into the context; swapping the two
    // would measure an emptied tree.
    PaneFrames frames(tree, in, cell, PaneFrames::Chrome::zero(), 1);
    return Context{.tree = std::move(tree), .frames = std::move(frames)};
}

// The four-pane row with the project's next row below it, free to join.
Context joinable() {
    auto c = context(fourPanes());
    // Pane 5 is in no other part of the row, since two rows that share a pane cannot be joined.
    c.neighbour = PaneTree(id(41), pane(5), id(5));
    c.neighbourInProject = true;
    return c;
}

Answer available(const char* title) { return Answer::available(title); }
Answer unavailable(Reason reason) { return Answer::unavailable(reason); }

TEST(TreeActTests, AnswersEveryTreeActInTheMainWindowAndASessionWindow) {
    struct Case {
        Action action;
        Answer main;
        Answer sessionWindow;
        const char* refusal; // the text shown for the session window's refusal, if any
    };
    const Case cases[] = {
        {Action::newSessionRight, available("New session right"), available("New session right"), nullptr},
        {Action::newSessionRightChoosing, available("New session right…"), available("New session right…"), nullptr},
        {Action::newSessionDown, available("New session down"), available("New session down"), nullptr},
        {Action::newSessionDownChoosing, available("New session down…"), available("New session down…"), nullptr},
        {Action::joinRows, available("Join with row below"), unavailable(Reason::inItsOwnWindow),
         "Join rows in the main window."},
        {Action::separateSession, available("Separate pane into row"),
         available("Separate pane into row in main window"), nullptr},
        {Action::focusPaneLeft, unavailable(Reason::noNeighbour), unavailable(Reason::noNeighbour),
         "No pane to the left."},
        {Action::focusPaneRight, available("Focus pane right"), available("Focus pane right"), nullptr},
        {Action::focusPaneUp, unavailable(Reason::noNeighbour), unavailable(Reason::noNeighbour), "No pane above."},
        {Action::focusPaneDown, available("Focus pane down"), available("Focus pane down"), nullptr},
        {Action::newSession, unavailable(Reason::notHere), unavailable(Reason::notHere),
         "This command is unavailable here."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(title(c.action)));
        // The focus is on pane 1 at the top left, so moving left or up finds no neighbour while
        // right and down do.
        EXPECT_EQ(TreeAct::answer(c.action, Place::main(joinable())), c.main);
        // The same context in a session window changes only two rows of the table: joining is
        // refused, and separating names the main window as the place the pane goes to.
        const auto inWindow = TreeAct::answer(c.action, Place::sessionWindow(3, joinable()));
        EXPECT_EQ(inWindow, c.sessionWindow);
        if (c.refusal) {
            EXPECT_EQ(CommandCatalog::reason(*inWindow.reason(), c.action), c.refusal);
        }
        // With nothing shown, a tree act is refused for want of a session, while any other action
        // does not belong here at all. A closed window answers notHere for both.
        EXPECT_EQ(TreeAct::answer(c.action, Place::nothing()),
                  unavailable(isTreeAct(c.action) ? Reason::noSession : Reason::notHere));
        EXPECT_EQ(TreeAct::answer(c.action, Place::closedWindow()), unavailable(Reason::notHere));
    }
}

TEST(TreeActTests, APanelInFrontStopsOnlyTheFocusMoves) {
    auto c = joinable();
    // Pane 4 has neighbours to the left and above but none to the right or below. All four moves
    // must still answer notHere, so the panel is looked at before the neighbours.
    c.tree = fourPanes(4);
    c.panelInFront = true;
    for (auto action : treeActs) {
        SCOPED_TRACE(std::string(title(action)));
        const auto answer = TreeAct::answer(action, Place::main(c));
        EXPECT_EQ(answer.isAvailable(), !focusHeading(action)) << ::testing::PrintToString(answer);
        if (!answer.isAvailable()) {
            EXPECT_EQ(answer, unavailable(Reason::notHere));
        }
    }
}

TEST(TreeActTests, AFocusOutsideTheTreeIsNoSessionBeforeTheRowsOwnWindow) {
    auto c = joinable();
    // No pane of the tree has id 9. The row is also detached, so two reasons apply and noSession
    // has to win.
    c.tree.focus = id(9);
    c.detached = true;
    for (auto action : treeActs) {
        SCOPED_TRACE(std::string(title(action)));
        EXPECT_EQ(TreeAct::answer(action, Place::main(c)), unavailable(Reason::noSession));
    }
}

TEST(TreeActTests, ADetachedRowRefusesEveryActInTheMainWindowOnly) {
    auto c = joinable();
    c.detached = true;
    for (auto action : treeActs) {
        SCOPED_TRACE(std::string(title(action)));
        const auto answer = TreeAct::answer(action, Place::main(c));
        EXPECT_EQ(answer, unavailable(Reason::inItsOwnWindow));
        // Joining has its own text for this reason, "Join rows in the main window.", so only the
        // other actions share the sentence below.
        if (action != Action::joinRows) {
            EXPECT_EQ(CommandCatalog::reason(*answer.reason(), action), "This row is in its own window.");
        }
    }
    // A session window does not mind the flag, as it is the window the row was detached into.
    EXPECT_TRUE(TreeAct::answer(Action::focusPaneRight, Place::sessionWindow(1, c)).isAvailable());
}

TEST(TreeActTests, JoiningNeedsAFreeNeighbourOfTheSameProjectWithinTheDepthLimit) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing; each one alters a fresh
        // joinable context and cases cannot affect one another.
        void (*change)(Context&);
        Answer answer;
    };
    // Joining puts both rows under one new branch, which makes each side a step deeper. A side 63
    // deep ends at 64 and is accepted; one 64 deep would end at 65 and is refused, whichever side
    // it is. The row that shares pane 3 is refused as notHere, because a session cannot stand in a
    // tree twice.
    const Case cases[] = {
        {"neighbour below", [](Context&) {}, available("Join with row below")},
        {"neighbour above", [](Context& c) { c.neighbourAbove = true; }, available("Join with row above")},
        {"no neighbour", [](Context& c) { c.neighbour.reset(); }, unavailable(Reason::aloneInProject)},
        {"neighbour detached", [](Context& c) { c.neighbourDetached = true; }, unavailable(Reason::inItsOwnWindow)},
        {"other project", [](Context& c) { c.neighbourInProject = false; }, unavailable(Reason::notHere)},
        {"shares a pane", [](Context& c) { c.neighbour = PaneTree(id(41), right(0.5, pane(5), pane(3)), id(5)); },
         unavailable(Reason::notHere)},
        {"neighbour 63 deep", [](Context& c) { c.neighbour = PaneTree(id(41), chain(63, 5), id(5)); },
         available("Join with row below")},
        {"neighbour 64 deep", [](Context& c) { c.neighbour = PaneTree(id(41), chain(64, 5), id(5)); },
         unavailable(Reason::depthBound)},
        {"row 63 deep", [](Context& c) { c.tree = PaneTree(id(40), chain(63, 1), id(1)); },
         available("Join with row below")},
        {"row 64 deep", [](Context& c) { c.tree = PaneTree(id(40), chain(64, 1), id(1)); },
         unavailable(Reason::depthBound)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = joinable();
        c.change(row);
        EXPECT_EQ(TreeAct::answer(Action::joinRows, Place::main(row)), c.answer);
    }
}

TEST(TreeActTests, SplittingIsMeasuredUpToTheDepthLimitWidthBeforeHeight) {
    struct Case {
        const char* name;
        Context row;
        Action action;
        Answer answer;
    };
    const Rect small(0, 0, 400, 300);
    auto biggerCell = context(PaneTree(id(40), pane(1), id(1)), small);
    // The frames were measured with the 8 by 16 cell, and only the context's cell changes here. A
    // pane now needs 320 by 192 points: 400 is wide enough, but half of 300 is 150 and too short.
    biggerCell.cell = Size{16, 32};
    // The order of checks is depth, width, height. At 200 by 150 each of the four panes is about
    // 100 wide, under 160, so even a split down answers tooNarrow. At 1000 by 250 each is about
    // 500 by 125: halving the height gives about 62, under 96, while halving the width leaves
    // about 250 by 125, which fits.
    const Case cases[] = {
        {"path of 63 steps is measured", context(PaneTree(id(40), chain(63, 1), id(1))), Action::newSessionRight,
         unavailable(Reason::tooNarrow)},
        {"path of 64 steps", context(PaneTree(id(40), chain(64, 1), id(1))), Action::newSessionRight,
         unavailable(Reason::depthBound)},
        {"neither wide nor tall enough", context(fourPanes(), Rect(0, 0, 200, 150)), Action::newSessionDown,
         unavailable(Reason::tooNarrow)},
        {"wide but short", context(fourPanes(), Rect(0, 0, 1000, 250)), Action::newSessionDownChoosing,
         unavailable(Reason::tooShort)},
        {"wide but short, to the right", context(fourPanes(), Rect(0, 0, 1000, 250)), Action::newSessionRight,
         available("New session right")},
        {"the frames' cell fits", context(PaneTree(id(40), pane(1), id(1)), small), Action::newSessionDown,
         available("New session down")},
        {"the context's cell measures", biggerCell, Action::newSessionDown, unavailable(Reason::tooShort)},
        {"one pane in a roomy window", context(PaneTree(id(40), pane(1), id(1))), Action::newSessionDown,
         available("New session down")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TreeAct::answer(c.action, Place::main(c.row)), c.answer);
    }
}

TEST(TreeActTests, SeparatingNeedsTwoPanes) {
    const auto one = context(PaneTree(id(40), pane(1), id(1)));
    EXPECT_EQ(TreeAct::answer(Action::separateSession, Place::main(one)), unavailable(Reason::notJoined));
    EXPECT_EQ(TreeAct::answer(Action::separateSession, Place::sessionWindow(2, one)), unavailable(Reason::notJoined));
    // Two panes are the least that can be separated, and the focus may be on the second.
    const auto two = context(PaneTree(id(40), right(0.5, pane(1), pane(2)), id(2)));
    EXPECT_EQ(TreeAct::answer(Action::separateSession, Place::sessionWindow(2, two)),
              available("Separate pane into row in main window"));
}

TEST(TreeActTests, TitlesDependOnThePlace) {
    auto alone = joinable();
    // Without a neighbour the title cannot name a direction, so it falls back to the plain one.
    alone.neighbour.reset();
    auto above = joinable();
    above.neighbourAbove = true;
    EXPECT_EQ(TreeAct::title(Action::joinRows, Place::main(alone)), "Join rows");
    EXPECT_EQ(TreeAct::title(Action::joinRows, Place::main(above)), "Join with row above");
    // The neighbour above is present but not named, since rows are not joined from a session
    // window. A focus move keeps its title even where it has no neighbour, as the last line shows.
    EXPECT_EQ(TreeAct::title(Action::joinRows, Place::sessionWindow(1, above)), "Join rows");
    EXPECT_EQ(TreeAct::title(Action::joinRows, Place::nothing()), "Join rows");
    EXPECT_EQ(TreeAct::title(Action::separateSession, Place::closedWindow()), "Separate pane into row");
    EXPECT_EQ(TreeAct::title(Action::focusPaneUp, Place::sessionWindow(1, above)), "Focus pane up");
}

TEST(TreeActTests, TheFrontWindowBuildsOnlyThePlaceItNeeds) {
    struct Case {
        const char* name;
        // Empty when no window is in front, which answers notHere without building a place.
        std::optional<ChordFront> front;
        Action action;
        std::uint64_t builtWindow; // the window id the session-window builder puts in its place
        Answer answer;
        int mainBuilt;
        int windowBuilt;
    };
    const Case cases[] = {
        {"no front", std::nullopt, Action::focusPaneRight, 7, unavailable(Reason::notHere), 0, 0},
        {"main window", ChordFront::mainWindow(), Action::focusPaneRight, 7, available("Focus pane right"), 1, 0},
        {"main window, join", ChordFront::mainWindow(), Action::joinRows, 7, available("Join with row below"), 1, 0},
        {"panel", ChordFront::panel(), Action::focusPaneDown, 7, available("Focus pane down"), 1, 0},
        {"session window", ChordFront::sessionWindow(7, id(1)), Action::separateSession, 7,
         available("Separate pane into row in main window"), 0, 1},
        {"another session window", ChordFront::sessionWindow(7, id(1)), Action::focusPaneRight, 8,
         unavailable(Reason::notHere), 0, 1},
        {"settings", ChordFront::settings(), Action::focusPaneRight, 7, unavailable(Reason::notHere), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Count the calls, because an answer must not build a place it does not use: settings
        // builds none, and a panel is answered from the main window's place.
        int mainBuilt = 0;
        int windowBuilt = 0;
        const auto answer = TreeAct::answer(
            c.action, c.front,
            [&] {
                ++mainBuilt;
                return Place::main(joinable());
            },
            [&] {
                ++windowBuilt;
                // The place carries its own window id, which must match the one in front. With 7
                // in front and 8 built, the place is built once and the answer is still notHere.
                return Place::sessionWindow(c.builtWindow, joinable());
            });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(mainBuilt, c.mainBuilt);
        EXPECT_EQ(windowBuilt, c.windowBuilt);
    }
}

} // namespace
