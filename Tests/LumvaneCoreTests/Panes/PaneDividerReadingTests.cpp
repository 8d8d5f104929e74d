/*
 * Reads a divider's place and limits as percentages out of laid-out pane frames, with a
 * description in words. The value is the first side's share of the length both sides have without
 * the gutter, measured in the divider's own region. A divider without room still has a value, but
 * no limits and a refusal instead.
 */
#include "LumvaneCore/Panes/PaneDividerReading.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;

namespace {

// Cell 8 x 16, no chrome, a gutter of 8: a pane needs 160 x 96.
PaneFrames frames(PaneTree::Node root, Rect room) {
    return PaneFrames(PaneTree(id(200), std::move(root), id(1)), room, {8, 16}, PaneFrames::Chrome::zero(), 8);
}

} // namespace

TEST(PaneDividerReadingTests, ReadsThePlaceAndLimitsInPercent) {
    // 400 shared points, the first side 198 long.
    auto sideBySide = PaneDividerReading::make(path({}), frames(right(0.495, pane(1), pane(2)), {0, 0, 408, 300}));
    ASSERT_TRUE(sideBySide);
    EXPECT_EQ(sideBySide->direction, PaneTree::Direction::right);
    EXPECT_DOUBLE_EQ(sideBySide->value, 49.5);
    EXPECT_DOUBLE_EQ(*sideBySide->minimum, 40);
    EXPECT_DOUBLE_EQ(*sideBySide->maximum, 60);
    // The value keeps its fraction, while the description rounds 49.5 up to a whole 50.
    EXPECT_EQ(sideBySide->valueDescription(), "Left 50 percent");
    EXPECT_EQ(sideBySide->refusal(), std::nullopt);

    // An inner divider is read within its own region: 1000 shared points from y = 1016.
    auto stacked = PaneDividerReading::make(
        path({second}), frames(down(0.5, pane(1), down(0.333, pane(2), pane(3))), {0, 0, 300, 2024}));
    ASSERT_TRUE(stacked);
    EXPECT_EQ(stacked->direction, PaneTree::Direction::down);
    // The root halves 2024 - 8 = 2016 points into 1008 each. The lower half loses another 8 to its
    // own gutter, and 333 of the remaining 1000 points make 33.3.
    EXPECT_DOUBLE_EQ(stacked->value, 33.3);
    EXPECT_EQ(stacked->valueDescription(), "Top 33 percent");
}

TEST(PaneDividerReadingTests, ADividerThatCannotMoveHasNoLimitsAndTheRefusal) {
    // Here 292 shared points are fewer than two minimums of 160.
    auto cramped = PaneDividerReading::make(path({}), frames(right(0.5, pane(1), pane(2)), {0, 0, 300, 300}));
    ASSERT_TRUE(cramped);
    EXPECT_DOUBLE_EQ(cramped->value, 50);
    EXPECT_EQ(cramped->minimum, std::nullopt);
    EXPECT_EQ(cramped->maximum, std::nullopt);
    EXPECT_EQ(cramped->refusal(), "Not enough room to adjust this divider.");

    // No divider stands at this path, which leads to a pane, nor in the next check, where the root
    // itself is a pane.
    EXPECT_FALSE(PaneDividerReading::make(path({first}), frames(right(0.5, pane(1), pane(2)), {0, 0, 408, 300})));
    EXPECT_FALSE(PaneDividerReading::make(path({}), frames(pane(1), {0, 0, 408, 300})));
}
