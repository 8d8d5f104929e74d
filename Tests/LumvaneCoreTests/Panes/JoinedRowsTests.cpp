/*
 * Exercises JoinedRows, an ordered list of pane trees: finding and focusing a session, equality
 * and hashing, and the repair of trees that no longer fit the live sessions. A repair takes the
 * session order and a session-to-project lookup, and returns the mended rows together with a list
 * of the fixes made, so the tests compare both. Most repair situations stand in one table of
 * cases; NaN fractions and the depth bound have tests of their own. The helpers build trees from
 * small numbers and print failures readably.
 */
#include "LumvaneCore/Panes/JoinedRows.h"

#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Repair = JoinedRows::Repair;
using Reason = JoinedRows::Repair::Reason;

namespace {

// Sessions 1 to 6 belong to project X, 7 and 8 to project Y; session 9 is live without a
// project; 10 and 11 have ended. Ids 100 and up are the panes of deep chains, all in X.
const Uuid projectX = id(50);
const Uuid projectY = id(51);

// Reads the number back from the last byte of the id, so it relies on id() storing it there.
// Sessions 9, 10 and 11 get no project, which the repair treats as a missing pane even when, as
// with 9, the session is in the order.
std::optional<Uuid> projectOf(const Uuid& session) {
    int number = session.bytes()[15];
    if ((number >= 1 && number <= 6) || number >= 100) return projectX;
    if (number == 7 || number == 8) return projectY;
    return std::nullopt;
}

// Without the Y sessions 7 and 8, the X sessions read 1, 2, 3, 4, 5, 6. Panes 1 and 2 therefore
// form a run although 7 stands between them here. Sessions 10 and 11 are absent, as ended ones
// are.
const std::vector<Uuid> usualOrder = ids({1, 7, 2, 3, 8, 4, 5, 6, 9});

// A tree whose focus is taken as given, even when it is none of the panes.
PaneTree row(std::uint8_t tree, PaneTree::Node root, std::uint8_t focus) {
    PaneTree made(id(tree), std::move(root), id(focus));
    // Assigned again after construction, so the tree holds this id whatever the constructor made
    // of it. The cases with a focus on no pane depend on that.
    made.focus = id(focus);
    return made;
}

// Shorthand for one expected entry; a tree with several fixes needs one entry for each, in the
// order they are reported.
Repair fix(std::uint8_t tree, Reason reason) {
    return {id(tree), reason};
}

const char* name(Reason reason) {
    // The enumerator's value is the index, so the words must stand in the order in which Reason
    // declares its values, and a new reason needs a word here too.
    static const char* names[] = {"missingPane",  "duplicatePane", "foreignProject", "invalidFraction", "invalidFocus",
                                  "brokenRun",    "plainSurvivor", "depthBound",     "duplicateTree"};
    return names[static_cast<int>(reason)];
}

} // namespace

namespace lumvane {
// GoogleTest finds PrintTo through the namespace of the argument's type, so these overloads must
// stand in lumvane and not in the unnamed namespace above.
inline void PrintTo(const JoinedRows& rows, std::ostream* out) {
    for (const auto& tree : rows.trees) {
        *out << "\n  ";
        PrintTo(tree.id, out);
        *out << ": ";
        PrintTo(tree, out);
    }
}
// Shows the tree id and the reason in words where GoogleTest would otherwise fall back on a dump
// of bytes.
inline void PrintTo(const JoinedRows::Repair& repair, std::ostream* out) {
    PrintTo(repair.tree, out);
    *out << " " << name(repair.reason);
}
} // namespace lumvane

TEST(JoinedRowsTests, LooksUpAndFocusesTheFirstTreeHoldingASession) {
    JoinedRows empty;
    EXPECT_EQ(empty.tree(id(1)), std::nullopt);
    EXPECT_FALSE(empty.focus(id(1)));
    EXPECT_EQ(empty, JoinedRows());

    // Before repair two trees may share a session: the earlier one answers.
    const JoinedRows shared({row(201, right(0.5, pane(1), pane(2)), 1), row(202, right(0.5, pane(2), pane(3)), 3)});
    EXPECT_EQ(shared.tree(id(2)), shared.trees[0]);
    EXPECT_EQ(shared.tree(id(3)), shared.trees[1]);
    EXPECT_EQ(shared.tree(id(9)), std::nullopt);

    auto focused = shared;
    EXPECT_TRUE(focused.focus(id(2)));
    EXPECT_EQ(focused.trees[0].focus, id(2));
    // Tree 202 holds session 2 as well but keeps its focus on 3: only the first tree found is
    // changed.
    EXPECT_EQ(focused.trees[1], shared.trees[1]);
    EXPECT_FALSE(focused.focus(id(2))); // already the focus
    auto stranger = shared;
    // An unknown session returns false just as an unchanged focus does, so the result tells
    // whether something changed and not whether the session exists.
    EXPECT_FALSE(stranger.focus(id(9)));
    EXPECT_EQ(stranger, shared);
}

