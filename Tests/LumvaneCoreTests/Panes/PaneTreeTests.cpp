/*
 * Checks the pane tree as a value: reading it, opening and removing panes, setting fractions,
 * moving the focus and comparing. Branches hold a direction, a fraction and two sides, panes hold
 * a session, and a path of first and second steps leads to a node. The tests build a tree, make
 * one change and compare the whole result, so a refused change must leave id, root and focus as
 * they were. The focus is to stay on a pane of the tree through each change.
 */
#include "LumvaneCore/Panes/PaneTree.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Direction = PaneTree::Direction;

namespace {

PaneTree tree(PaneTree::Node root, std::uint8_t focus) {
    return PaneTree(id(200), std::move(root), id(focus));
}

// The depth, in steps below the root, of the pane holding `session`.
std::size_t depthOf(const PaneTree& tree, std::uint8_t session) {
    // The path is read without a check, so the session must be in the tree.
    return tree.root.path(id(session))->children.size();
}

} // namespace

TEST(PaneTreeTests, DirectionRawValuesAreExactAndCaseSensitive) {
    for (auto direction : PaneTree::allDirections) {
        // Writing a direction and reading it back must give the same one, for each direction there
        // is.
        EXPECT_EQ(PaneTree::direction(rawValue(direction)), direction);
    }
    EXPECT_EQ(rawValue(Direction::right), "right");
    EXPECT_EQ(rawValue(Direction::down), "down");
    // Only the exact text is read: other case, a trailing space, an empty text or an unknown word
    // gives no direction.
    for (const char* raw : {"Right", "DOWN", "left", "", "right "}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(PaneTree::direction(raw), std::nullopt);
    }
}

TEST(PaneTreeTests, InitialFocusFallsBackToTheFirstPane) {
    EXPECT_EQ(tree(right(0.5, pane(1), pane(2)), 2).focus, id(2));
    // Session 9 is not in the tree, so the focus goes to the first pane in order. That is 3, the
    // first side of the nested branch, and not the lowest number.
    EXPECT_EQ(tree(right(0.5, down(0.5, pane(3), pane(1)), pane(2)), 9).focus, id(3));
}

TEST(PaneTreeTests, NodeQueriesFollowPaneOrder) {
    auto root = right(0.5, down(0.3, pane(1), pane(2)), pane(3));
    EXPECT_EQ(root.panes(), (std::vector<Uuid>{id(1), id(2), id(3)}));
    // Depth counts the steps down to the deepest pane, so a lone pane has 0 and this tree has 2.
    EXPECT_EQ(root.depth(), 2);
    EXPECT_EQ(pane(1).depth(), 0);
    EXPECT_EQ(root.path(id(2)), path({first, second}));
    EXPECT_EQ(root.path(id(3)), path({second}));
    EXPECT_EQ(root.path(id(9)), std::nullopt);
    EXPECT_EQ(root.node(path({first})), down(0.3, pane(1), pane(2)));
    EXPECT_EQ(root.node(path({})), root);
    // A path that passes through a pane leads nowhere.
    EXPECT_EQ(root.node(path({second, first})), std::nullopt);
    EXPECT_EQ(root.replacing(path({second, first}), pane(9)), std::nullopt);
    EXPECT_EQ(root.replacing(path({first, first}), pane(9)), right(0.5, down(0.3, pane(9), pane(2)), pane(3)));
    // The empty path means the root, so the whole tree is replaced.
    EXPECT_EQ(root.replacing(path({}), pane(9)), pane(9));
    // A session twice in a tree (possible before repair): the first in pane order is found.
    EXPECT_EQ(right(0.5, pane(1), pane(1)).path(id(1)), path({first}));
}

TEST(PaneTreeTests, OpeningSplitsBesideTheExistingPaneAndFocusesTheNewOne) {
    auto row = tree(pane(1), 1);
    ASSERT_TRUE(row.open(id(2), id(1), Direction::down));
    // The existing pane becomes the first side of a new half-and-half branch and the new pane its
    // second.
    EXPECT_EQ(row.root, down(0.5, pane(1), pane(2)));
    EXPECT_EQ(row.focus, id(2));
    EXPECT_EQ(row.id, id(200));
    ASSERT_TRUE(row.open(id(3), id(1), Direction::right));
    // Only the place of pane 1 is split again; the outer down branch and pane 2 stay as they are.
    EXPECT_EQ(row.root, down(0.5, right(0.5, pane(1), pane(3)), pane(2)));
    EXPECT_EQ(row.focus, id(3));
}

