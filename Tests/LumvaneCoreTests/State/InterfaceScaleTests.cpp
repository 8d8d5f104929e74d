/*
 * Checks the interface sizes, which run through the steps 90, 100, 110, 125 and 150 percent, and
 * the lengths worked out from them. A stored number is first matched to a step, the neighbour
 * calls move along the steps, and scaled and width turn a percentage into points. The actual size,
 * 100, is special: it is the fallback for an unknown stored number, and it passes lengths through
 * unrounded.
 */
#include "LumvaneCore/State/InterfaceScale.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(InterfaceScaleTests, StoredSizesAreStepsOrTheActualSize) {
    struct Case { std::int64_t stored; int percent; };
    // The last number has 110 in its low 32 bits, so it must be matched before it is narrowed to
    // int; cut down first, it would pass for a real step.
    const Case cases[] = {{90, 90},   {100, 100}, {110, 110}, {125, 125}, {150, 150}, {120, 100},
                          {0, 100},   {-110, 100}, {151, 100},
                          {std::numeric_limits<std::int64_t>::max(), 100},
                          {std::int64_t{1} << 32 | 110, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored);
        EXPECT_EQ(InterfaceScale::stored(c.stored).percent, c.percent);
    }
    EXPECT_EQ(InterfaceScale{}, InterfaceScale::stored(InterfaceScale::actual));
    EXPECT_TRUE(InterfaceScale{}.isActual());
    EXPECT_FALSE(InterfaceScale{110}.isActual());
}

TEST(InterfaceScaleTests, LabelsArePercentTexts) {
    EXPECT_EQ(InterfaceScale{125}.label(), "125%");
    EXPECT_EQ(InterfaceScale{90}.label(), "90%");
}

TEST(InterfaceScaleTests, NeighboursStopAtTheEndsAndANonStepNeverMoves) {
    struct Case { int percent; int bigger; int smaller; };
    const Case cases[] = {{90, 100, 90}, {100, 110, 90}, {110, 125, 100}, {125, 150, 110}, {150, 150, 125},
                          {120, 120, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent);
        EXPECT_EQ(InterfaceScale{c.percent}.bigger().percent, c.bigger);
        EXPECT_EQ(InterfaceScale{c.percent}.smaller().percent, c.smaller);
    }
    // Four steps up from 90 is 150. A fifth does not exist, and such a move is refused whole,
    // leaving 90, rather than stopped at the last step.
    EXPECT_EQ(InterfaceScale{90}.neighbour(4).percent, 150);
    EXPECT_EQ(InterfaceScale{90}.neighbour(5).percent, 90);
    EXPECT_EQ(InterfaceScale{150}.neighbour(std::numeric_limits<int>::min()).percent, 150);
    EXPECT_EQ(InterfaceScale{90}.neighbour(std::numeric_limits<int>::max()).percent, 90);
}

TEST(InterfaceScaleTests, ScalesToWholePointsRoundedHalfAwayFromZeroExceptAtActualSize) {
    struct Case { int percent; double length; double scaled; };
    // Halves move away from zero on both sides: 125% of 10 is 12.5 and gives 13, and 90% of -5 is
    // -4.5 and gives -5.
    const Case cases[] = {{100, 0.5, 0.5},  {100, -7.25, -7.25}, {110, 0.5, 1},  {110, -0.5, -1},
                          {125, 10, 13},    {125, 2, 3},         {90, 5, 5},     {90, 15, 14},
                          {90, -5, -5},     {150, 3, 5},         {150, -3, -5},  {110, 0.4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% of " << c.length);
        EXPECT_EQ(InterfaceScale{c.percent}.scaled(c.length), c.scaled);
    }
}

TEST(InterfaceScaleTests, ANegativeLengthThatRoundsToZeroGivesPositiveZero) {
    for (const double length : {-0.0, -0.3}) {
        SCOPED_TRACE(length);
        // The sign bit is read because -0.0 == 0.0 holds, so an equality check could not tell the
        // two zeros apart.
        EXPECT_FALSE(std::signbit(InterfaceScale{110}.scaled(length)));
    }
    EXPECT_TRUE(std::signbit(InterfaceScale{100}.scaled(-0.0)));
}

TEST(InterfaceScaleTests, LengthsOutsideAnyScreenStayDoubles) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(InterfaceScale{125}.scaled(infinity), infinity);
    EXPECT_EQ(InterfaceScale{125}.scaled(-infinity), -infinity);
    EXPECT_EQ(InterfaceScale{150}.scaled(largest), infinity);
    // The multiplication comes before the division, so in double arithmetic largest * 90 already
    // overflows and the expected value is infinity.
    EXPECT_EQ(InterfaceScale{90}.scaled(largest), std::floor(largest * 90 / 100));
    // NaN is unequal even to itself, so this needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(InterfaceScale{110}.scaled(std::nan(""))));
    EXPECT_EQ(InterfaceScale{110}.width(infinity, 300), 268);
    EXPECT_EQ(InterfaceScale{110}.width(420, infinity), 462);
    EXPECT_EQ(InterfaceScale{110}.width(420, -infinity), 1);
}

TEST(InterfaceScaleTests, SheetWidthsKeep32PointsOfTheirRoomAndAtLeastOne) {
    struct Case { int percent; double base; std::optional<double> room; double width; };
    // The base is scaled first and then held to the room less 32: at 125%, 420 becomes 525, but a
    // room of 500 leaves 468. A room of 20 would leave -12, so the lower bound of 1 applies. No
    // room given means no upper bound.
    const Case cases[] = {{100, 420, 300, 268}, {100, 420, std::nullopt, 420}, {100, 420, 20, 1},
                          {100, 420, 1000, 420}, {100, 420, 452, 420},         {100, 420, 451, 419},
                          {125, 420, std::nullopt, 525}, {125, 420, 500, 468}, {100, 420.5, std::nullopt, 420.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% of " << c.base << " in " << c.room.value_or(-1));
        EXPECT_EQ(InterfaceScale{c.percent}.width(c.base, c.room), c.width);
    }
}

} // namespace
} // namespace lumvane
