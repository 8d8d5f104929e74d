#include "LumvaneCore/Panes/PaneFrames.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Support/NonFiniteLengths.h"
#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Direction = PaneTree::Direction;
using Heading = PaneFrames::Heading;
using OpenAnswer = PaneFrames::OpenAnswer;

namespace lumvane {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of Rect;
// elsewhere a failed comparison would not print the four numbers.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}
inline void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}
} // namespace lumvane

namespace {

const Size cell{8, 16};
using lumvane::testing::notANumber;
using lumvane::testing::infinity;

PaneTree treeOf(PaneTree::Node root) {
    return PaneTree(id(200), std::move(root), id(1));
}

// Cell 8 x 16, no chrome, a gutter of 8: a pane needs 160 x 96.
PaneFrames framesIn(PaneTree::Node root, Rect room, double gutter = 8) {
    return PaneFrames(treeOf(std::move(root)), room, cell, PaneFrames::Chrome::zero(), gutter);
}

// std::isfinite is false for NaN as well as for both infinities, so one check per number covers
// both kinds of bad value.
bool finite(const Rect& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}

} // namespace

TEST(PaneFramesTests, SnapsTheRoomInwardAndRoundsTheGutterUp) {
    auto snapped = PaneFrames(treeOf(pane(1)), {0.5, 0.5, 100.7, 50.2}, cell, PaneFrames::Chrome::zero(), 0.4);
    EXPECT_EQ(snapped.room(), Rect(1, 1, 100, 49));
    EXPECT_EQ(snapped.gutter(), 1);
    EXPECT_EQ(snapped.panes().at(id(1)), Rect(1, 1, 100, 49));
    EXPECT_EQ(snapped.regions().at(path({})), snapped.room());
    // A room given from its far corner, and one too small to hold a whole point.
    auto reversed = PaneFrames(treeOf(pane(1)), {100.5, 40, -50.2, -40}, cell, PaneFrames::Chrome::zero(), 0);
    EXPECT_EQ(reversed.room(), Rect(51, 0, 49, 40));
    auto sliver = PaneFrames(treeOf(pane(1)), {0.2, 0.2, 0.6, 0.6}, cell, PaneFrames::Chrome::zero(), 0);
    EXPECT_EQ(sliver.room(), Rect(1, 1, 0, 0));
}

TEST(PaneFramesTests, MinimumsAddUpAlongTheSplitAndTakeTheLargerAcross) {
    const PaneFrames::Chrome chrome{1.5, 2, 3, 4.2};
    auto framed = PaneFrames(treeOf(right(0.5, pane(1), down(0.5, pane(2), pane(3)))), {0, 0, 1000, 1000}, cell, chrome, 8);
    // 8 x 20 + 3.5 and 16 x 6 + 7.2, rounded up.
    EXPECT_EQ(framed.paneMinimum(), Size(164, 104));
    EXPECT_EQ(framed.minimums().at(path({second})), Size(164, 104 + 8 + 104));
    EXPECT_EQ(framed.minimums().at(path({})), Size(164 + 8 + 164, 216));
    EXPECT_EQ(framed.minimums().size(), 5u);

    auto plain = framesIn(right(0.5, pane(1), pane(2)), {0, 0, 1000, 1000});
    EXPECT_EQ(plain.paneMinimum(), Size(160, 96));
    EXPECT_EQ(plain.minimums().at(path({})), Size(328, 96));
}

TEST(PaneFramesTests, PlacesWholePointSidesWithinTheMinimums) {
    struct Case { const char* name; double width; double fraction; double first; double second; };
    const Case cases[] = {
        {"half", 400, 0.5, 196, 196},
        {"raised to the first minimum", 400, 0.1, 160, 232},
        {"lowered to leave the second minimum", 400, 0.95, 232, 160},
        {"a stored 0 placed as half", 400, 0, 196, 196},
        {"a stored 1 placed as half", 400, 1, 196, 196},
        {"a stored NaN placed as half", 400, notANumber, 196, 196},
        {"minimums that do not fit share in proportion", 300, 0.5, 146, 146},
        {"whatever the fraction", 300, 0.9, 146, 146},
        {"an odd remainder goes to the second side", 401, 0.5, 196, 197},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto framed = framesIn(right(c.fraction, pane(1), pane(2)), {10, 20, c.width, 200});
        EXPECT_EQ(framed.panes().at(id(1)), Rect(10, 20, c.first, 200));
        ASSERT_EQ(framed.gutters().size(), 1u);
        EXPECT_EQ(framed.gutters()[0], (PaneFrames::Gutter{path({}), Direction::right, Rect(10 + c.first, 20, 8, 200)}));
        EXPECT_EQ(framed.panes().at(id(2)), Rect(10 + c.first + 8, 20, c.second, 200));
    }
}

