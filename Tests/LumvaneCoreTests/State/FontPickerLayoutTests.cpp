/*
 * Pins the geometry of the font picker: its fixed parts, its rows, and the scrolling over them.
 * Row height and margin are rounded for the size first and multiplied afterwards, and the margin
 * follows the last row. Hit testing, visibleRect and scrolledTo have to agree on that margin, or
 * the end of the list could not be reached properly.
 */
#include "LumvaneCore/State/FontPickerLayout.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

FontPickerLayout at(int percent) { return {InterfaceScale{percent}}; }

TEST(FontPickerLayoutTests, PartsAtEachSize) {
    struct Case { int percent; double height; Rect field; Rect rule; Rect scroll; };
    // The scroll part holds five rows and the margin: 5 × 26 + 4 = 134 at 100%, and 5 × 33 + 5 =
    // 170 at 125%. The field is centred between the top of the box and the top of the list, which
    // can give halves: 4 + (42 - 4 - 23) / 2 = 11.5.
    const Case cases[] = {
        {100, 172, {16, 10, 268, 18}, {4, 33, 292, 1}, {4, 34, 292, 134}},
        {125, 216, {19, 11.5, 262, 23}, {4, 41, 292, 1}, {4, 42, 292, 170}},
        {90, 154, {15, 9.5, 270, 16}, {4, 30, 292, 1}, {4, 31, 292, 119}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const auto layout = at(c.percent);
        EXPECT_EQ(layout.height(), c.height);
        EXPECT_EQ(layout.field(300), c.field);
        EXPECT_EQ(layout.rule(300), c.rule);
        EXPECT_EQ(layout.scroll(300), c.scroll);
        EXPECT_EQ(layout.box(300), Rect(4, 4, 292, c.height - 8));
        EXPECT_EQ(layout.scroll(300).maxY() + FontPickerLayout::boxInset, c.height) << "the list ends at the box";
    }
}

TEST(FontPickerLayoutTests, RowsListHeightAndRowsFromHeights) {
    const auto layout = at(100);
    EXPECT_EQ(layout.listHeight(0), 30) << "one row at least";
    EXPECT_EQ(layout.listHeight(300), 7804);
    EXPECT_EQ(layout.row(2, 250), Rect(0, 52, 250, 26));
    struct Case { double y; std::size_t rows; std::optional<std::size_t> row; };
    // With three rows, 77.9 is still in row 2, but at 78 the margin starts and nothing is hit. An
    // empty list keeps a height of 30, yet y 5 finds no row in it.
    const Case cases[] = {{0, 3, 0},  {25.9, 3, 0}, {26, 3, 1}, {77.9, 3, 2},
                          {78, 3, std::nullopt}, {80, 3, std::nullopt}, {5, 0, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << " of " << c.rows);
        EXPECT_EQ(layout.rowAt(c.y, c.rows), c.row);
    }
}

TEST(FontPickerLayoutTests, OnlyTheLastRowBringsTheMarginIntoView) {
    const auto layout = at(100);
    EXPECT_EQ(layout.visibleRect(3, 10, 250), Rect(0, 78, 250, 26));
    EXPECT_EQ(layout.visibleRect(9, 10, 250), Rect(0, 234, 250, 30));
    EXPECT_EQ(at(150).visibleRect(0, 1, 250), Rect(0, 0, 250, 45));
}

TEST(FontPickerLayoutTests, RowsBetweenHeightsAreThoseThatMeetThem) {
    using Span = std::pair<std::size_t, std::size_t>;
    struct Case { double top; double bottom; std::size_t rows; Span span; };
    // Spans are half-open and capped at the row count: 134 / 26 is about 5.15, so row 5 is partly
    // in view and the end is 6. An empty range gives {0, 0}, wherever it lies.
    const Case cases[] = {{0, 134, 300, {0, 6}},   {26, 160, 300, {1, 7}}, {13, 147, 300, {0, 6}},
                          {0, 134, 3, {0, 3}},     {7700, 7834, 300, {296, 300}},
                          {50, 50, 300, {0, 0}},   {-20, 10, 300, {0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << "…" << c.bottom);
        EXPECT_EQ(at(100).rowsBetween(c.top, c.bottom, c.rows), c.span);
    }
}

TEST(FontPickerLayoutTests, ScrollingMovesAsLittleAsItCan) {
    struct Case { Rect wanted; double offset; double page; double scrolled; };
    // A rectangle below the view is brought up by its bottom edge: 234 + 30 - 134 = 130. One
    // taller than the page goes by its top instead, so the last case gives 100 and not 300 - 134 =
    // 166.
    const Case cases[] = {{{0, 52, 250, 26}, 0, 134, 0},       // in view already
                          {{0, 234, 250, 30}, 0, 134, 130},    // the last row with its margin
                          {{0, 26, 250, 26}, 130, 134, 26},    // above the view
                          {{0, 0, 0, 0}, 130, 134, 0},         // the top
                          {{0, 0, 250, 200}, 100, 134, 0},     // taller than the page: its top
                          {{0, 100, 250, 200}, 0, 134, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wanted.y << " from " << c.offset);
        EXPECT_EQ(FontPickerLayout::scrolledTo(c.wanted, c.offset, c.page), c.scrolled);
    }
    // The band loses 4 points at either side and then half a point all round: 250 - 8 - 1 = 241
    // wide.
    EXPECT_EQ(at(100).litBand(Rect(0, 26, 250, 26)), Rect(4.5, 26.5, 241, 25));
}

} // namespace
} // namespace lumvane