TEST(JoinedRowsTests, EqualityWeighsOrderIdsAndShape) {
    const auto a = row(201, right(0.5, pane(1), pane(2)), 1);
    const auto b = row(202, right(0.5, pane(3), pane(4)), 3);
    EXPECT_EQ(JoinedRows({a, b}), JoinedRows({a, b}));
    EXPECT_NE(JoinedRows({a, b}), JoinedRows({b, a}));
    // The panes, fraction and focus agree here; the tree id alone makes the difference.
    EXPECT_NE(JoinedRows({a}), JoinedRows({row(203, right(0.5, pane(1), pane(2)), 1)}));
    EXPECT_NE(JoinedRows({a}), JoinedRows({row(201, right(0.6, pane(1), pane(2)), 1)}));
    // The first and third values are equal and must hash alike to fall together, which leaves two
    // entries of the three. The reversed list stays separate because order counts.
    std::unordered_set<JoinedRows> set{JoinedRows({a, b}), JoinedRows({b, a}), JoinedRows({a, b})};
    EXPECT_EQ(set.size(), 2u);
}

TEST(JoinedRowsTests, RepairMendsOrDropsEachTreeAndReportsEveryFixInOrder) {
    // One repair: the session order and trees that go in, then the rows and fixes that must come
    // out. A tree left with one pane or none is dropped as a plainSurvivor, and one whose panes
    // are not neighbours in order within their project as a brokenRun.
    struct Case {
        const char* name;
        std::vector<Uuid> order;
        std::vector<PaneTree> input;
        std::vector<PaneTree> rows;
        // Compared in order and with repeats, since each removed pane and each reset fraction is
        // reported separately.
        std::vector<Repair> repairs;
    };
    // Sessions 1 and 2 are neighbours in usualOrder, so this tree survives there untouched; the
    // cases that break it pass another order.
    const auto ab = right(0.5, pane(1), pane(2));
    // In the case with every kind of fix, missing 10, the second 1 and foreign 7 go first, in that
    // order. Their branches collapse, taking the fractions 1.5 and 0.3 along unreported; only the
    // surviving 0 and -0.2 are reset to 0.5. Last, the focus moves from 10 to 1. A focus lost with
    // a second side goes instead to the last pane of the side before it, as from 10 to 2 in the
    // case that hands it back.
    const Case cases[] = {
        {"nothing to repair", usualOrder, {}, {}, {}},
        {"a run with another project between is kept unchanged", usualOrder, {row(201, ab, 1)}, {row(201, ab, 1)}, {}},
        {"a session of the same project between breaks the run", ids({1, 3, 2}), {row(201, ab, 1)}, {}, {fix(201, Reason::brokenRun)}},
        {"the run in the other order", ids({2, 1}), {row(201, ab, 1)}, {}, {fix(201, Reason::brokenRun)}},
        {"a pane whose session ended", ids({1}), {row(201, ab, 1)}, {},
         {fix(201, Reason::missingPane), fix(201, Reason::plainSurvivor)}},
        {"ended sessions only", usualOrder, {row(201, right(0.5, pane(10), pane(11)), 10)}, {},
         {fix(201, Reason::missingPane), fix(201, Reason::missingPane), fix(201, Reason::plainSurvivor)}},
        {"a live session without a project", usualOrder, {row(201, right(0.5, pane(9), pane(1)), 1)}, {},
         {fix(201, Reason::missingPane), fix(201, Reason::plainSurvivor)}},
        {"one pane of each project", usualOrder, {row(201, right(0.5, pane(1), pane(7)), 1)}, {},
         {fix(201, Reason::foreignProject), fix(201, Reason::plainSurvivor)}},
        {"the majority project keeps its run", usualOrder,
         {row(201, right(0.5, pane(7), down(0.3, pane(1), pane(2))), 1)}, {row(201, down(0.3, pane(1), pane(2)), 1)},
         {fix(201, Reason::foreignProject)}},
        {"a tie goes to the project first in pane order", usualOrder,
         {row(201, right(0.5, right(0.5, pane(7), pane(1)), right(0.5, pane(8), pane(2))), 8)},
         {row(201, right(0.5, pane(7), pane(8)), 8)},
         {fix(201, Reason::foreignProject), fix(201, Reason::foreignProject)}},
        {"a session twice in one tree", usualOrder, {row(201, right(0.5, pane(1), right(0.5, pane(2), pane(1))), 2)},
         {row(201, right(0.5, pane(1), pane(2)), 2)}, {fix(201, Reason::duplicatePane)}},
        {"a session kept by an earlier tree", usualOrder,
         {row(201, ab, 1), row(202, right(0.5, pane(2), right(0.5, pane(3), pane(4))), 3)},
         {row(201, ab, 1), row(202, right(0.5, pane(3), pane(4)), 3)}, {fix(202, Reason::duplicatePane)}},
        {"a session of a dropped earlier tree stays free", ids({1, 3, 2, 4}),
         {row(201, ab, 1), row(202, right(0.5, pane(2), pane(4)), 4)},
         {row(202, right(0.5, pane(2), pane(4)), 4)}, {fix(201, Reason::brokenRun)}},
        {"a session a kept earlier tree lost stays free", usualOrder,
         {row(201, down(0.5, right(0.5, pane(7), pane(8)), pane(3)), 7), row(202, right(0.5, pane(3), pane(4)), 3)},
         {row(201, right(0.5, pane(7), pane(8)), 7), row(202, right(0.5, pane(3), pane(4)), 3)},
         {fix(201, Reason::foreignProject)}},
        {"fractions outside (0, 1) become 0.5 in pre-order", usualOrder,
         {row(201, right(0, down(1, pane(1), pane(2)), down(-0.2, pane(3), right(1.5, pane(4), down(0.7, pane(5), pane(6))))), 1)},
         {row(201, right(0.5, down(0.5, pane(1), pane(2)), down(0.5, pane(3), right(0.5, pane(4), down(0.7, pane(5), pane(6))))), 1)},
         {fix(201, Reason::invalidFraction), fix(201, Reason::invalidFraction), fix(201, Reason::invalidFraction),
          fix(201, Reason::invalidFraction)}},
        {"infinite fractions", usualOrder,
         {row(201, right(std::numeric_limits<double>::infinity(), pane(1), down(-std::numeric_limits<double>::infinity(), pane(2), pane(3))), 1)},
         {row(201, right(0.5, pane(1), down(0.5, pane(2), pane(3))), 1)},
         {fix(201, Reason::invalidFraction), fix(201, Reason::invalidFraction)}},
        {"a repeated tree id, even of a dropped tree", usualOrder,
         {row(201, right(0.5, pane(10), pane(11)), 10), row(201, ab, 1), row(202, ab, 2)},
         {row(202, ab, 2)},
         {fix(201, Reason::missingPane), fix(201, Reason::missingPane), fix(201, Reason::plainSurvivor),
          fix(201, Reason::duplicateTree)}},
        {"a focused first side that goes hands the focus on", usualOrder,
         {row(201, right(0.5, pane(10), right(0.4, pane(1), pane(2))), 10)}, {row(201, right(0.4, pane(1), pane(2)), 1)},
         {fix(201, Reason::missingPane), fix(201, Reason::invalidFocus)}},
        {"a focused second side that goes hands the focus back", usualOrder,
         {row(201, right(0.5, right(0.4, pane(1), pane(2)), pane(10)), 10)}, {row(201, right(0.4, pane(1), pane(2)), 2)},
         {fix(201, Reason::missingPane), fix(201, Reason::invalidFocus)}},
        {"a focus on no pane moves to the first", usualOrder, {row(201, ab, 9)}, {row(201, ab, 1)},
         {fix(201, Reason::invalidFocus)}},
        {"a lost side leaves its sibling, whose own fractions are still checked", usualOrder,
         {row(201, right(0.3, pane(7), down(0, pane(1), pane(2))), 2)}, {row(201, down(0.5, pane(1), pane(2)), 2)},
         {fix(201, Reason::foreignProject), fix(201, Reason::invalidFraction)}},
        {"every kind of fix on one kept tree, in the fixed order", usualOrder,
         {row(201, right(0, right(0.5, pane(10), pane(1)), down(1.5, right(0.3, pane(1), pane(7)), down(-0.2, pane(2), pane(3)))), 10)},
         {row(201, right(0.5, pane(1), down(0.5, pane(2), pane(3))), 1)},
         {fix(201, Reason::missingPane), fix(201, Reason::duplicatePane), fix(201, Reason::foreignProject),
          fix(201, Reason::invalidFraction), fix(201, Reason::invalidFraction), fix(201, Reason::invalidFocus)}},
        {"trees are repaired in list order, kept ones in their order", usualOrder,
         {row(203, right(0.5, pane(4), pane(5)), 5), row(201, right(0.5, pane(7), pane(1)), 7), row(202, ab, 2)},
         {row(203, right(0.5, pane(4), pane(5)), 5), row(202, ab, 2)},
         {fix(201, Reason::foreignProject), fix(201, Reason::plainSurvivor)}},
    };
    // Across trees, a session is claimed only by an earlier tree that is kept and still holds it,
    // whereas a tree id counts as used even when its tree was dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JoinedRows input(c.input);
        // When projects mix, the one with more panes wins. Panes 7, 1, 8, 2 tie at two each, so
        // project Y wins because 7 comes first, and 1 and 2 are removed.
        auto repaired = input.repaired(c.order, projectOf);
        EXPECT_EQ(repaired.rows, JoinedRows(c.rows));
        EXPECT_EQ(repaired.repairs, c.repairs);
        EXPECT_EQ(input, JoinedRows(c.input)); // the input is left as it was
    }
}

