/*
 * Checks edits on a snapshot of sessions, joined rows, selection and windows, first with tables of
 * hand-written cases and then with random ones. An edit takes a state, a layout and the project
 * lookup, and answers a change with the new state, the resized panes and the repairs, or nothing
 * when it refuses. The tables pass that answer to expectChange, which compares all three parts.
 * Measuring, window repair, row replacement, lines and refilling are also called directly in
 * tables of their own. At the end a seeded generator feeds valid snapshots to random edits, and
 * expectSound checks the invariants of each answered state.
 */
#include "LumvaneCore/Panes/TreeChange.h"

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Window = TreeChange::Window;
using State = TreeChange::State;
using SizeChange = TreeChange::SizeChange;
using RepairReason = JoinedRows::Repair::Reason;
using Direction = PaneTree::Direction;

namespace lumvane {

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stand in the
// namespace of the printed types. In the unnamed namespace below, a failure message would not pick
// them up.
inline void PrintTo(const SidebarSelection& selection, std::ostream* out) {
    *out << (selection.asSession() ? "session " : "project ");
    PrintTo(selection.asSession() ? selection.asSession()->id : selection.asProject()->id, out);
}

inline void PrintTo(const State& state, std::ostream* out) {
    *out << "order";
    for (const auto& session : state.order) {
        *out << " ";
        PrintTo(session, out);
    }
    for (const auto& tree : state.joined.trees) {
        *out << "; row ";
        PrintTo(tree.id, out);
        *out << " ";
        PrintTo(tree, out);
    }
    *out << "; selection ";
    // A state without a selection prints nothing after the word, which tells it apart from a
    // selected session or project in a failure message.
    if (state.selection) PrintTo(*state.selection, out);
    for (const auto& window : state.windows) {
        *out << "; window " << window.id << " focus ";
        PrintTo(window.focus, out);
    }
}

} // namespace lumvane

namespace {

// Sessions 1 to 9, and 100 and up (the panes of deep chains), belong to project A; 11 to 19 to
// project B; 20 to 99 have no project.
const Uuid projectA = id(50);
const Uuid projectB = id(51);

// Looks at the last byte of the id alone, the byte in which id(n) keeps its number. So id(5) and
// id(163) are in project A and id(15) is in B, while id(10) and id(20) have no project.
std::optional<Uuid> projectOf(const Uuid& session) {
    int number = session.bytes()[15];
    if ((number >= 1 && number <= 9) || number >= 100) return projectA;
    if (number >= 11 && number <= 19) return projectB;
    return std::nullopt;
}

// The panes of a chain(levels, bottom), in pane order.
std::vector<Uuid> chainPanes(int levels, std::uint8_t bottom) {
    std::vector<Uuid> panes;
    // Runs from the highest level down, so chainPanes(3, 1) is 102, 101, 100, 1. The ids must stay
    // within one byte: the 64 levels used below reach 163, and more than 156 levels would wrap
    // around. With a bottom of 1 the whole chain belongs to project A, as a row's sessions must.
    for (int level = levels - 1; level >= 0; --level) panes.push_back(id(static_cast<std::uint8_t>(100 + level)));
    panes.push_back(id(bottom));
    return panes;
}

PaneTree row(std::uint8_t tree, PaneTree::Node root, std::uint8_t focus) {
    return PaneTree(id(tree), std::move(root), id(focus));
}

// The panes end up in a set, so the order in which a case lists them means nothing. The focus is
// passed on unchecked, which lets a case build a window that needs repair.
Window window(std::uint64_t number, std::initializer_list<std::uint8_t> panes, std::uint8_t focus) {
    auto shown = ids(panes);
    return {number, {shown.begin(), shown.end()}, id(focus)};
}

std::optional<SidebarSelection> selected(std::uint8_t session) {
    return SidebarSelection::session(id(session));
}

const std::optional<SidebarSelection> projectSelected = SidebarSelection::project(projectA);

// Panes alone fill their room exactly: no chrome, no gutter. A pane needs 20 columns and 6 rows,
// 200 by 120 points, so the 300-point-wide room of window 2 splits down but not right.
TreeChange::Layout layout() {
    // The rooms can be told apart by their numbers: 600 is the height of the main room, 500 that
    // of window 1, and 300 by 400 is window 2. Any other window number, such as the 7 and 9 used
    // below, has no entry and so stands for a window without room.
    return {{0, 0, 800, 600}, {{1, {0, 0, 800, 500}}, {2, {0, 0, 300, 400}}}, {10, 20}, {}, 0};
}

// Tree id 0 in an expected state stands for a fresh id.
const Uuid fresh = id(0);

using Sizes = std::map<std::uint8_t, SizeChange>;

// A pane that had no measured size before, because it is new or because its window had no room,
// has an empty "before". A pane that has no size afterwards is not listed at all, so no helper is
// needed for that direction.
SizeChange grew(Size after) { return {std::nullopt, after}; }
SizeChange changed(Size before, Size after) { return {before, after}; }

// Checks the whole answered state and the size changes. A fresh id must be a version-4 id that no
// row of the snapshot had.
void expectChange(const std::optional<TreeChange>& change, const State& before, const State& expected,
                  const Sizes& sizes, const std::vector<JoinedRows::Repair>& repairs = {}) {
    // A failed ASSERT returns from this helper alone, and the calling test goes on with its next
    // case. It has to come before the first use of the change, which is empty when the edit was
    // refused.
    ASSERT_TRUE(change);
    State answered = change->state();
    // This must be fatal as well: the loop below uses the indexes of the expected rows on the
    // answered ones and would run past the end if there were fewer.
    ASSERT_EQ(answered.joined.trees.size(), expected.joined.trees.size()) << ::testing::PrintToString(answered);
    for (std::size_t index = 0; index < expected.joined.trees.size(); ++index) {
        if (expected.joined.trees[index].id != fresh) continue;
        const auto& made = answered.joined.trees[index].id;
        // The upper half of byte 6 holds the version of a UUID, and 4 means a randomly made one.
        EXPECT_EQ(made.bytes()[6] >> 4, 4);
        EXPECT_FALSE(before.joined.trees.end() !=
                     std::find_if(before.joined.trees.begin(), before.joined.trees.end(),
                                  [&](const PaneTree& tree) { return tree.id == made; }));
        // Once checked, the random id is overwritten with the placeholder, so that the whole
        // states can be compared at once. Rows whose expected id is not the placeholder keep their
        // answered id and must match it exactly, which is how the cases prove that an edit kept a
        // row's id.
        answered.joined.trees[index].id = fresh;
    }
    EXPECT_EQ(answered, expected);
    // Keyed by the last byte to match the short keys in the tables. That loses nothing as long as
    // the panes of a case differ in that byte; with two alike, emplace would keep the first and
    // drop the second.
    std::map<std::uint8_t, SizeChange> got;
    for (const auto& [pane, size] : change->sizes()) got.emplace(pane.bytes()[15], size);
    EXPECT_EQ(got, sizes);
    // Repairs are compared in their order. The default is an empty list, so a case that names no
    // repairs also demands that the edit left nothing to mend.
    EXPECT_EQ(change->repairs(), repairs);
}

// A row of sessions 1, 2 and 3 in pane order, 2 and 3 stacked on the right.
PaneTree::Node threeOfA() {
    // In the main room of 800 x 600, session 1 gets 400 x 600 and sessions 2 and 3 get 400 x 300
    // each. In window 1, which is 500 high, they get 400 x 500 and twice 400 x 250. These are the
    // "before" sizes of many cases below.
    return right(0.5, pane(1), down(0.5, pane(2), pane(3)));
}

} // namespace

