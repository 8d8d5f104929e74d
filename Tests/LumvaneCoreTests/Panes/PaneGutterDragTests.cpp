#include "LumvaneCore/Panes/PaneGutterDrag.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;

namespace {

const Uuid treeID = id(200);

// Cell 8 x 16, no chrome, a gutter of 8: a pane needs 160 x 96.
PaneFrames frames(PaneTree::Node root, Rect room) {
    return PaneFrames(PaneTree(treeID, std::move(root), id(1)), room, {8, 16}, PaneFrames::Chrome::zero(), 8);
}

// A room 1000 wide shares 992 points; the first side is 196 long.
const PaneFrames wide = frames(right(196.0 / 992, pane(1), pane(2)), {0, 0, 1000, 600});

} // namespace

TEST(PaneGutterDragTests, StartsFromTheFirstSideOfItsBranch) {
    auto drag = PaneGutterDrag::make(treeID, path({}), 7, wide, {300, 40});
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->direction, PaneTree::Direction::right);
    EXPECT_EQ(drag->extent, 196);
    EXPECT_EQ(drag->pointer, Point(300, 40));

    // An inner branch measures from its own region: 1000 - 8 is shared as 496 and 496, the
    // inner branch gets 496 - 8 = 488 and a first side of 244 from x = 504.
    auto nested = frames(right(0.5, pane(1), right(0.5, pane(2), pane(3))), {0, 0, 1000, 600});
    EXPECT_EQ(PaneGutterDrag::make(treeID, path({second}), 7, nested, {})->extent, 244);
    auto stacked = frames(down(0.5, pane(1), pane(2)), {0, 50, 400, 400});
    auto downward = PaneGutterDrag::make(treeID, path({}), 7, stacked, {});
    EXPECT_EQ(downward->direction, PaneTree::Direction::down);
    EXPECT_EQ(downward->extent, 196);

    EXPECT_EQ(PaneGutterDrag::make(treeID, path({first}), 7, wide, {}), std::nullopt);
    EXPECT_EQ(PaneGutterDrag::make(treeID, path({}), 7, frames(pane(1), {0, 0, 1000, 600}), {}), std::nullopt);
}

TEST(PaneGutterDragTests, FollowsThePointerAlongTheSplitAxisWithinTheLimits) {
    auto drag = *PaneGutterDrag::make(treeID, path({}), 7, wide, {300, 40});
    struct Case {
        const char* name;
        Point point;
        double fraction;
    };
    const Case cases[] = {
        {"a first side of 196 - 19.4, floored", {280.6, 40}, 176.0 / 992},
        {"a first side of 196 + 40.6, floored", {340.6, 40}, 236.0 / 992},
        {"moved only along the divider", {300, 500}, 196.0 / 992},
        {"far to the left", {-5000, 40}, 160.0 / 992},
        {"far to the right", {9000, 40}, 832.0 / 992},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drag.fraction(c.point, treeID, 7, wide), c.fraction);
    }

    auto stacked = frames(down(0.5, pane(1), pane(2)), {0, 0, 1000, 600});
    auto downward = *PaneGutterDrag::make(treeID, path({}), 7, stacked, {300, 296});
    EXPECT_EQ(downward.fraction({900, 350.5}, treeID, 7, stacked), 350.0 / 592);
    EXPECT_EQ(downward.fraction({900, -100}, treeID, 7, stacked), 96.0 / 592);
}

TEST(PaneGutterDragTests, AnswersNothingOnceTheTreeTheViewOrTheRoomNoLongerFit) {
    auto drag = *PaneGutterDrag::make(treeID, path({}), 7, wide, {300, 40});
    EXPECT_EQ(drag.fraction({250, 40}, id(201), 7, wide), std::nullopt);
    EXPECT_EQ(drag.fraction({250, 40}, treeID, 8, wide), std::nullopt);
    // The window shrank until both minimums no longer fit: the divider cannot move.
    auto narrow = frames(right(0.5, pane(1), pane(2)), {0, 0, 300, 600});
    EXPECT_EQ(drag.fraction({250, 40}, treeID, 7, narrow), std::nullopt);
    // The branch is gone from the frames.
    EXPECT_EQ(drag.fraction({250, 40}, treeID, 7, frames(pane(1), {0, 0, 1000, 600})), std::nullopt);
}