TEST(PaneFramesTests, DownSplitsStackFirstAboveSecondWithGuttersInPreOrder) {
    auto framed = framesIn(down(0.5, right(0.5, pane(1), pane(2)), pane(3)), {0, 0, 400, 400});
    EXPECT_EQ(framed.order(), (std::vector<Uuid>{id(1), id(2), id(3)}));
    EXPECT_EQ(framed.panes().at(id(1)), Rect(0, 0, 196, 196));
    EXPECT_EQ(framed.panes().at(id(2)), Rect(204, 0, 196, 196));
    EXPECT_EQ(framed.panes().at(id(3)), Rect(0, 204, 400, 196));
    ASSERT_EQ(framed.gutters().size(), 2u);
    EXPECT_EQ(framed.gutters()[0], (PaneFrames::Gutter{path({}), Direction::down, Rect(0, 196, 400, 8)}));
    EXPECT_EQ(framed.gutters()[1], (PaneFrames::Gutter{path({first}), Direction::right, Rect(196, 0, 8, 196)}));
    EXPECT_EQ(framed.regions().at(path({first})), Rect(0, 0, 400, 196));
    EXPECT_EQ(framed.regions().at(path({first, second})), Rect(204, 0, 196, 196));
}

TEST(PaneFramesTests, TerminalsSitInsideTheChromeAndKeepTwoCellsByOneRow) {
    struct Case { const char* name; Rect room; PaneFrames::Chrome chrome; Rect terminal; };
    const Case cases[] = {
        {"squeezed pane", {0, 0, 10, 12}, PaneFrames::Chrome::zero(), {0, 0, 16, 16}},
        {"roomy pane", {0, 0, 100, 200}, PaneFrames::Chrome::zero(), {0, 0, 100, 200}},
        {"chrome rounded outward", {0, 0, 100, 200}, {1.5, 2.5, 3.2, 4}, {2, 4, 96, 192}},
        {"chrome bigger than the pane", {0, 0, 10, 10}, {6, 6, 6, 6}, {6, 6, 16, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto framed = PaneFrames(treeOf(pane(1)), c.room, cell, c.chrome, 8);
        EXPECT_EQ(framed.terminals().at(id(1)), c.terminal);
    }
}

TEST(PaneFramesTests, OpenNeedsTwoMinimumsAndAGutterJudgingWidthFirst) {
    // One pane of 300 x 500.
    auto framed = framesIn(pane(1), {0, 0, 300, 500});
    EXPECT_EQ(framed.open(id(1), Direction::right), OpenAnswer::tooNarrow); // 328 needed
    EXPECT_EQ(framed.open(id(1), Direction::down), OpenAnswer::available);  // 200 high needed
    EXPECT_EQ(framed.open(id(9), Direction::down), OpenAnswer::tooNarrow);  // not a pane here
    EXPECT_EQ(framed.open(id(1), Direction::down, Size{8, 50}), OpenAnswer::tooShort);
    EXPECT_EQ(framed.open(id(1), Direction::right, Size{4, 16}), OpenAnswer::available);
    // Too narrow and too short at once: width is judged first.
    auto tiny = framesIn(pane(1), {0, 0, 100, 100});
    EXPECT_EQ(tiny.open(id(1), Direction::down), OpenAnswer::tooNarrow);
    auto flat = framesIn(pane(1), {0, 0, 1000, 150});
    EXPECT_EQ(flat.open(id(1), Direction::down), OpenAnswer::tooShort);
    EXPECT_EQ(PaneFrames::open(id(1), Direction::down, treeOf(pane(1)), {0, 0, 300, 500}, cell, {}, 8), OpenAnswer::available);
    EXPECT_EQ(PaneFrames::open(id(1), Direction::right, treeOf(pane(1)), {0, 0, 300, 500}, cell, {}, 8), OpenAnswer::tooNarrow);
}

TEST(PaneFramesTests, DividerLimitsKeepBothMinimums) {
    auto wide = framesIn(right(0.5, pane(1), pane(2)), {0, 0, 400, 200});
    EXPECT_EQ(wide.fractionLimits(path({})), (PaneFrames::Limits{160.0 / 392, 232.0 / 392}));
    EXPECT_EQ(wide.fractionLimits(path({first})), std::nullopt); // a pane has no divider
    EXPECT_EQ(wide.fractionLimits(path({second, first})), std::nullopt);
    auto narrow = framesIn(right(0.5, pane(1), pane(2)), {0, 0, 300, 200});
    EXPECT_EQ(narrow.fractionLimits(path({})), std::nullopt);

    struct Case { double firstExtent; std::optional<double> fraction; };
    const Case cases[] = {
        {100.9, 160.0 / 392}, // 100/392, raised to the lower limit
        {200.7, 200.0 / 392},
        {300, 232.0 / 392},   // lowered to the upper limit
        {-5, 160.0 / 392},
        {notANumber, std::nullopt},
        {infinity, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstExtent);
        EXPECT_EQ(wide.releasedFraction(path({}), c.firstExtent), c.fraction);
    }
    EXPECT_EQ(narrow.releasedFraction(path({}), 150), std::nullopt);

    auto stacked = framesIn(down(0.5, pane(1), pane(2)), {0, 0, 200, 300});
    EXPECT_EQ(stacked.fractionLimits(path({})), (PaneFrames::Limits{96.0 / 292, 196.0 / 292}));
    // No gutter at all and no room at all: the divider cannot move.
    auto empty = framesIn(down(0.5, pane(1), pane(2)), {0, 0, 0, 0}, 0);
    EXPECT_EQ(empty.fractionLimits(path({})), std::nullopt);
}

TEST(PaneFramesTests, AReleasedDividerIsPlacedWhereItWasReleased) {
    // k / A times A can come out a rounding error below k (in a room 329 wide, A is 321 and
    // 161 / 321 × 321 falls short of 161); the divider must still land on the point it was
    // released at, not one short of it.
    for (double width = 328; width <= 420; ++width) {
        auto before = treeOf(right(0.5, pane(1), pane(2)));
        auto framed = PaneFrames(before, {0, 0, width, 200}, cell, PaneFrames::Chrome::zero(), 8);
        for (double extent = 160; extent <= width - 8 - 160; ++extent) {
            auto released = framed.releasedFraction(path({}), extent);
            ASSERT_TRUE(released);
            auto after = before;
            ASSERT_TRUE(after.setFraction(*released, path({})));
            auto placed = PaneFrames(after, {0, 0, width, 200}, cell, PaneFrames::Chrome::zero(), 8);
            ASSERT_EQ(placed.panes().at(id(1)).width, extent) << "in a room " << width << " wide";
        }
    }
}

TEST(PaneFramesTests, NeighboursAreTheNearestPanesSharingAnEdge) {
    // Gutter 8 in a 400 x 400 room: pane 1 fills the left column, the right column holds 2 over 3.
    struct Case { const char* name; double split; std::uint8_t from; Heading heading; std::optional<std::uint8_t> to; };
    const Case cases[] = {
        {"equal overlap: earlier in pane order", 0.5, 1, Heading::right, 2},
        {"more shared edge wins", 0.4, 1, Heading::right, 3},
        {"more shared edge wins either way", 0.6, 1, Heading::right, 2},
        {"left from the right column", 0.5, 3, Heading::left, 1},
        {"up", 0.5, 3, Heading::up, 2},
        {"down", 0.5, 2, Heading::down, 3},
        {"nothing above", 0.5, 2, Heading::up, std::nullopt},
        {"nothing to the left", 0.5, 1, Heading::left, std::nullopt},
        {"nothing below a full column", 0.5, 1, Heading::down, std::nullopt},
        {"not a pane of the frames", 0.5, 9, Heading::right, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto framed = framesIn(right(0.5, pane(1), down(c.split, pane(2), pane(3))), {0, 0, 400, 400});
        std::optional<Uuid> expected;
        if (c.to) expected = id(*c.to);
        EXPECT_EQ(framed.neighbour(id(c.from), c.heading), expected);
    }
}

TEST(PaneFramesTests, APaneTouchingOnlyAtACornerIsNoNeighbour) {
    // Panes tile their room, so a corner-only touch shows only where a session stands twice in a
    // tree (possible before repair): its later place wins, leaving a hole at the bottom left.
    // Without a gutter, pane 1 above the hole and pane 2 beside it touch at one corner.
    auto framed = framesIn(right(0.5, down(0.5, pane(1), pane(2)), down(0.5, pane(3), pane(2))), {0, 0, 400, 200}, 0);
    ASSERT_EQ(framed.panes().at(id(1)), Rect(0, 0, 200, 100));
    ASSERT_EQ(framed.panes().at(id(2)), Rect(200, 100, 200, 100));
    EXPECT_EQ(framed.neighbour(id(1), Heading::down), std::nullopt);
    EXPECT_EQ(framed.neighbour(id(2), Heading::left), std::nullopt);
    EXPECT_EQ(framed.neighbour(id(1), Heading::right), id(3));
    EXPECT_EQ(framed.neighbour(id(3), Heading::down), id(2));
}

TEST(PaneFramesTests, UnusableMeasuresNeverSpreadNaNOrInfinity) {
    const PaneFrames::Chrome good{1, 1, 1, 1};
    struct Case { const char* name; Rect room; Size cell; PaneFrames::Chrome chrome; double gutter; };
    const Case cases[] = {
        {"NaN cell", {0, 0, 800, 600}, {notANumber, notANumber}, good, 8},
        {"infinite cell", {0, 0, 800, 600}, {infinity, 16}, good, 8},
        {"zero cell", {0, 0, 800, 600}, {0, 0}, good, 8},
        {"negative cell", {0, 0, 800, 600}, {-8, -16}, good, 8},
        {"huge cell", {0, 0, 800, 600}, {1e308, 1e308}, good, 8},
        {"negative chrome", {0, 0, 800, 600}, cell, {-3, -3, -3, -3}, 8},
        {"NaN chrome", {0, 0, 800, 600}, cell, {notANumber, 0, infinity, 0}, 8},
        {"huge chrome", {0, 0, 800, 600}, cell, {1e308, 1e308, 1e308, 1e308}, 8},
        {"negative gutter", {0, 0, 800, 600}, cell, good, -8},
        {"NaN gutter", {0, 0, 800, 600}, cell, good, notANumber},
        {"infinite gutter", {0, 0, 800, 600}, cell, good, infinity},
        {"infinite room", {0, 0, infinity, infinity}, cell, good, 8},
        {"NaN room", {notANumber, 0, 800, notANumber}, cell, good, 8},
        {"huge room", {-1e308, -1e308, 1e308, 1e308}, cell, good, 8},
    };
    auto root = right(0.5, pane(1), down(0.5, pane(2), pane(3)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto framed = PaneFrames(treeOf(root), c.room, c.cell, c.chrome, c.gutter);
        EXPECT_TRUE(finite(framed.room()));
        EXPECT_TRUE(std::isfinite(framed.gutter()) && framed.gutter() >= 0);
        EXPECT_TRUE(framed.cell().width > 0 && framed.cell().height > 0);
        EXPECT_TRUE(std::isfinite(framed.cell().width) && std::isfinite(framed.cell().height));
        for (const auto& [session, rect] : framed.panes()) EXPECT_TRUE(finite(rect));
        for (const auto& [session, rect] : framed.terminals()) EXPECT_TRUE(finite(rect));
        for (const auto& [at, rect] : framed.regions()) EXPECT_TRUE(finite(rect));
        for (const auto& gutter : framed.gutters()) EXPECT_TRUE(finite(gutter.rect));
        for (const auto& [at, size] : framed.minimums()) {
            EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0 && size.height >= 0);
        }
        if (auto limits = framed.fractionLimits(path({}))) {
            EXPECT_TRUE(std::isfinite(limits->lower) && std::isfinite(limits->upper));
        }
    }
    // An unusable cell side counts as one point, also when it overrides the frames' cell.
    auto framed = PaneFrames(treeOf(pane(1)), {0, 0, 800, 600}, {notANumber, -1}, PaneFrames::Chrome::zero(), 0);
    EXPECT_EQ(framed.paneMinimum(), Size(20, 6));
    auto small = framesIn(pane(1), {0, 0, 60, 300});
    EXPECT_EQ(small.open(id(1), Direction::right), OpenAnswer::tooNarrow);
    EXPECT_EQ(small.open(id(1), Direction::right, Size{notANumber, infinity}), OpenAnswer::available);
    EXPECT_EQ(small.open(id(1), Direction::down, Size{0, -16}), OpenAnswer::available);
}
