/*
 * Pins how a scrolling list of rows gets its width, its largest height, and the height and
 * starting row chosen from its row heights. The width and the limit come from static functions,
 * while the height and starting row are worked out together by the constructor. Exact results are
 * compared, so a changed margin or padding shows up here as a failing number.
 */
#include "LumvaneCore/Commands/PaletteViewport.h"

#include <vector>

#include <gtest/gtest.h>

using namespace lumvane;

// The base of 660 is scaled first and then held to the room less 32, a margin that does not scale:
// at 150 % in 800, 990 becomes 768. A room of 20 would leave -12, so the width stops at 1.
TEST(PaletteViewportTests, WidthIsTheScaledBaseHeldWithinTheRoom) {
    struct Case {
        int percent;
        std::optional<double> room;
        double width;
    };
    const Case cases[] = {{100, std::nullopt, 660}, {125, std::nullopt, 825}, {90, std::nullopt, 594},
                          {100, 500, 468},          {100, 1000, 660},         {150, 800, 768},
                          {100, 20, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% in " << c.room.value_or(-1));
        EXPECT_EQ(PaletteViewport::width(InterfaceScale::stored(c.percent), c.room), c.width);
    }
}

// A room of 300 less 100 and a further 48 leaves 152. In a room of 100 that sum is negative, so
// the row height of 40 wins.
TEST(PaletteViewportTests, LimitKeepsRoomFreeButNeverDropsBelowTheFirstWholeRow) {
    EXPECT_EQ(PaletteViewport::limit(std::nullopt, 100, 336, 40), 336);
    EXPECT_EQ(PaletteViewport::limit(800, 100, 336, 40), 336);
    EXPECT_EQ(PaletteViewport::limit(300, 100, 336, 40), 152);
    EXPECT_EQ(PaletteViewport::limit(100, 100, 336, 40), 40);
}

TEST(PaletteViewportTests, HeightEndsOnAWholeRowAndTheInitialRowShowsTheFirstEntry) {
    struct Case {
        const char* what;
        std::vector<double> heights;
        std::set<int> entryRows;
        double limit;
        double height;
        int initialRow;
    };
    // Rows are added while they fit: 30 + 40 is 70, and another 40 would pass 100, so the list
    // ends at 70. When no entry row fits, the height is the whole limit and the list starts at the
    // first entry row.
    const Case cases[] = {
        {"no rows", {}, {}, 300, 6, 0},
        {"no rows in a smaller limit", {}, {}, 4, 4, 0},
        {"every row fits, with the padding", {30, 40, 40}, {1, 2}, 300, 116, 0},
        {"every row fits, the padding held to the limit", {30, 40, 40}, {1, 2}, 112, 112, 0},
        {"ends after the entry row that fitted", {30, 40, 40, 40}, {1, 2, 3}, 100, 70, 0},
        {"the first entry row is cut, so the list starts there", {30, 80}, {1}, 100, 100, 1},
        {"a row taller than the limit after a fitted entry", {40, 200}, {0, 1}, 100, 100, 0},
        {"only headings before the overflow", {30, 30, 50}, {2}, 100, 100, 2},
        {"ends on the whole entry row under a heading", {60, 30, 50}, {1, 2}, 100, 90, 0},
        {"a negative limit counts as nothing", {30, 40}, {1}, -5, 0, 1},
        {"entry rows naming no row", {30, 40}, {7}, 20, 20, 0},
        {"no entry rows at all", {30, 40}, {}, 20, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PaletteViewport viewport(c.heights, c.entryRows, c.limit, 6);
        EXPECT_EQ(viewport.height, c.height);
        EXPECT_EQ(viewport.initialRow, c.initialRow);
    }
}