// NaN fails every ordered comparison, so a check for values at or below 0 or at or above 1 would
// let it pass. It must be reset to 0.5 like other unusable fractions.
TEST(JoinedRowsTests, RepairResetsANaNFraction) {
    const JoinedRows input({row(201, right(std::numeric_limits<double>::quiet_NaN(), pane(1), pane(2)), 1)});
    auto repaired = input.repaired(usualOrder, projectOf);
    EXPECT_EQ(repaired.rows, JoinedRows({row(201, right(0.5, pane(1), pane(2)), 1)}));
    EXPECT_EQ(repaired.repairs, std::vector<Repair>{fix(201, Reason::invalidFraction)});
}

TEST(JoinedRowsTests, RepairBoundsTheDepthBeforeLookingAtAnyPane) {
    // Chains of X panes 100, 101, ... above pane 1: a session order holding exactly the chain's
    // panes in pane order makes every chain a run.
    auto orderOf = [](const PaneTree::Node& root) { return root.panes(); };
    auto deepest = chain(64, 1);
    // The bound is inclusive: 64 levels are kept without a fix, and 65 are refused.
    ASSERT_EQ(deepest.depth(), 64);
    const JoinedRows atBound({row(201, deepest, 1)});
    auto kept = atBound.repaired(orderOf(deepest), projectOf);
    EXPECT_EQ(kept.rows, atBound);
    EXPECT_TRUE(kept.repairs.empty());

    // One level more, with ended sessions that would otherwise be reported: only the bound is.
    auto tooDeep = right(0.5, pane(10), chain(64, 11));
    const JoinedRows beyond({row(201, tooDeep, 10)});
    // The order includes 10 and 11, but projectOf gives them no project, so a look at the panes
    // would add missingPane entries to the list.
    auto dropped = beyond.repaired(orderOf(tooDeep), projectOf);
    EXPECT_TRUE(dropped.rows.trees.empty());
    EXPECT_EQ(dropped.repairs, std::vector<Repair>{fix(201, Reason::depthBound)});

    // Far deeper than anything the program builds: refused without recursing.
    auto abyss = chain(5000, 1);
    // The session order need not fit this chain, because the tree is refused before its panes are
    // compared with it.
    auto refused = JoinedRows({row(201, abyss, 1)}).repaired(usualOrder, projectOf);
    EXPECT_EQ(refused.repairs, std::vector<Repair>{fix(201, Reason::depthBound)});
}
