/*
 * Checks the layout of the settings controls: the section list, the text size stepper, the row of
 * interface sizes, buttons and switches. Lengths that grow are rounded to whole points for the
 * size, while the 4 and 8 point insets stay fixed. Hit tests work on the same rectangles that are
 * laid out, with top and left edges inside and bottom and right edges outside, so a shared edge
 * belongs to one part. The tests pass the widths and bounds in, as the layout takes them from its
 * caller.
 */
#include "LumvaneCore/State/SettingsControlLayout.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Section = SettingsWalk::Section;

SettingsControlLayout at(int percent) { return {InterfaceScale{percent}}; }

TEST(SettingsControlLayoutTests, SectionListRowsAndPillGrowWithTheSizeButNotTheirInset) {
    struct Case { int percent; Size list; double rowTwo; Section section; Rect pill; };
    // The row is rounded before it is multiplied: at 125%, 26 becomes 32.5 and then 33, so three
    // rows take 99, where scaling 78 directly would give 98. The pill loses 8 at either side at
    // all four sizes, such as 200 - 16 = 184.
    const Case cases[] = {
        {100, {160, 78}, 26, Section::appearance, {8, 0, 144, 26}},
        {125, {200, 99}, 33, Section::notifications, {8, 33, 184, 33}},
        {90, {144, 69}, 23, Section::updates, {8, 46, 128, 23}},
        {150, {240, 117}, 39, Section::updates, {8, 78, 224, 39}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const auto layout = at(c.percent);
        EXPECT_EQ(layout.sectionListSize(), c.list);
        EXPECT_EQ(layout.sectionRow(1, c.list.width), Rect(0, c.rowTwo, c.list.width, c.rowTwo));
        EXPECT_EQ(layout.pill(c.section, c.list.width), c.pill);
    }
    EXPECT_EQ(at(100).pill(Section::appearance, 160).insetBy(SettingsControlLayout::strokeInset),
              Rect(8.5, 0.5, 143, 25));
}

TEST(SettingsControlLayoutTests, APressPicksTheRowUnderItAndNothingBelowTheLast) {
    struct Case { int percent; double y; std::optional<Section> section; };
    // The row follows from y divided by the row height: at 125%, 98.5 is still in the third row of
    // 33, and 99 is past the list.
    const Case cases[] = {{100, 0, Section::appearance},  {100, 25.9, Section::appearance},
                          {100, 26, Section::notifications}, {100, 30, Section::notifications},
                          {100, 77, Section::updates},    {100, 78, std::nullopt},
                          {100, 400, std::nullopt},       {125, 33, Section::notifications},
                          {125, 98.5, Section::updates},  {125, 99, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% at y " << c.y);
        EXPECT_EQ(at(c.percent).sectionAt(c.y), c.section);
    }
}

TEST(SettingsControlLayoutTests, StepperSizeAndWellsAtEverySize) {
    struct Case { int percent; Size size; Rect plus; };
    // The plus well is placed from the right edge: 122 - 4 - 26 = 92 at 100%. The height is the
    // well and both insets, 26 + 8 = 34.
    const Case cases[] = {{100, {122, 34}, {92, 4, 26, 26}},
                          {125, {152, 41}, {115, 4, 33, 33}},
                          {90, {111, 31}, {84, 4, 23, 23}},
                          {150, {179, 47}, {136, 4, 39, 39}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const auto layout = at(c.percent);
        EXPECT_EQ(layout.stepperSize(), c.size);
        EXPECT_EQ(layout.plusWell(c.size.width), c.plus);
        EXPECT_EQ(layout.minusWell(), Rect(4, 4, c.plus.width, c.plus.height));
        EXPECT_EQ(layout.controlHeight(), c.size.height);
    }
}

TEST(SettingsControlLayoutTests, WellsReportTheNeighbourSizeHeldToTheLimits) {
    using Sizes = std::vector<TerminalTextSize>;
    struct Case { Point at; int shown; Sizes reports; };
    // At 100% the wells span x 4 to 30 and 92 to 118, and y 4 to 30. A press in a well yields one
    // size even at a limit, while a press elsewhere yields an empty list.
    const Case cases[] = {
        {{9, 17}, 13, Sizes{TerminalTextSize(12)}},
        {{100, 17}, 13, Sizes{TerminalTextSize(14)}},
        {{9, 17}, 9, Sizes{TerminalTextSize(9)}},   // at the limit the shown size again
        {{100, 17}, 28, Sizes{TerminalTextSize(28)}},
        {{4, 4}, 13, Sizes{TerminalTextSize(12)}},  // the top-left edge is the well's
        {{30, 17}, 13, Sizes{}},                    // the right edge is not
        {{9, 30}, 13, Sizes{}},                     // nor the bottom one
        {{61, 17}, 13, Sizes{}},                    // between the wells, on the size
        {{2, 17}, 13, Sizes{}},                     // in the margin
        {{118, 17}, 13, Sizes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y << " showing " << c.shown);
        EXPECT_EQ(at(100).stepperReports(c.at, TerminalTextSize(c.shown), 122), c.reports);
    }
    EXPECT_EQ(SettingsControlLayout::sizeText(TerminalTextSize(13)), "13 pt");
}

TEST(SettingsControlLayoutTests, ScaleCellsShareRoundedEdgesAndCoverTheInside) {
    struct Case { double width; std::vector<double> edges; };
    // Six edges bound five cells. The inside starts 4 points in, and the edges are rounded, not
    // the widths, so neighbours meet without a gap: for 309 a cell is 301 / 5 = 60.2, the third
    // edge after the start is 184.6, so 185, and that cell is 61 wide.
    const Case cases[] = {{308, {4, 64, 124, 184, 244, 304}}, {309, {4, 64, 124, 185, 245, 305}},
                          // 60.5 per cell: the edges at 64.5, 185.5 and 306.5 go up
                          {310.5, {4, 65, 125, 186, 246, 307}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const Rect bounds(0, 0, c.width, 34);
        for (std::size_t index = 0; index < 5; ++index) {
            const Rect cell = SettingsControlLayout::scaleCell(index, bounds);
            EXPECT_EQ(cell.x, c.edges[index]) << index;
            EXPECT_EQ(cell.maxX(), c.edges[index + 1]) << index;
            EXPECT_EQ(cell.y, 4);
            EXPECT_EQ(cell.height, 26);
        }
    }
    // A half is rounded away from zero, so an inside starting at a negative half moves left.
    EXPECT_EQ(SettingsControlLayout::scaleCell(0, Rect(-4.5, 0, 100, 34)).x, -1);
}

TEST(SettingsControlLayoutTests, APressChoosesTheCellHoldingItTheRightOneOnASharedEdge) {
    const Rect bounds(0, 0, 309, 34);
    struct Case { Point at; std::optional<int> percent; };
    // The edges are 4, 64, 124, 185, 245 and 305, so x 184.9 is in the cell for 110 and 185
    // already in the one for 125.
    const Case cases[] = {{{4, 4}, 90},     {{63.9, 17}, 90},      {{64, 17}, 100},     {{185, 17}, 125},
                          {{184.9, 29.9}, 110}, {{304.9, 17}, 150}, {{305, 17}, std::nullopt},
                          {{3.9, 17}, std::nullopt}, {{150, 3}, std::nullopt}, {{150, 30}, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        const auto chosen = SettingsControlLayout::scaleAt(c.at, bounds);
        EXPECT_EQ(chosen.has_value(), c.percent.has_value());
        // Both must hold a value before they are read; a mismatch has been reported by the check
        // above.
        if (chosen && c.percent) {
            EXPECT_EQ(chosen->percent, *c.percent);
        }
    }
    // The marker is drawn in by 2.5 points on all sides: 60 - 5 = 55 wide.
    EXPECT_EQ(at(100).chosenCell(Rect(64, 4, 60, 26)), Rect(66.5, 6.5, 55, 21));
}

TEST(SettingsControlLayoutTests, ButtonsFitTheirTitleAndSwitchesTheirNaturalSize) {
    // The title width is rounded up, so the text is not cut: 100.3 becomes 101, and 32 for the
    // sides makes 133. It is taken as measured at the current size and not scaled again.
    EXPECT_EQ(at(100).buttonSize(100.3), Size(133, 34));
    EXPECT_EQ(at(125).buttonSize(125.2), Size(126 + 38, 41));
    // The natural size is scaled and then gets 4 points on each side: at 125%, 38 becomes 47.5,
    // then 48, and with 8 more 56.
    EXPECT_EQ(at(100).switchSize({38, 22}), Size(46, 30));
    EXPECT_EQ(at(125).switchSize({38, 22}), Size(56, 36));
    EXPECT_EQ(at(150).switchSize({48, 26}), Size(80, 47));
}

TEST(SettingsControlLayoutTests, PressesAreHeldToTheNearestFineStep) {
    struct Case { double delivered; double pressed; };
    // The steps are 1/256 of a point: 77.99 × 256 is about 19965.4, and 19965 / 256 is
    // 77.98828125. This repairs tiny errors in delivered positions; otherwise 63.999996 would fall
    // in the cell left of an edge at 64.
    const Case cases[] = {{63.999996185302734, 64}, {2.0000002384185791, 2}, {26.5, 26.5}, {-0.0000001, 0}, {77.99, 77.98828125}};
    for (const auto& c : cases)
        EXPECT_EQ(SettingsControlLayout::pressed(c.delivered), c.pressed) << c.delivered;
}

} // namespace
} // namespace lumvane
