#include "LumvaneCore/Panes/PaneDividerEditing.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Support/NonFiniteLengths.h"
#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;

namespace {

const Uuid treeID = id(200);
const WindowRound::Window host = WindowRound::Window::main();
using lumvane::testing::notANumber;
using lumvane::testing::infinity;
const std::string keys = " Adjust · Tab Next divider · Return Done · Esc Cancel";
const std::string noRoom = "Not enough room to adjust this divider.";

PaneTree tree(PaneTree::Node root, Uuid focus = id(1)) {
    return PaneTree(treeID, std::move(root), focus);
}

// Cell 8 x 16, no chrome, a gutter of 8: a pane needs 160 x 96. A room 408 wide shares 400
// points, so the divider of two panes side by side may stand from 0.40 to 0.60.
PaneFrames frames(const PaneTree& shown, Rect room = {0, 0, 408, 300}) {
    // The gutter is taken off before the split: 408 - 8 = 400, and 160 / 400 = 0.40 for the first
    // side. The second side's minimum leaves 1 - 0.40 = 0.60 as the upper limit.
    return PaneFrames(shown, room, {8, 16}, PaneFrames::Chrome::zero(), 8);
}

// Dereferences the result of make unchecked, so the pane must be in the tree and have a divider
// above it. Cases where make gives nothing call it directly.
PaneDividerEditing editing(const PaneTree& shown, Uuid pane = id(1), Rect room = {0, 0, 408, 300}) {
    return *PaneDividerEditing::make(shown, pane, host, 7, frames(shown, room));
}

// The path must lead to a branch of the preview; neither the node nor the branch is checked before
// use.
double fraction(const PaneDividerEditing& editor, const PaneTree::Path& at) {
    return editor.preview().root.node(at)->asBranch()->fraction;
}

} // namespace

TEST(PaneDividerEditingTests, StartsOnTheDividerDirectlyAboveThePane) {
    auto three = tree(right(0.5, pane(1), down(0.5, pane(2), pane(3))));
    auto roomy = frames(three, {0, 0, 1000, 600});
    EXPECT_EQ(PaneDividerEditing::make(three, id(1), host, 7, roomy)->path(), path({}));
    // Pane 3 lies under both dividers, and the nearer one is chosen: the down split on the root's
    // second side.
    auto inner = PaneDividerEditing::make(three, id(3), host, 7, roomy);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->path(), path({second}));
    EXPECT_EQ(inner->direction(), PaneTree::Direction::down);
    EXPECT_EQ(inner->original(), three);
    EXPECT_EQ(inner->preview(), three);
    EXPECT_EQ(inner->refusal(), std::nullopt);
    EXPECT_TRUE(inner->changes().empty());

    auto single = tree(pane(1));
    // A lone pane has no divider above it, and session 9 in the next check is not in the tree;
    // both give no editor.
    EXPECT_FALSE(PaneDividerEditing::make(single, id(1), host, 7, frames(single)));
    EXPECT_FALSE(PaneDividerEditing::make(three, id(9), host, 7, roomy));
    // Frames of some other shape have no gutter above the pane.
    EXPECT_FALSE(PaneDividerEditing::make(three, id(3), host, 7, frames(single)));
}