namespace lumvane {

// A new pane prints with nothing left of the arrow, as in " -> 800x600", and a resized one as
// "400x600 -> 800x600".
inline void PrintTo(const SizeChange& size, std::ostream* out) {
    if (size.before) *out << size.before->width << "x" << size.before->height;
    *out << " -> " << size.after.width << "x" << size.after.height;
}

} // namespace lumvane

TEST(TreeChangeTests, WindowsAreEqualOverIdPanesAndFocusWhateverTheSetOrder) {
    const TreeChange::Window window{3, {id(1), id(2), id(3)}, id(2)};
    TreeChange::Window reordered{3, {}, id(2)};
    // The same three panes go in one by one in another order, which may leave the set with a
    // different iteration order. Equality and hash must not depend on it, since values that
    // compare equal have to hash equal to work as keys.
    for (std::uint8_t n : {3, 1, 2}) reordered.panes.insert(id(n));
    EXPECT_EQ(window, reordered);
    EXPECT_EQ(std::hash<TreeChange::Window>{}(window), std::hash<TreeChange::Window>{}(reordered));
    std::unordered_set<TreeChange::Window> set{window,
                                               reordered,
                                               {4, {id(1), id(2), id(3)}, id(2)},
                                               {3, {id(1), id(2)}, id(2)},
                                               {3, {id(1), id(2), id(3)}, id(1)}};
    // Five windows go in, and the reordered one equals the first. The other three differ in just
    // the number, the panes or the focus, so four remain.
    EXPECT_EQ(set.size(), 4u);
}

TEST(TreeChangeTests, StatesAreEqualAndHashedOverAllFourFields) {
    const State state{ids({1, 2, 3}), JoinedRows({row(200, right(0.5, pane(1), pane(2)), 1)}), selected(3),
                      {window(1, {3}, 3)}};
    // Each variant below changes a single field of the state. The set is given the state twice
    // along with the four variants, so it keeps five entries only if a difference in any one of
    // the fields makes two states unequal.
    auto withOrder = state;
    std::swap(withOrder.order[0], withOrder.order[1]);
    auto withRows = state;
    withRows.joined.trees[0].focus = id(2);
    auto withSelection = state;
    withSelection.selection.reset();
    auto withWindows = state;
    withWindows.windows.clear();
    std::unordered_set<State> set{state, state, withOrder, withRows, withSelection, withWindows};
    EXPECT_EQ(set.size(), 5u);
}

