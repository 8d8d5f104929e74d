/*
 * Pins how sections are shared out over side-by-side columns without changing their order. A
 * layout is a list of half-open index ranges, so {0, 2} holds sections 0 and 1. Splitting balances
 * heights for a given number of columns, column width says how much room a range needs, and the
 * layout call joins the two by settling for fewer columns until the result fits.
 */
#include "LumvaneCore/Commands/QuietColumns.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

using Layout = QuietColumns::Layout;
using Section = QuietColumns::Section;

// The argument order is height, chord, title, head; a head of 0 never decides a column's width.
Section sized(double height, double chord, double title, double head = 0) { return {height, chord, title, head}; }

} // namespace

TEST(QuietColumnsTests, SplitTakesTheLowestTallestColumnAndTheFirstOfEqualCuts) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::vector<double> heights;
        int columns;
        double gap;
        Layout layout;
    };
    // A split is judged by its tallest column. With a gap of 25, cutting {30, 10, 10, 10} after
    // the first section gives 30 and 80, while cutting after the second gives 65 and 45, so the
    // second cut wins. Heights that are not finite cannot be balanced and fall back to one column.
    const Case cases[] = {
        {"the cut after the second section is lowest", {100, 50, 50, 100}, 2, 0, {{0, 2}, {2, 4}}},
        {"four equal sections meet in the middle", {10, 10, 10, 10}, 2, 0, {{0, 2}, {2, 4}}},
        {"a tie goes to the shorter first column", {10, 10, 10}, 2, 0, {{0, 1}, {1, 3}}},
        {"without gaps the tall section stands alone", {30, 10, 10, 10}, 2, 0, {{0, 1}, {1, 4}}},
        {"gaps between stacked sections tip the balance", {30, 10, 10, 10}, 2, 25, {{0, 2}, {2, 4}}},
        {"three columns, the first of two equal cuts", {40, 10, 10, 20, 20}, 3, 0, {{0, 1}, {1, 3}, {3, 5}}},
        {"more columns than sections", {10, 20}, 5, 0, {{0, 1}, {1, 2}}},
        {"no column asked for", {10, 20}, 0, 0, {{0, 2}}},
        {"an infinite height leaves one column", {10, infinity, 10}, 2, 0, {{0, 3}}},
        {"a height that is no number leaves one column", {10, std::nan(""), 10}, 2, 0, {{0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QuietColumns::split(c.heights, c.columns, c.gap), c.layout);
    }
}

TEST(QuietColumnsTests, AColumnIsAsWideAsItsChordsAndTitlesOrItsWidestHeading) {
    const Section narrow = sized(10, 20, 50, 30);
    const Section wideHeading = sized(10, 5, 10, 120);
    // The widest chord and the widest title may come from different sections: 40 + 8 + 50 is 98 in
    // the second check. A heading spans both parts, so it competes with that sum and is not added
    // to it.
    EXPECT_EQ(QuietColumns::columnWidth(std::vector{narrow}, 8), 78);
    EXPECT_EQ(QuietColumns::columnWidth(std::vector{narrow, sized(10, 40, 20, 0)}, 8), 98);
    EXPECT_EQ(QuietColumns::columnWidth(std::vector{narrow, wideHeading}, 8), 120);
    EXPECT_EQ(QuietColumns::columnWidth(std::vector<Section>{}, 8), 8);
}

// Four sections each 100 wide (chord 30, lane 10, title 60), with a gap of 20 between columns:
// four columns need 460, three 340, two 220, one 100.
TEST(QuietColumnsTests, LayoutTakesAsManyColumnsAsFitTheRoom) {
    const std::vector<Section> four(4, sized(50, 30, 60));
    struct Case {
        double width;
        int most;
        Layout layout;
    };
    // The widths sit on both sides of each threshold: 460 still holds four columns and 459 drops
    // to three. One column is the floor, even in a width of 50 or when none are allowed.
    const Case cases[] = {
        {1000, 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {460, 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {459, 4, {{0, 1}, {1, 2}, {2, 4}}},
        {339, 4, {{0, 2}, {2, 4}}},
        {220, 4, {{0, 2}, {2, 4}}},
        {219, 4, {{0, 4}}},
        {50, 4, {{0, 4}}},
        {1000, 3, {{0, 1}, {1, 2}, {2, 4}}},
        {1000, 1, {{0, 4}}},
        {1000, 0, {{0, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << ", most " << c.most);
        EXPECT_EQ(QuietColumns::layout(four, c.width, c.most, 10, 20, 6), c.layout);
    }
    EXPECT_EQ(QuietColumns::layout(std::vector{sized(50, 30, 60)}, 1000, 4, 10, 20, 6), (Layout{{0, 1}}));
    EXPECT_EQ(QuietColumns::layout(std::vector<Section>{}, 1000, 4, 10, 20, 6), Layout{});
}

TEST(QuietColumnsTests, AWideHeadingCanKeepColumnsFromFitting) {
    // Two columns of plain sections fit 220; a note as wide as 200 in the second half does not.
    std::vector<Section> sections(4, sized(50, 30, 60));
    EXPECT_EQ(QuietColumns::layout(sections, 220, 2, 10, 20, 6), (Layout{{0, 2}, {2, 4}}));
    // The second column now needs 200, so the pair needs 100 + 20 + 200 = 320. Widths are taken
    // per column, not as one shared width.
    sections[3].head = 200;
    EXPECT_EQ(QuietColumns::layout(sections, 220, 2, 10, 20, 6), (Layout{{0, 4}}));
    // The two sections differ in their head alone, so the hash has to take it in.
    EXPECT_NE(std::hash<Section>{}(sections[0]), std::hash<Section>{}(sections[3]));
}