TEST(PaneDividerEditingTests, StepsStayWithinTheLimits) {
    // One call of adjust and its expected result, which is true only when the divider moved. A
    // fine step is 0.01, a coarse one 0.05.
    struct Step {
        bool increasing;
        bool coarse;
        bool moved;
    };
    struct Case {
        const char* name;
        // May lie outside the limits or be unusable. A stored 0.2 counts as the lower limit 0.40,
        // so a fine step up gives 0.41, while a step down finds nowhere to go and leaves 0.2
        // stored. NaN, 0 and 1.5 count as 0.5.
        double stored;
        std::vector<Step> steps;
        double reached;
    };
    const Case cases[] = {
        {"a fine step", 0.5, {{true, false, true}}, 0.51},
        {"a fine step back", 0.5, {{false, false, true}}, 0.49},
        {"a coarse step", 0.5, {{true, true, true}}, 0.55},
        {"to the upper limit and no further", 0.5, {{true, true, true}, {true, true, true}, {true, true, false}, {true, false, false}}, 0.60},
        {"to the lower limit and no further", 0.5, {{false, true, true}, {false, true, true}, {false, true, false}}, 0.40},
        {"from a stored 0.2, starting at the lower limit", 0.2, {{true, false, true}}, 0.41},
        {"from a stored 0.2, downward stays put", 0.2, {{false, false, false}}, 0.2},
        {"from a stored NaN, as if at the middle", notANumber, {{true, false, true}}, 0.51},
        {"from a stored 0, as if at the middle", 0, {{false, true, true}}, 0.45},
        {"from a stored 1.5, as if at the middle", 1.5, {{true, false, true}}, 0.51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = editing(tree(right(c.stored, pane(1), pane(2))));
        ASSERT_EQ(editor.refusal(), std::nullopt);
        for (const auto& step : c.steps) {
            EXPECT_EQ(editor.adjust(step.increasing, step.coarse), step.moved);
        }
        // Repeated steps add up rounding errors, hence the small tolerance.
        EXPECT_NEAR(fraction(editor, path({})), c.reached, 1e-12);
        // Stopping at a limit is no refusal; that is kept for a divider that cannot move at all or
        // a value that is not finite.
        EXPECT_EQ(editor.refusal(), std::nullopt);
    }
}

TEST(PaneDividerEditingTests, SetKeepsTheValueWithinTheLimitsAndRefusesWhatIsNotANumber) {
    auto editor = editing(tree(right(0.5, pane(1), pane(2))));
    EXPECT_FALSE(editor.set(notANumber));
    // The refusal stays until a valid value is set, while the fraction keeps its last good value.
    EXPECT_EQ(editor.refusal(), noRoom);
    EXPECT_FALSE(editor.set(infinity));
    EXPECT_FALSE(editor.set(-infinity));
    EXPECT_EQ(fraction(editor, path({})), 0.5);

    // Finite values are first brought within 0.40 to 0.60, so 2 becomes 0.6. The later 0.7 also
    // becomes 0.6, which changes nothing and returns false.
    EXPECT_TRUE(editor.set(2));
    EXPECT_EQ(editor.refusal(), std::nullopt);
    EXPECT_EQ(fraction(editor, path({})), 0.6);
    EXPECT_FALSE(editor.set(0.7)); // already at the upper limit
    EXPECT_TRUE(editor.set(0.45));
    EXPECT_EQ(fraction(editor, path({})), 0.45);
    EXPECT_TRUE(editor.set(-3));
    EXPECT_EQ(fraction(editor, path({})), 0.4);
    // The frames follow the preview: 0.4 of 400 shared points is exactly the minimum width.
    EXPECT_EQ(editor.frames().panes().at(id(1)).width, 160);
}

TEST(PaneDividerEditingTests, ADividerWithoutRoomCarriesTheRefusal) {
    // 300 points cannot hold two minimums of 160.
    auto cramped = editing(tree(right(0.5, pane(1), pane(2))), id(1), {0, 0, 300, 300});
    // The refusal is there from the start, before a move is tried.
    EXPECT_EQ(cramped.refusal(), noRoom);
    EXPECT_EQ(cramped.hint(), noRoom + " ← / →" + keys);
    EXPECT_FALSE(cramped.adjust(true, false));
    EXPECT_FALSE(cramped.set(0.3));
    EXPECT_EQ(cramped.refusal(), noRoom);
    // Failed moves must leave the preview equal to the original, so that no change is reported for
    // them.
    EXPECT_EQ(cramped.preview(), cramped.original());

    // An unusable stored fraction is no reason to refuse as long as the room allows both minimums.
    auto roomy = editing(tree(right(notANumber, pane(1), pane(2))));
    EXPECT_EQ(roomy.refusal(), std::nullopt);
    EXPECT_EQ(roomy.hint(), "← / →" + keys);
    // The arrows follow the direction of the divider. Here 400 - 8 = 392 points of height hold two
    // minimums of 96.
    auto stacked = editing(tree(down(0.5, pane(1), pane(2))), id(2), {0, 0, 300, 400});
    EXPECT_EQ(stacked.hint(), "↑ / ↓" + keys);
}

TEST(PaneDividerEditingTests, CyclesThroughTheDividersInBothDirectionsWithWrap) {
    // The inner divider splits 150 points of height, too few for two panes of 96.
    auto three = tree(right(0.5, pane(1), down(0.5, pane(2), right(0.5, pane(3), pane(4)))));
    auto editor = editing(three, id(1), {0, 0, 1000, 150});
    ASSERT_EQ(editor.path(), path({}));
    EXPECT_EQ(editor.refusal(), std::nullopt);

    // False goes forward, from a divider to those inside it, and true goes back. From the
    // innermost one, forward wraps to the root.
    editor.cycle(false);
    EXPECT_EQ(editor.path(), path({second}));
    // The refusal belongs to the current divider and is worked out again on each move: the root
    // has room in width, this one lacks it in height.
    EXPECT_EQ(editor.refusal(), noRoom);
    EXPECT_EQ(editor.hint(), noRoom + " ↑ / ↓" + keys);
    editor.cycle(false);
    EXPECT_EQ(editor.path(), path({second, second}));
    editor.cycle(false);
    EXPECT_EQ(editor.path(), path({}));
    EXPECT_EQ(editor.refusal(), std::nullopt);
    editor.cycle(true);
    EXPECT_EQ(editor.path(), path({second, second}));
    editor.cycle(true);
    EXPECT_EQ(editor.path(), path({second}));

    auto lone = editing(tree(right(0.5, pane(1), pane(2))));
    lone.cycle(false);
    EXPECT_EQ(lone.path(), path({}));
    lone.cycle(true);
    EXPECT_EQ(lone.path(), path({}));
}

TEST(PaneDividerEditingTests, FocusGoesOnlyToADividerOfThePreview) {
    auto three = tree(right(0.5, pane(1), down(0.5, pane(2), pane(3))));
    auto editor = editing(three, id(1), {0, 0, 1000, 150});
    // The root's first side is a pane and not a divider, so the call fails and the editor stays
    // where it was.
    EXPECT_FALSE(editor.focus(path({first})));
    EXPECT_EQ(editor.path(), path({}));
    EXPECT_TRUE(editor.focus(path({second})));
    EXPECT_EQ(editor.path(), path({second}));
    // A divider without room can still be focused, which lets its refusal be shown.
    EXPECT_EQ(editor.refusal(), noRoom);
    EXPECT_TRUE(editor.focus(path({})));
    EXPECT_EQ(editor.refusal(), std::nullopt);
}

TEST(PaneDividerEditingTests, ChangesListOnlyTheDividersThatMoved) {
    auto three = tree(right(0.5, pane(1), down(0.5, pane(2), pane(3))));
    auto editor = editing(three, id(1), {0, 0, 1000, 600});
    ASSERT_TRUE(editor.adjust(true, true));
    // Moving on keeps the step already made, so one editor gathers changes to several dividers.
    editor.cycle(false);
    ASSERT_TRUE(editor.adjust(false, false));
    auto changed = editor.changes();
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_DOUBLE_EQ(changed.at(path({})), 0.55);
    EXPECT_DOUBLE_EQ(changed.at(path({second})), 0.49);

    // Back at its original 0.5, the inner divider leaves the list although it was moved in
    // between.
    ASSERT_TRUE(editor.set(0.5));
    changed = editor.changes();
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_TRUE(changed.contains(path({})));
    EXPECT_EQ(editor.original(), three);

    // A stored NaN left alone is no change.
    auto untouched = editing(tree(right(0.5, pane(1), down(notANumber, pane(2), pane(3)))), id(1), {0, 0, 1000, 600});
    ASSERT_TRUE(untouched.adjust(true, false));
    // NaN is unequal to itself, so a plain comparison with the original would list the inner
    // divider as well.
    EXPECT_EQ(untouched.changes().size(), 1u);
}

TEST(PaneDividerEditingTests, MatchesTheShownTreeHostViewAndGeometryOnly) {
    auto shown = tree(right(0.5, pane(1), pane(2)));
    auto editor = editing(shown);
    EXPECT_TRUE(editor.matches(shown, host, 7, frames(shown)));
    // Frames of a preview have other pane rectangles in the same geometry.
    ASSERT_TRUE(editor.adjust(true, true));
    EXPECT_TRUE(editor.matches(shown, host, 7, editor.frames()));

    auto refocused = shown;
    // Selecting changes only the focus, yet that already makes it another tree than the one being
    // edited.
    ASSERT_TRUE(refocused.select(id(2)));
    EXPECT_FALSE(editor.matches(refocused, host, 7, frames(shown)));
    EXPECT_FALSE(editor.matches(shown, WindowRound::Window::session(3), 7, frames(shown)));
    EXPECT_FALSE(editor.matches(shown, host, 8, frames(shown)));
    // From here each check alters one part of the geometry: the room, the cell size, the chrome
    // and the gutter.
    EXPECT_FALSE(editor.matches(shown, host, 7, frames(shown, {0, 0, 500, 300})));
    EXPECT_FALSE(editor.matches(shown, host, 7, PaneFrames(shown, {0, 0, 408, 300}, {9, 16}, PaneFrames::Chrome::zero(), 8)));
    EXPECT_FALSE(editor.matches(shown, host, 7, PaneFrames(shown, {0, 0, 408, 300}, {8, 16}, {1, 0, 0, 0}, 8)));
    EXPECT_FALSE(editor.matches(shown, host, 7, PaneFrames(shown, {0, 0, 408, 300}, {8, 16}, PaneFrames::Chrome::zero(), 6)));
}