TEST(TreeChangeTests, MeasuresEachTreeOnceInTheRoomOfTheWindowShowingItsFirstSession) {
    struct Case { const char* name; State state; Sizes sizes; };
    // The row splits the 800 points of width into 400 and 400, and its height tells which room was
    // used: 600 in the main one, 500 in window 1. When windows 2 and 1 both show session 1, the
    // one that comes first in the list counts, not the lower number. A session in a window without
    // room is left out of the answer; it does not fall back to the main room.
    const Case cases[] = {
        {"alone and in a row in the main room",
         {ids({1, 2, 3}), JoinedRows({row(200, right(0.5, pane(2), pane(3)), 2)}), std::nullopt, {}},
         {{1, grew({800, 600})}, {2, grew({400, 600})}, {3, grew({400, 600})}}},
        {"a row in a window",
         {ids({1, 2, 3}), JoinedRows({row(200, right(0.5, pane(2), pane(3)), 2)}), std::nullopt, {window(1, {2, 3}, 2)}},
         {{1, grew({800, 600})}, {2, grew({400, 500})}, {3, grew({400, 500})}}},
        {"the first of two windows showing a session",
         {ids({1}), {}, std::nullopt, {window(2, {1}, 1), window(1, {1}, 1)}}, {{1, grew({300, 400})}}},
        {"a window without room is not measured", {ids({1, 2}), {}, std::nullopt, {window(7, {1}, 1)}},
         {{2, grew({800, 600})}}},
        // An unrepaired row measures its pane 4 though the order lacks it.
        {"a row's panes the order lacks", {ids({1}), JoinedRows({row(200, down(0.5, pane(1), pane(4)), 1)}), std::nullopt, {}},
         {{1, grew({800, 300})}, {4, grew({800, 300})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sizes got;
        // An empty "before" turns a plain size into a SizeChange, so that the table can be written
        // with the same Sizes map as the edits.
        for (const auto& [pane, size] : layout().sizes(c.state)) got.emplace(pane.bytes()[15], SizeChange{std::nullopt, size});
        EXPECT_EQ(got, c.sizes);
    }
}

TEST(TreeChangeTests, ListsNewAndResizedPanesAndRepairsTheCandidate) {
    const State before{ids({1, 2, 3}), JoinedRows({row(200, right(0.5, pane(1), pane(2)), 1)}), selected(1), {}};
    struct Case { const char* name; State candidate; State expected; Sizes sizes; std::vector<JoinedRows::Repair> repairs; };
    // In the repaired row, session 3 stands between 1 and 2, so the row is no run of its project
    // and is dissolved. Window 1 can then keep session 1 alone, at 800 x 500, and 2 goes to the
    // main room. Were the windows looked at first, 1 would still be joined with 2, which is
    // outside the window, and the window would be dropped. The mended fraction of 0 becomes 0.5
    // and equals the state before, so no size changes.
    const Case cases[] = {
        {"nothing changed", before, before, {}, {}},
        {"a new session and a closed one",
         {ids({1, 2, 4}), before.joined, selected(1), {}}, {ids({1, 2, 4}), before.joined, selected(1), {}},
         {{4, grew({800, 600})}}, {}},
        {"a session moved into a window without room, and one back from it",
         {ids({1, 2, 3}), before.joined, selected(1), {window(9, {3}, 3)}},
         {ids({1, 2, 3}), before.joined, selected(1), {window(9, {3}, 3)}}, {}, {}},
        {"a row repaired before the windows see it",
         {ids({1, 3, 2}), JoinedRows({row(200, right(1.5, pane(1), pane(2)), 1)}), selected(1), {window(1, {1}, 1)}},
         {ids({1, 3, 2}), {}, selected(1), {window(1, {1}, 1)}},
         {{1, changed({400, 600}, {800, 500})}, {2, changed({400, 600}, {800, 600})}},
         {{id(200), RepairReason::brokenRun}}},
        {"a fraction mended", {ids({1, 2, 3}), JoinedRows({row(200, right(0, pane(1), pane(2)), 1)}), selected(1), {}},
         before, {}, {{id(200), RepairReason::invalidFraction}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectChange(TreeChange(before, c.candidate, layout(), projectOf), before, c.expected, c.sizes, c.repairs);
    }
    // A session shown from a window without room comes back with no "before".
    const State hidden{ids({1, 2, 3}), before.joined, selected(1), {window(9, {3}, 3)}};
    expectChange(TreeChange(hidden, before, layout(), projectOf), hidden, before, {{3, grew({800, 600})}});
}

// Windows are taken in list order, and a session belongs to the first window that keeps it. A
// window is reduced to the line of its focus, without sessions that are claimed or no longer live,
// and disappears when nothing is left or when that line reaches outside it.
TEST(TreeChangeTests, RepairedWindowsKeepOnlyTheirFocusRowUnclaimedAndLive) {
    const JoinedRows rows({row(200, right(0.5, pane(2), pane(3)), 3), row(201, right(0.5, pane(5), pane(6)), 5)});
    const State state{ids({1, 2, 3, 4, 5, 6}), rows, std::nullopt, {}};
    struct Case { const char* name; std::vector<Window> windows; std::vector<Window> repaired; };
    // In the window of 3, 2 and 9, the focus 9 is not live, so it moves to 2, which comes before 3
    // in the order, although the row's own focus is 3. With session 4 claimed by window 1, window
    // 2 is left empty and goes, while window 3 keeps session 1. Window 1 showing only 5 goes too,
    // since its row partner 6 is not in it.
    const Case cases[] = {
        {"sound windows", {window(1, {2, 3}, 3), window(2, {4}, 4)}, {window(1, {2, 3}, 3), window(2, {4}, 4)}},
        {"a closed focus gives way to the first session of the order", {window(1, {3, 2, 9}, 9)}, {window(1, {2, 3}, 2)}},
        {"every session gone", {window(1, {9, 10}, 9), window(2, {4}, 4)}, {window(2, {4}, 4)}},
        {"two windows claiming one session", {window(1, {4}, 4), window(2, {4}, 4), window(3, {4, 1}, 1)},
         {window(1, {4}, 4), window(3, {1}, 1)}},
        {"later windows apart from a claimed row", {window(1, {2, 3}, 2), window(2, {3, 4}, 4), window(3, {2, 3}, 3)},
         {window(1, {2, 3}, 2), window(2, {4}, 4)}},
        {"a focus row joined with a session of the main window", {window(1, {5}, 5)}, {}},
        {"two sessions that are not joined", {window(1, {1, 4}, 4)}, {window(1, {4}, 4)}},
        {"a row and a stray session", {window(1, {1, 5, 6}, 6)}, {window(1, {5, 6}, 6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TreeChange::repairedWindows(c.windows, state), c.repaired);
    }
}

// Rows holding any of the cleared sessions are taken out, and the replacement goes to the index of
// the first of them, or to the end if there was none. Clearing 8 and 3 removes rows 203 and 201,
// so 210 lands at index 1: 200, 210, 202.
TEST(TreeChangeTests, ReplacingPutsTheReplacementWhereTheFirstTouchedRowStood) {
    const JoinedRows rows({row(200, right(0.5, pane(1), pane(2)), 1), row(201, right(0.5, pane(3), pane(4)), 3),
                           row(202, right(0.5, pane(5), pane(6)), 5), row(203, right(0.5, pane(7), pane(8)), 7)});
    const auto replacement = row(210, down(0.5, pane(4), pane(8)), 4);
    struct Case { const char* name; std::vector<Uuid> clear; std::optional<PaneTree> with; std::vector<std::uint8_t> trees; };
    // What goes is decided by the cleared sessions alone, not by the panes of the replacement.
    // Clearing just session 2 leaves rows 201 and 203 in place, though the replacement also holds
    // their sessions 4 and 8. A caller that wants each session in one row has to clear all the
    // sessions it puts into the replacement.
    const Case cases[] = {
        {"no row touched, a replacement", ids({9}), replacement, {200, 201, 202, 203, 210}},
        {"no row touched, none", ids({9}), std::nullopt, {200, 201, 202, 203}},
        {"the second and the fourth touched", ids({8, 3}), replacement, {200, 210, 202}},
        {"one row taken out", ids({5}), std::nullopt, {200, 201, 203}},
        {"the first touched", ids({2}), replacement, {210, 201, 202, 203}},
        {"the last touched", ids({7}), replacement, {200, 201, 202, 210}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> got;
        for (const auto& tree : TreeChange::replacing(rows, {c.clear.begin(), c.clear.end()}, c.with).trees) got.push_back(tree.id.bytes()[15]);
        EXPECT_EQ(got, c.trees);
    }
}

TEST(TreeChangeTests, LinePanesAreRowsInPaneOrderAtTheirFirstSession) {
    // Session 2 comes before 4 in the order, so the row's line stands at the place of 2, yet lists
    // its panes as 4, 2. Reaching 4 later adds no second line. Session 1 still forms a line
    // although a window shows it.
    const State state{ids({1, 2, 3, 4}), JoinedRows({row(200, right(0.5, pane(4), pane(2)), 4)}), std::nullopt,
                      {window(1, {1}, 1)}};
    EXPECT_EQ(TreeChange::linePanes(state), (std::vector<std::vector<Uuid>>{ids({1}), ids({4, 2}), ids({3})}));
    // A row's pane the order lacks is still in its line.
    const State lacking{ids({2}), state.joined, std::nullopt, {}};
    EXPECT_EQ(TreeChange::linePanes(lacking), (std::vector<std::vector<Uuid>>{ids({4, 2})}));
    // Lines are started by sessions of the order, so with an empty order even an existing row
    // yields none.
    EXPECT_TRUE(TreeChange::linePanes({{}, state.joined, std::nullopt, {}}).empty());
}

// Only the places held by sessions of the given project are rewritten, from first to last;
// everything else stays at its index. This is the way to reorder one project without moving the
// sessions of others.
TEST(TreeChangeTests, RefillingFillsTheProjectsPlacesInTurn) {
    struct Case { const char* name; std::vector<Uuid> order; std::vector<Uuid> fillers; std::vector<Uuid> refilled; };
    // In the rearrangement, sessions 1, 2 and 3 hold places 0, 2 and 4, which take 3, 1 and 2 in
    // turn. Places beyond the last filler keep their session, and surplus fillers are dropped.
    // Fillers 3, 1 for the three sessions 1, 2, 3 therefore leave 3 in the order twice: to keep it
    // free of duplicates, the fillers must be a permutation of the project's sessions.
    const Case cases[] = {
        {"a rearrangement", ids({1, 11, 2, 12, 3}), ids({3, 1, 2}), ids({3, 11, 1, 12, 2})},
        {"too few fillers", ids({1, 11, 2, 3}), ids({3, 1}), ids({3, 11, 1, 3})},
        {"too many fillers", ids({1, 11, 2, 3}), ids({3, 2, 1, 4}), ids({3, 11, 2, 1})},
        {"a session without a project stays", ids({1, 20, 2}), ids({2, 1}), ids({2, 20, 1})},
        {"no fillers", ids({1, 2}), {}, ids({1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TreeChange::refilling(c.order, projectA, c.fillers, projectOf), c.refilled);
    }
}

TEST(TreeChangeTests, OpeningSplitsThePaneAndPutsTheNewSessionAfterIt) {
    const JoinedRows rows({row(200, threeOfA(), 1)});
    const State main{ids({1, 2, 3, 4, 11}), rows, projectSelected, {}};
    // Row 1, 2, 3 fills window 1 and session 4 window 2, which leaves 11 as the only session in
    // the main room and as the selection.
    const State detached{ids({1, 2, 3, 4, 11}), rows, selected(11), {window(1, {1, 2, 3}, 1), window(2, {4}, 4)}};
    struct Case { const char* name; State before; std::uint8_t session; std::uint8_t pane; Direction direction; State expected; Sizes sizes; };
    // In the main room the new session becomes the selection. In a window it becomes the focus of
    // the window and of its row, and the selection stays on 11. Two splits are close to the limit
    // of 200 x 120: pane 2 at 400 x 300 splits right into exactly 200 each, which still counts as
    // fitting, and pane 3 at 400 x 250 splits down into 125 each.
    const Case cases[] = {
        {"beside a session shown alone", main, 5, 4, Direction::down,
         {ids({1, 2, 3, 4, 5, 11}), JoinedRows({rows.trees[0], row(0, down(0.5, pane(4), pane(5)), 5)}), selected(5), {}},
         {{4, changed({800, 600}, {800, 300})}, {5, grew({800, 300})}}},
        {"beside a pane of a row, which keeps its id and place", main, 5, 2, Direction::right,
         {ids({1, 2, 5, 3, 4, 11}), JoinedRows({row(200, right(0.5, pane(1), down(0.5, right(0.5, pane(2), pane(5)), pane(3))), 5)}),
          selected(5), {}},
         {{2, changed({400, 300}, {200, 300})}, {5, grew({200, 300})}}},
        {"beside the last of the order", main, 12, 11, Direction::right,
         {ids({1, 2, 3, 4, 11, 12}), JoinedRows({rows.trees[0], row(0, right(0.5, pane(11), pane(12)), 12)}), selected(12), {}},
         {{11, changed({800, 600}, {400, 600})}, {12, grew({400, 600})}}},
        {"beside a pane in a window", detached, 5, 3, Direction::down,
         {ids({1, 2, 3, 5, 4, 11}), JoinedRows({row(200, right(0.5, pane(1), down(0.5, pane(2), down(0.5, pane(3), pane(5)))), 5)}),
          selected(11), {window(1, {1, 2, 3, 5}, 5), window(2, {4}, 4)}},
         {{3, changed({400, 250}, {400, 125})}, {5, grew({400, 125})}}},
        {"down in a room too narrow to split right", detached, 5, 4, Direction::down,
         {ids({1, 2, 3, 4, 5, 11}), JoinedRows({rows.trees[0], row(0, down(0.5, pane(4), pane(5)), 5)}), selected(11),
          {window(1, {1, 2, 3}, 1), window(2, {4, 5}, 5)}},
         {{4, changed({300, 400}, {300, 200})}, {5, grew({300, 200})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto change = TreeChange::opening(id(c.session), id(c.pane), c.direction, c.before, layout(), projectOf);
        expectChange(change, c.before, c.expected, c.sizes);
    }
}

TEST(TreeChangeTests, OpeningRefusesWhatCannotBeSplit) {
    const State state{ids({1, 2, 3, 4, 20}), JoinedRows({row(200, threeOfA(), 1)}), std::nullopt,
                      {window(2, {4}, 4), window(7, {3}, 3)}};
    struct Case { const char* name; State state; std::uint8_t session; std::uint8_t pane; Direction direction; };
    // Sessions 20 and 21 both have an empty project, which does not count as the same one. Pane 4
    // stands in window 2, where 300 points split right would leave 150 each, less than the 200 a
    // pane needs; the table of accepted splits has the same pane splitting down.
    const Case cases[] = {
        {"a pane that is not live", state, 5, 6, Direction::right},
        {"a session already live", state, 4, 1, Direction::right},
        {"sessions of two projects", state, 11, 1, Direction::right},
        {"a pane without a project", state, 21, 20, Direction::right},
        {"a window without room", state, 5, 3, Direction::down},
        {"right in a room too narrow", state, 5, 4, Direction::right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TreeChange::opening(id(c.session), id(c.pane), c.direction, c.state, layout(), projectOf));
    }
    // Only the depth refuses a pane 64 steps deep; one step less deep, it splits. The room is
    // large enough for every pane of the chain.
    auto deep = [](int levels) {
        return State{chainPanes(levels, 1), JoinedRows({row(200, chain(levels, 1), 1)}), std::nullopt, {}};
    };
    // With a cell of 1 x 1, a pane needs no more than 20 x 6 points, so the minimum size does not
    // get in the way here.
    const TreeChange::Layout large{{0, 0, 1e5, 1e5}, {}, {1, 1}, {}, 0};
    EXPECT_FALSE(TreeChange::opening(id(5), id(1), Direction::down, deep(64), large, projectOf));
    auto opened = TreeChange::opening(id(5), id(1), Direction::down, deep(63), large, projectOf);
    ASSERT_TRUE(opened);
    // The new session sits one step below the pane it splits, so 63 levels become 64, the deepest
    // tree allowed. A bottom pane at 64 would end at 65.
    EXPECT_EQ(opened->state().joined.trees[0].root.depth(), 64);
    EXPECT_TRUE(opened->repairs().empty());
}

// The line is joined with the next line of its project, or with the previous one if it is the
// last. The upper line always becomes the left side, whichever of the two was asked for, so pane
// order still follows the session order, and the order needs no change.
TEST(TreeChangeTests, JoiningPutsALineBesideItsProjectsNextLine) {
    const PaneTree rowOf23 = row(200, down(0.5, pane(2), pane(3)), 3);
    const PaneTree rowOf56 = row(201, down(0.5, pane(5), pane(6)), 5);
    const JoinedRows rows({row(202, right(0.5, pane(12), pane(13)), 12), rowOf23, rowOf56});
    // Lines of A: (1), (2, 3), (4), (5, 6); the lines of B stand between them.
    const State state{ids({1, 11, 2, 3, 12, 13, 4, 5, 6}), rows, std::nullopt, {}};
    auto with = [&](std::optional<SidebarSelection> selection) {
        auto changed = state;
        changed.selection = selection;
        return changed;
    };
    struct Case { const char* name; State before; std::uint8_t session; JoinedRows rows; Sizes sizes; };
    const auto split = Size{400, 300};
    // The joined row keeps the id of the session's own row, else that of the other line, else it
    // gets a fresh one. Its focus is the selected session if that is in either line, otherwise the
    // focus of the session's own line. With two rows, 201 survives as the row of session 5 but
    // moves to the index of 200, the first row touched.
    const Case cases[] = {
        {"a session alone with the row below, keeping its own focus", state, 1,
         JoinedRows({rows.trees[0], row(200, right(0.5, pane(1), rowOf23.root), 1), rowOf56}),
         {{1, changed({800, 600}, {400, 600})}, {2, changed({800, 300}, split)}, {3, changed({800, 300}, split)}}},
        {"a row with the session alone below, keeping its id and place", state, 2,
         JoinedRows({rows.trees[0], row(200, right(0.5, rowOf23.root, pane(4)), 3), rowOf56}),
         {{2, changed({800, 300}, split)}, {3, changed({800, 300}, split)}, {4, changed({800, 600}, {400, 600})}}},
        {"the last line with the one above", state, 6,
         JoinedRows({rows.trees[0], rowOf23, row(201, right(0.5, pane(4), rowOf56.root), 5)}),
         {{4, changed({800, 600}, {400, 600})}, {5, changed({800, 300}, split)}, {6, changed({800, 300}, split)}}},
        {"two rows keep the id of the session's row; a selection elsewhere leaves its focus",
         {ids({1, 11, 2, 3, 12, 13, 5, 6}), rows, selected(13), {}}, 5,
         JoinedRows({rows.trees[0], row(201, right(0.5, rowOf23.root, rowOf56.root), 5)}),
         {{2, changed({800, 300}, split)}, {3, changed({800, 300}, split)}, {5, changed({800, 300}, split)},
          {6, changed({800, 300}, split)}}},
        {"a selected session of the other line takes the focus", with(selected(2)), 1,
         JoinedRows({rows.trees[0], row(200, right(0.5, pane(1), rowOf23.root), 2), rowOf56}),
         {{1, changed({800, 600}, {400, 600})}, {2, changed({800, 300}, split)}, {3, changed({800, 300}, split)}}},
        {"a selected project leaves the row's own focus", with(projectSelected), 3,
         JoinedRows({rows.trees[0], row(200, right(0.5, rowOf23.root, pane(4)), 3), rowOf56}),
         {{2, changed({800, 300}, split)}, {3, changed({800, 300}, split)}, {4, changed({800, 600}, {400, 600})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the state before and replacing just the rows also demands that order,
        // selection and windows come through unchanged.
        auto expected = c.before;
        expected.joined = c.rows;
        expectChange(TreeChange::joining(id(c.session), c.before, layout(), projectOf), c.before, expected, c.sizes);
    }
    // Two sessions alone make a fresh row after the others, from either of them.
    const State pair{ids({1, 11, 12, 13, 2}), JoinedRows({rows.trees[0]}), std::nullopt, {}};
    // From 1 the partner is the line below, from 2 the line above. Both give the same tree with 1
    // on the left, and only the focus differs.
    for (std::uint8_t from : {1, 2}) {
        SCOPED_TRACE(int(from));
        auto expected = pair;
        expected.joined.trees.push_back(row(0, right(0.5, pane(1), pane(2)), from));
        expectChange(TreeChange::joining(id(from), pair, layout(), projectOf), pair, expected,
                     {{1, changed({800, 600}, {400, 600})}, {2, changed({800, 600}, {400, 600})}});
    }
}

TEST(TreeChangeTests, JoiningRefusesLinesItCannotJoin) {
    const JoinedRows rows({row(200, down(0.5, pane(2), pane(3)), 3)});
    auto deep = [](int levels) {
        auto order = chainPanes(levels, 1);
        order.push_back(id(2));
        return State{order, JoinedRows({row(200, chain(levels, 1), 1)}), std::nullopt, {}};
    };
    struct Case { const char* name; State state; std::uint8_t session; };
    // Both lines must be in the main window, so either one standing in a window refuses the join.
    // In the last case session 2 would put one more branch above a chain of 64 and push its bottom
    // to 65.
    const Case cases[] = {
        {"a session without a project", {ids({1, 20, 2}), {}, std::nullopt, {}}, 20},
        {"a session in no line", {ids({1, 2}), {}, std::nullopt, {}}, 4},
        {"the project's only line", {ids({2, 3, 11}), rows, std::nullopt, {}}, 3},
        {"the other line in a window", {ids({1, 2, 3}), rows, std::nullopt, {window(1, {2, 3}, 3)}}, 1},
        {"its own line in a window", {ids({1, 2, 3}), rows, std::nullopt, {window(1, {1}, 1)}}, 1},
        {"a side at the depth bound", deep(64), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TreeChange::joining(id(c.session), c.state, layout(), projectOf));
    }
    // A lack of room does not refuse a join, unlike a split. The chain of 63 levels has 64 panes
    // and session 2 makes 65, while an 800 x 600 room holds at most 20 panes of 200 x 120.
    auto joined = TreeChange::joining(id(2), deep(63), layout(), projectOf);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->state().joined.trees[0].root, right(0.5, chain(63, 1), pane(2)));
    EXPECT_TRUE(joined->repairs().empty());
}

TEST(TreeChangeTests, ClosingTakesTheSessionOutOfOrderRowWindowAndSelection) {
    const PaneTree three = row(200, threeOfA(), 1);
    const PaneTree pairOf45 = row(201, right(0.5, pane(4), pane(5)), 5);
    const JoinedRows rows({three, pairOf45});
    const std::vector<Uuid> order = ids({1, 2, 3, 4, 5, 6, 11});
    struct Case { const char* name; State before; std::uint8_t session; State expected; Sizes sizes; };
    // When the focus is closed, it passes to the first pane of the sibling: closing 1 makes 2 the
    // focus. A row left with one pane is dissolved, and that pane takes the whole room, so 5 grows
    // from 400 to 800 wide. A selection on the closed session moves to the row's focus, or is
    // cleared if the session stood alone. A window survives while it has a pane left and takes
    // over the row's focus, even where its own focus was still live, as when 2 closes and 1 gives
    // way to 3.
    const Case cases[] = {
        {"a selected session alone", {order, rows, selected(6), {}}, 6, {ids({1, 2, 3, 4, 5, 11}), rows, std::nullopt, {}}, {}},
        {"an unselected session alone", {order, rows, projectSelected, {}}, 11,
         {ids({1, 2, 3, 4, 5, 6}), rows, projectSelected, {}}, {}},
        {"a pane of two, the survivor selected", {order, rows, selected(4), {}}, 4,
         {ids({1, 2, 3, 5, 6, 11}), JoinedRows({three}), selected(5), {}}, {{5, changed({400, 600}, {800, 600})}}},
        {"the focused first pane of three", {order, rows, selected(1), {}}, 1,
         {ids({2, 3, 4, 5, 6, 11}), JoinedRows({row(200, down(0.5, pane(2), pane(3)), 2), pairOf45}), selected(2), {}},
         {{2, changed({400, 300}, {800, 300})}, {3, changed({400, 300}, {800, 300})}}},
        {"an unfocused pane, its selection going to the focus", {order, rows, selected(3), {}}, 3,
         {ids({1, 2, 4, 5, 6, 11}), JoinedRows({row(200, right(0.5, pane(1), pane(2)), 1), pairOf45}), selected(1), {}},
         {{2, changed({400, 300}, {400, 600})}}},
        {"a pane of a row in a window", {order, rows, selected(6), {window(1, {1, 2, 3}, 1), window(2, {6}, 6)}}, 1,
         {ids({2, 3, 4, 5, 6, 11}), JoinedRows({row(200, down(0.5, pane(2), pane(3)), 2), pairOf45}), selected(6),
          {window(1, {2, 3}, 2), window(2, {6}, 6)}},
         {{2, changed({400, 250}, {800, 250})}, {3, changed({400, 250}, {800, 250})}}},
        {"a window's focus becomes the row's", {order, JoinedRows({row(200, threeOfA(), 3), pairOf45}), std::nullopt,
                                                 {window(1, {1, 2, 3}, 1)}}, 2,
         {ids({1, 3, 4, 5, 6, 11}), JoinedRows({row(200, right(0.5, pane(1), pane(3)), 3), pairOf45}), std::nullopt,
          {window(1, {1, 3}, 3)}},
         {{3, changed({400, 250}, {400, 500})}}},
        {"the survivor of a row in a window keeps the window", {order, rows, std::nullopt, {window(1, {4, 5}, 5)}}, 5,
         {ids({1, 2, 3, 4, 6, 11}), JoinedRows({three}), std::nullopt, {window(1, {4}, 4)}},
         {{4, changed({400, 500}, {800, 500})}}},
        {"a session alone in a window", {order, rows, std::nullopt, {window(2, {6}, 6), window(1, {11}, 11)}}, 6,
         {ids({1, 2, 3, 4, 5, 11}), rows, std::nullopt, {window(1, {11}, 11)}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The closed session itself is in none of the expected size maps, since it has no size
        // afterwards.
        expectChange(TreeChange::closing(id(c.session), c.before, layout(), projectOf), c.before, c.expected, c.sizes);
    }
    // Only the order decides whether there is anything to close.
    EXPECT_FALSE(TreeChange::closing(id(9), {order, JoinedRows({row(202, right(0.5, pane(6), pane(9)), 9)}), selected(9),
                                             {window(1, {9}, 9)}}, layout(), projectOf));
}

// Only the sessions of the project trade places. If 2 stayed between 1 and 3, the remaining row of
// 1 and 3 would no longer be a run, so the session has to move behind the row unless it already
// stands at one of its ends.
TEST(TreeChangeTests, SeparatingShowsTheSessionAloneNextToItsRow) {
    const PaneTree three = row(200, right(0.5, pane(1), right(0.5, pane(2), pane(3))), 2);
    // Sessions of B stand between those of A and keep their places.
    const std::vector<Uuid> order = ids({1, 11, 2, 3, 12, 4});
    struct Case { const char* name; State before; std::uint8_t session; State expected; Sizes sizes; };
    // Taking 2 out turns the project's sequence 1, 2, 3, 4 into 1, 3, 2, 4. Put back into places
    // 0, 2, 3 and 5, it gives 1, 11, 3, 2, 12, 4. A session leaving a row in a window goes to the
    // main room, hence 200 x 500 becoming 800 x 600. It is then not selected: a selection that was
    // on it passes to the focus of the remaining row, and any other stays.
    const Case cases[] = {
        {"the first of two", {ids({1, 2}), JoinedRows({row(200, right(0.5, pane(1), pane(2)), 2)}), projectSelected, {}}, 1,
         {ids({1, 2}), {}, selected(1), {}}, {{1, changed({400, 600}, {800, 600})}, {2, changed({400, 600}, {800, 600})}}},
        {"the second of two", {ids({1, 2}), JoinedRows({row(200, right(0.5, pane(1), pane(2)), 2)}), selected(1), {}}, 2,
         {ids({1, 2}), {}, selected(2), {}}, {{1, changed({400, 600}, {800, 600})}, {2, changed({400, 600}, {800, 600})}}},
        // 2 has the focus and is a first side: the focus goes to its sibling's first pane.
        {"a middle pane goes behind the row", {order, JoinedRows({three}), std::nullopt, {}}, 2,
         {ids({1, 11, 3, 2, 12, 4}), JoinedRows({row(200, right(0.5, pane(1), pane(3)), 3)}), selected(2), {}},
         {{2, changed({200, 600}, {800, 600})}, {3, changed({200, 600}, {400, 600})}}},
        {"the first pane stays in front", {order, JoinedRows({three}), std::nullopt, {}}, 1,
         {order, JoinedRows({row(200, right(0.5, pane(2), pane(3)), 2)}), selected(1), {}},
         {{1, changed({400, 600}, {800, 600})}, {2, changed({200, 600}, {400, 600})}, {3, changed({200, 600}, {400, 600})}}},
        {"a row in a window keeps the rest, the selection follows the focus",
         {order, JoinedRows({three}), selected(2), {window(1, {1, 2, 3}, 2)}}, 2,
         {ids({1, 11, 3, 2, 12, 4}), JoinedRows({row(200, right(0.5, pane(1), pane(3)), 3)}), selected(3),
          {window(1, {1, 3}, 3)}},
         {{2, changed({200, 500}, {800, 600})}, {3, changed({200, 500}, {400, 500})}}},
        {"a row in a window leaves another selection", {order, JoinedRows({three}), selected(4), {window(1, {1, 2, 3}, 2)}}, 1,
         {order, JoinedRows({row(200, right(0.5, pane(2), pane(3)), 2)}), selected(4), {window(1, {2, 3}, 2)}},
         {{1, changed({400, 500}, {800, 600})}, {2, changed({200, 500}, {400, 500})}, {3, changed({200, 500}, {400, 500})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectChange(TreeChange::separating(id(c.session), c.before, layout(), projectOf), c.before, c.expected, c.sizes);
    }
    // Sessions 20 and 21 are joined here although they have no project, to show that being in a
    // row is not enough to be separated.
    const JoinedRows foreign({row(201, right(0.5, pane(20), pane(21)), 20)});
    EXPECT_FALSE(TreeChange::separating(id(4), {order, JoinedRows({three}), std::nullopt, {}}, layout(), projectOf));
    EXPECT_FALSE(TreeChange::separating(id(20), {ids({20, 21}), foreign, std::nullopt, {}}, layout(), projectOf));
    // The neighbour it would stand by is not in the order.
    EXPECT_FALSE(TreeChange::separating(id(2), {ids({1, 2}), JoinedRows({three}), std::nullopt, {}}, layout(), projectOf));
}

// The dragged line is moved to stand directly before the target's line within its project, and
// then becomes the left side of the joined row. Unlike joining, this can change the order, while
// other projects' sessions keep their places.
TEST(TreeChangeTests, DroppingJoinsTheDraggedLineLeftOfTheTarget) {
    const PaneTree rowOf12 = row(200, down(0.5, pane(1), pane(2)), 2);
    const PaneTree rowOf45 = row(201, down(0.5, pane(4), pane(5)), 4);
    const PaneTree rowOfB = row(202, right(0.5, pane(12), pane(13)), 12);
    const JoinedRows rows({rowOfB, rowOf12, rowOf45});
    const std::vector<Uuid> order = ids({1, 2, 11, 3, 4, 5, 12, 13, 6});
    auto at = [&](std::optional<SidebarSelection> selection) { return State{order, rows, selection, {}}; };
    const auto half = Size{400, 600};
    const auto quarter = Size{400, 300};
    struct Case { const char* name; State before; std::uint8_t session; std::uint8_t onto; std::optional<Uuid> visible; State expected; Sizes sizes; };
    // Dragging 1 and 2 onto 6 turns A's sequence into 3, 4, 5, 1, 2, 6, which is dealt out to A's
    // places 0, 1, 3, 4, 5 and 8. The dragged row's id wins over the target's. The focus is a
    // selected session of either line. With a project selected, it is the visible pane if that is
    // in one of the lines; 20 is not, so 2 keeps it. With session 6 selected elsewhere, the
    // visible pane 5 is ignored.
    const Case cases[] = {
        {"two sessions alone, the project's other session after them",
         {ids({3, 6, 11, 9}), {}, std::nullopt, {}}, 9, 3, std::nullopt,
         {ids({9, 3, 11, 6}), JoinedRows({row(0, right(0.5, pane(9), pane(3)), 9)}), std::nullopt, {}},
         {{9, changed({800, 600}, half)}, {3, changed({800, 600}, half)}}},
        {"a row onto a session alone keeps the row's id", at(projectSelected), 1, 6, id(20),
         {ids({3, 4, 11, 5, 1, 2, 12, 13, 6}), JoinedRows({rowOfB, row(200, right(0.5, rowOf12.root, pane(6)), 2), rowOf45}),
          projectSelected, {}},
         {{1, changed({800, 300}, quarter)}, {2, changed({800, 300}, quarter)}, {6, changed({800, 600}, half)}}},
        {"a session alone onto a row takes the row's id", at(selected(12)), 3, 5, std::nullopt,
         {ids({1, 2, 11, 3, 4, 5, 12, 13, 6}), JoinedRows({rowOfB, rowOf12, row(201, right(0.5, pane(3), rowOf45.root), 3)}),
          selected(12), {}},
         {{3, changed({800, 600}, half)}, {4, changed({800, 300}, quarter)}, {5, changed({800, 300}, quarter)}}},
        {"the visible pane takes the focus when a project is selected", at(projectSelected), 3, 4, id(5),
         {order, JoinedRows({rowOfB, rowOf12, row(201, right(0.5, pane(3), rowOf45.root), 5)}), projectSelected, {}},
         {{3, changed({800, 600}, half)}, {4, changed({800, 300}, quarter)}, {5, changed({800, 300}, quarter)}}},
        {"a selected session of either line takes the focus", at(selected(4)), 1, 4, id(2),
         {ids({3, 1, 11, 2, 4, 5, 12, 13, 6}), JoinedRows({rowOfB, row(200, right(0.5, rowOf12.root, rowOf45.root), 4)}),
          selected(4), {}},
         {{1, changed({800, 300}, quarter)}, {2, changed({800, 300}, quarter)}, {4, changed({800, 300}, quarter)},
          {5, changed({800, 300}, quarter)}}},
        {"a selected session elsewhere leaves the dragged row's focus", at(selected(6)), 1, 4, id(5),
         {ids({3, 1, 11, 2, 4, 5, 12, 13, 6}), JoinedRows({rowOfB, row(200, right(0.5, rowOf12.root, rowOf45.root), 2)}),
          selected(6), {}},
         {{1, changed({800, 300}, quarter)}, {2, changed({800, 300}, quarter)}, {4, changed({800, 300}, quarter)},
          {5, changed({800, 300}, quarter)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectChange(TreeChange::dropping(id(c.session), id(c.onto), c.before, layout(), c.visible, projectOf), c.before,
                     c.expected, c.sizes);
    }
    // With a session of another project between them, that session keeps its place.
    auto between = TreeChange::dropping(id(9), id(3), {ids({3, 11, 9}), {}, std::nullopt, {}}, layout(), std::nullopt, projectOf);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->state().order, ids({9, 11, 3}));
}

TEST(TreeChangeTests, DroppingRefusesLinesItCannotJoin) {
    const JoinedRows rows({row(200, down(0.5, pane(1), pane(2)), 2)});
    const State state{ids({1, 2, 3, 11, 20}), rows, std::nullopt, {window(1, {3}, 3)}};
    auto deep = [](int levels) {
        auto order = chainPanes(levels, 1);
        order.push_back(id(2));
        return State{order, JoinedRows({row(200, chain(levels, 1), 1)}), std::nullopt, {}};
    };
    struct Case { const char* name; State state; std::uint8_t session; std::uint8_t onto; };
    // Dropping needs two different lines of the same project, both in the main window. Session 3
    // is alone in window 1, so it can be neither target nor source, and 1 and 2 already share a
    // line.
    const Case cases[] = {
        {"onto itself", state, 1, 1},
        {"onto another pane of its row", state, 1, 2},
        {"onto another project", state, 1, 11},
        {"without a project", state, 20, 1},
        {"onto a session without a project", state, 1, 20},
        {"a session in no line", state, 4, 1},
        {"onto a line in a window", state, 1, 3},
        {"from a line in a window", state, 3, 2},
        {"a side at the depth bound", deep(64), 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TreeChange::dropping(id(c.session), id(c.onto), c.state, layout(), std::nullopt, projectOf));
    }
    auto dropped = TreeChange::dropping(id(2), id(1), deep(63), layout(), std::nullopt, projectOf);
    ASSERT_TRUE(dropped);
    // The dragged session is on the left and the chain on the right, the reverse of joining the
    // same state. As a session alone has no row id to keep, the target's 200 survives.
    EXPECT_EQ(dropped->state().joined.trees[0].root, right(0.5, pane(2), chain(63, 1)));
    EXPECT_EQ(dropped->state().joined.trees[0].id, id(200));
}

namespace {

// Valid snapshots of a few sessions of A, B and no project, in shuffled order, with rows over
// runs of a project's sessions, random selections and windows showing whole lines.
class RandomStates {
public:
    // The fixed seed makes a failing round repeatable in the same build. The standard leaves the
    // algorithms of the distributions and of shuffle open, so another standard library may produce
    // other states from it.
    explicit RandomStates(unsigned seed) : random_(seed) {}

    State next() {
        State state;
        // The three ranges are 1 to 9 for project A, 11 to 19 for B and 20 to 28 without a
        // project. Each session is live with a chance of one half.
        for (std::uint8_t first : {1, 11, 20}) {
            for (std::uint8_t number = first; number < first + 9; ++number) {
                if (chance(0.5)) state.order.push_back(id(number));
            }
        }
        // The order must be shuffled before the rows are added, because addRows cuts its runs out
        // of the final order. Shuffling afterwards would break those runs.
        std::shuffle(state.order.begin(), state.order.end(), random_);
        addRows(state, projectA);
        addRows(state, projectB);
        // Shuffled only after both projects have their rows, since the ids are numbered by the
        // count of rows so far. The position of a row in the list need not follow the order of its
        // sessions.
        std::shuffle(state.joined.trees.begin(), state.joined.trees.end(), random_);
        state.selection = chosenSelection(state);
        std::uint64_t window = 1;
        // Lines do not overlap, so no session gets into two windows and each window shows a whole
        // line, as a sound state requires. The focus is picked freely and may differ from the
        // row's. Numbers 1 and 2 have a room in the layout, and from 3 on the windows have none,
        // so both kinds occur.
        for (const auto& line : TreeChange::linePanes(state)) {
            if (chance(0.2)) state.windows.push_back({window++, {line.begin(), line.end()}, pick(line)});
        }
        return state;
    }

    bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

    // The list must not be empty, as the upper bound size() - 1 would wrap around; anySession
    // tests for an empty order first.
    Uuid pick(const std::vector<Uuid>& among) {
        return among[std::uniform_int_distribution<std::size_t>(0, among.size() - 1)(random_)];
    }

    // A session of the state, or now and then one that is not live.
    Uuid anySession(const State& state) {
        // The range includes 10 and 29, which are never live in these states, but it may also hit
        // a live session.
        if (state.order.empty() || chance(0.1)) return id(static_cast<std::uint8_t>(number(1, 29)));
        return pick(state.order);
    }

    int number(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(random_); }

private:
    // Cuts the project's sessions, in their order, into consecutive runs of one to four. Sessions
    // of other projects in between do not break a run. Five sessions with draws of 3 and 4 give
    // rows of 3 and 2, the second draw being capped by what is left. A run of one stays without a
    // row.
    void addRows(State& state, const Uuid& project) {
        std::vector<Uuid> sessions;
        for (const auto& session : state.order) {
            if (projectOf(session) == project) sessions.push_back(session);
        }
        for (std::size_t start = 0; start < sessions.size();) {
            auto length = std::min<std::size_t>(static_cast<std::size_t>(number(1, 4)), sessions.size() - start);
            if (length >= 2) {
                std::vector<Uuid> panes(sessions.begin() + static_cast<std::ptrdiff_t>(start),
                                        sessions.begin() + static_cast<std::ptrdiff_t>(start + length));
                // Unique because rows are only appended while these ids are given out.
                auto treeId = id(static_cast<std::uint8_t>(200 + state.joined.trees.size()));
                state.joined.trees.emplace_back(treeId, shape(panes, 0, panes.size()), pick(panes));
            }
            start += length;
        }
    }

    // Builds a random tree over the panes from "from" up to but not including "to", which must
    // hold at least one. The cut lies between from + 1 and to - 1, so neither side is empty and
    // the recursion ends at single panes. For 0 to 4 it is 1, 2 or 3. Pane order equals list
    // order, and fractions from 0.1 to 0.9 give repair nothing to mend.
    PaneTree::Node shape(const std::vector<Uuid>& panes, std::size_t from, std::size_t to) {
        if (to - from == 1) return PaneTree::Node::pane(panes[from]);
        auto middle = static_cast<std::size_t>(number(static_cast<int>(from) + 1, static_cast<int>(to) - 1));
        auto direction = chance(0.5) ? Direction::right : Direction::down;
        return PaneTree::Node::branch(direction, number(1, 9) / 10.0, shape(panes, from, middle), shape(panes, middle, to));
    }

    // The selection may name a session that is not live or a project without sessions, so the
    // edits also meet such selections.
    std::optional<SidebarSelection> chosenSelection(const State& state) {
        switch (number(0, 2)) {
        case 0: return std::nullopt;
        case 1: return SidebarSelection::project(chance(0.5) ? projectA : projectB);
        default: return SidebarSelection::session(anySession(state));
        }
    }

    std::mt19937 random_;
};

// Sets expectedOrder to the sessions that must be live after the edit. The caller sorts before
// comparing, so the positions in it carry no meaning: joining, separating and dropping may
// rearrange sessions but must not add or lose any.
std::optional<TreeChange> randomEdit(RandomStates& random, const State& state, std::vector<Uuid>& expectedOrder) {
    auto session = random.anySession(state);
    expectedOrder = state.order;
    switch (random.number(0, 4)) {
    case 0: {
        // A new session of the pane's project, now and then of another or one already live.
        auto fresh = id(static_cast<std::uint8_t>(random.number(1, 29)));
        auto direction = random.chance(0.5) ? Direction::right : Direction::down;
        auto change = TreeChange::opening(fresh, session, direction, state, layout(), projectOf);
        if (change) expectedOrder.push_back(fresh);
        return change;
    }
    case 1: return TreeChange::joining(session, state, layout(), projectOf);
    case 2: {
        auto change = TreeChange::closing(session, state, layout(), projectOf);
        // Erased even if the edit was refused, which does no harm because the caller skips the
        // comparison when there is no change.
        std::erase(expectedOrder, session);
        return change;
    }
    case 3: return TreeChange::separating(session, state, layout(), projectOf);
    default: {
        auto visible = random.chance(0.5) ? std::optional(random.anySession(state)) : std::nullopt;
        return TreeChange::dropping(session, random.anySession(state), state, layout(), visible, projectOf);
    }
    }
}

// Checks a state without knowing which edit made it. Repairing its rows once more must change
// nothing, which covers runs, fractions and the other rules of joined rows.
void expectSound(const TreeChange& change) {
    const auto& state = change.state();
    auto again = state.joined.repaired(state.order, projectOf);
    EXPECT_EQ(again.rows, state.joined);
    EXPECT_TRUE(again.repairs.empty());
    // A sound snapshot needs no repair after any edit.
    EXPECT_TRUE(change.repairs().empty());
    std::unordered_set<Uuid> shown;
    for (const auto& window : state.windows) {
        EXPECT_TRUE(window.panes.contains(window.focus));
        auto row = state.joined.tree(window.focus);
        auto panes = row ? row->panes() : std::vector<Uuid>{window.focus};
        // A window must show exactly the line of its focus: the whole row if there is one,
        // otherwise the focus alone.
        EXPECT_EQ(window.panes, (std::unordered_set<Uuid>(panes.begin(), panes.end())));
        for (const auto& pane : window.panes) {
            // The set is shared by all windows of the state, so an insertion that fails means that
            // two of them show the same session.
            EXPECT_TRUE(shown.insert(pane).second);
            EXPECT_NE(std::find(state.order.begin(), state.order.end(), pane), state.order.end());
        }
    }
}

} // namespace

TEST(TreeChangeTests, EveryEditOfASoundSnapshotAnswersASoundState) {
    RandomStates random(20261227);
    int answered = 0;
    for (int round = 0; round < 3000; ++round) {
        const auto state = random.next();
        // Tests the generator rather than the edit. Without it, a flawed snapshot would surface
        // later as a repair blamed on the edit.
        ASSERT_TRUE(state.joined.repaired(state.order, projectOf).repairs.empty());
        const auto copy = state;
        std::vector<Uuid> expectedOrder;
        auto change = randomEdit(random, state, expectedOrder);
        // Put on record before the checks of this round, so that every failure from here on prints
        // the snapshot that led to it.
        SCOPED_TRACE(::testing::PrintToString(state));
        EXPECT_EQ(state, copy);
        if (!change) continue;
        ++answered;
        expectSound(*change);
        auto order = change->state().order;
        EXPECT_EQ(std::unordered_set<Uuid>(order.begin(), order.end()).size(), order.size());
        // Sorting both lists reduces the comparison to which sessions are live, as the exact order
        // after each edit is covered by the tables above.
        std::sort(order.begin(), order.end());
        std::sort(expectedOrder.begin(), expectedOrder.end());
        EXPECT_EQ(order, expectedOrder);
        // Stops at the first failing round, so the log shows one snapshot instead of thousands.
        if (::testing::Test::HasFailure()) break;
    }
    // The edits must mostly be made, or the property says little.
    EXPECT_GT(answered, 1000);
}