TEST(PaneTreeTests, OpeningRefusesAndLeavesTheTreeAsItWas) {
    const auto before = tree(right(0.3, pane(1), pane(2)), 1);
    struct Case { const char* name; std::uint8_t session; std::uint8_t existing; };
    // "Beside itself" names a session that is in the tree both as the new and as the existing
    // pane; opening it would put it there twice.
    const Case cases[] = {{"already in the tree", 2, 1}, {"beside a stranger", 3, 9}, {"beside itself", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = before;
        EXPECT_FALSE(row.open(id(c.session), id(c.existing), Direction::right));
        EXPECT_EQ(row, before);
    }
}

TEST(PaneTreeTests, OpeningStopsAtTheDepthBound) {
    struct Case { int levels; bool opens; };
    // Opening puts both panes one step deeper than the existing one stood. From 63 levels they
    // land at 64, which is still allowed; from 64 they would land at 65, so the tree refuses.
    const Case cases[] = {{62, true}, {63, true}, {64, false}, {70, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        auto row = tree(chain(c.levels, 1), 1);
        const auto before = row;
        EXPECT_EQ(row.open(id(2), id(1), Direction::down), c.opens);
        if (c.opens) {
            EXPECT_EQ(depthOf(row, 2), static_cast<std::size_t>(c.levels + 1));
            // The pane that was already there moves down a step as well, since the new branch
            // takes its place.
            EXPECT_EQ(depthOf(row, 1), static_cast<std::size_t>(c.levels + 1));
            EXPECT_LE(row.root.depth(), PaneTree::maximumDepth);
        } else {
            EXPECT_EQ(row, before);
        }
    }
}

TEST(PaneTreeTests, SetFractionAcceptsOnlyInnerFractionsAtBranches) {
    const auto before = tree(right(0.5, down(0.5, pane(1), pane(2)), pane(3)), 3);
    struct Case { double fraction; PaneTree::Path at; bool sets; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // A fraction must lie strictly between 0 and 1, as either end would leave one side without any
    // share. NaN needs its own row, because every ordered comparison with it is false and a test
    // for "too small or too large" would let it through.
    const Case cases[] = {
        {0.3, path({first}), true},  {0.3, path({}), true},   {0, path({}), false},
        {1, path({}), false},        {1.5, path({}), false},  {-0.2, path({}), false},
        {nan, path({}), false},      {infinity, path({}), false},
        {0.3, path({second}), false}, // a pane
        {0.3, path({second, first}), false}, // off the tree
    };
    for (const auto& c : cases) {
        // The leading :: is needed: with lumvane and lumvane::testing both in use, a plain testing
        // could mean either namespace.
        SCOPED_TRACE(::testing::Message() << c.fraction << " at " << c.at.children.size() << " steps");
        auto row = before;
        EXPECT_EQ(row.setFraction(c.fraction, c.at), c.sets);
        if (!c.sets) {
            EXPECT_EQ(row, before);
        }
    }
    auto row = before;
    ASSERT_TRUE(row.setFraction(0.3, path({first})));
    EXPECT_EQ(row.root, right(0.5, down(0.3, pane(1), pane(2)), pane(3)));
    EXPECT_EQ(row.focus, id(3));
}

TEST(PaneTreeTests, RemovingMovesTheFocusToThePaneThatStoodNextToIt) {
    // right(down(1, 2), down(3, 4))
    const auto root = right(0.4, down(0.3, pane(1), pane(2)), down(0.6, pane(3), pane(4)));
    struct Case { const char* name; std::uint8_t focus; std::uint8_t removed; PaneTree::Node root; std::uint8_t after; };
    // The branch that loses a pane is replaced by its other side. A focus on the removed pane goes
    // to the pane nearest the gap: the first of the sibling if the removed one was the first side,
    // the last if it was the second. Each sibling here is a single pane, so 1 gives way to 2, and
    // 4 to 3.
    const Case cases[] = {
        {"focused first side: first pane of the sibling", 1, 1, right(0.4, pane(2), down(0.6, pane(3), pane(4))), 2},
        {"focused second side: last pane of the sibling", 4, 4, right(0.4, down(0.3, pane(1), pane(2)), pane(3)), 3},
        {"unfocused pane keeps the focus", 4, 1, right(0.4, pane(2), down(0.6, pane(3), pane(4))), 4},
        {"a first subtree going whole", 2, 2, right(0.4, pane(1), down(0.6, pane(3), pane(4))), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // removing() returns a new tree and leaves the one it is called on alone, so all rows can
        // start from the same root.
        auto removed = tree(root, c.focus).removing(id(c.removed));
        ASSERT_TRUE(removed);
        EXPECT_EQ(removed->root, c.root);
        EXPECT_EQ(removed->focus, id(c.after));
        EXPECT_EQ(removed->id, id(200));
    }
    // A whole side disappearing: the sibling keeps its own fractions.
    auto shrunk = tree(right(0.4, pane(1), down(0.6, pane(3), pane(4))), 1).removing(id(1));
    ASSERT_TRUE(shrunk);
    // The sibling branch moves up to the root with its own 0.6, and the 0.4 of the branch that
    // went is dropped.
    EXPECT_EQ(shrunk->root, down(0.6, pane(3), pane(4)));
    // Here the sibling holds two panes, and the focus takes its first one, 3, as the removed pane
    // was the first side.
    EXPECT_EQ(shrunk->focus, id(3));
}

TEST(PaneTreeTests, RemovingTheOnlyPaneLeavesNothingAndAStrangerChangesNothing) {
    // A tree needs at least one pane, so removing the last gives no tree at all rather than an
    // empty one.
    EXPECT_EQ(tree(pane(1), 1).removing(id(1)), std::nullopt);
    const auto row = tree(right(0.5, pane(1), pane(2)), 2);
    // An unknown session gives back an equal tree and not an empty answer, which would read as "no
    // panes left".
    EXPECT_EQ(row.removing(id(9)), row);
    // Only the first occurrence goes.
    auto twice = tree(right(0.5, pane(1), right(0.5, pane(2), pane(1))), 2).removing(id(1));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->root, right(0.5, pane(2), pane(1)));
}

TEST(PaneTreeTests, SelectFocusesOnlyPanesOfTheTree) {
    auto row = tree(right(0.5, pane(1), pane(2)), 1);
    EXPECT_TRUE(row.select(id(2)));
    EXPECT_EQ(row.focus, id(2));
    // Selecting the focused pane again succeeds: the answer tells whether the pane is in the tree,
    // not whether the focus moved.
    EXPECT_TRUE(row.select(id(2)));
    EXPECT_FALSE(row.select(id(3)));
    // The refused select of pane 3 left the focus on 2.
    EXPECT_EQ(row.focus, id(2));
}

TEST(PaneTreeTests, EqualityAndHashCoverIdRootAndFocus) {
    // Each of the four others differs from this tree in one thing only: id, focus, fraction or
    // direction. If equality overlooked one of them, the set below would hold fewer than five.
    const auto a = tree(right(0.5, pane(1), pane(2)), 1);
    auto otherId = a;
    otherId.id = id(201);
    auto otherFocus = a;
    ASSERT_TRUE(otherFocus.select(id(2)));
    const auto otherFraction = tree(right(0.6, pane(1), pane(2)), 1);
    const auto otherDirection = tree(down(0.5, pane(1), pane(2)), 1);
    std::unordered_set<PaneTree> set{a, otherId, otherFocus, otherFraction, otherDirection};
    EXPECT_EQ(set.size(), 5u);
    EXPECT_EQ(a, tree(right(0.5, pane(1), pane(2)), 1));
    // The set would still reach five if equal trees hashed differently, so that rule is checked
    // here on two trees built separately.
    EXPECT_EQ(std::hash<PaneTree>{}(a), std::hash<PaneTree>{}(tree(right(0.5, pane(1), pane(2)), 1)));
}
