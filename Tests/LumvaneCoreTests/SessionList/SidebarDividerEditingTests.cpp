/*
 * Checks the edit of the sidebar's width from start to finish. The make function yields an edit
 * only when the lengths are finite and leave room for the narrowest column; adjust and set then
 * move the preview within the limits, while the original width stays as it was. The last tests
 * cover when an edit still fits its layout, and where the indicator is drawn.
 */
#include "LumvaneCore/SessionList/SidebarDividerEditing.h"

#include <gtest/gtest.h>

#include "Support/NonFiniteLengths.h"

using namespace lumvane;
using Limits = SidebarDividerEditing::Limits;

namespace lumvane {
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}
} // namespace lumvane

namespace {
using lumvane::testing::notANumber;
using lumvane::testing::infinity;
} // namespace

TEST(SidebarDividerEditingTests, StartsOnlyWhereTheRoomHoldsTheNarrowestColumn) {
    struct Case {
        const char* name;
        double width;
        double room;
        double detailMinimum;
        std::optional<Limits> limits;
    };
    // The upper limit is the room less the pane side's minimum less 1, capped at 400: 700 - 500 -
    // 1 = 199, and 1000 - 400 - 1 = 599 becomes 400. At 681 it is 180, equal to the lower limit,
    // which still counts as enough.
    const Case cases[] = {
        {"the pane side leaves 199", 250, 700, 500, Limits{180, 199}},
        {"the pane side leaves 99", 250, 700, 600, std::nullopt},
        {"never wider than 400", 250, 1000, 400, Limits{180, 400}},
        {"exactly the narrowest", 250, 681, 500, Limits{180, 180}},
        {"a width that is not a number", notANumber, 1000, 400, std::nullopt},
        {"an infinite width", infinity, 1000, 400, std::nullopt},
        {"no room", 250, 0, 0, std::nullopt},
        {"a room that is not a number", 250, notANumber, 0, std::nullopt},
        {"an infinite room", 250, infinity, 0, std::nullopt},
        {"a pane side that is not a number", 250, 1000, notANumber, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto edit = SidebarDividerEditing::make(c.width, c.room, 600, c.detailMinimum, 1, 4);
        // A mismatch has to end the test here, since the lines below dereference both optionals.
        ASSERT_EQ(edit.has_value(), c.limits.has_value());
        if (!edit) continue;
        EXPECT_EQ(edit->limits(), *c.limits);
        EXPECT_EQ(edit->original(), c.width);
        EXPECT_EQ(edit->preview(), c.width);
    }
}

TEST(SidebarDividerEditingTests, StepsByAHundredthOrATwentiethOfTheRoom) {
    // A room of 1000 makes the small step 10 and the large one 50, with limits 180 and 400.
    auto edit = *SidebarDividerEditing::make(250, 1000, 600, 400, 1, 4);
    EXPECT_TRUE(edit.adjust(true, false));
    EXPECT_EQ(edit.preview(), 260);
    EXPECT_TRUE(edit.adjust(true, true));
    EXPECT_EQ(edit.preview(), 310);
    EXPECT_TRUE(edit.adjust(false, false));
    EXPECT_EQ(edit.preview(), 300);
    EXPECT_TRUE(edit.adjust(true, true));
    EXPECT_TRUE(edit.adjust(true, true));
    EXPECT_EQ(edit.preview(), 400);
    // False means that the preview did not change: it already stands at the upper limit.
    EXPECT_FALSE(edit.adjust(true, false));
    EXPECT_EQ(edit.preview(), 400);
    EXPECT_EQ(edit.original(), 250);

    EXPECT_FALSE(edit.set(notANumber));
    EXPECT_FALSE(edit.set(infinity));
    // 900 is cut to 400, where the preview already is; 10 below is cut to 180, which is a change.
    EXPECT_FALSE(edit.set(900));
    EXPECT_TRUE(edit.set(10));
    EXPECT_EQ(edit.preview(), 180);
    EXPECT_FALSE(edit.adjust(false, true));
}

TEST(SidebarDividerEditingTests, AColumnNarrowerThanTheLimitIsPreviewedUntilTheFirstStep) {
    // The starting width is not pulled up to 180 by itself. The first step is: 150 + 10 and 150 -
    // 10 both end at 180, so even a step down widens the column.
    auto edit = *SidebarDividerEditing::make(150, 1000, 600, 400, 1, 4);
    EXPECT_EQ(edit.preview(), 150);
    EXPECT_TRUE(edit.adjust(true, false));
    EXPECT_EQ(edit.preview(), 180);
    auto downward = *SidebarDividerEditing::make(150, 1000, 600, 400, 1, 4);
    EXPECT_TRUE(downward.adjust(false, false));
    EXPECT_EQ(downward.preview(), 180);
}

TEST(SidebarDividerEditingTests, MatchesTheLayoutItWasMadeFor) {
    auto edit = *SidebarDividerEditing::make(250, 1000, 600, 400, 1, 4);
    EXPECT_TRUE(edit.matches(1000, 600, 4));
    EXPECT_FALSE(edit.matches(1001, 600, 4));
    EXPECT_FALSE(edit.matches(1000, 599, 4));
    EXPECT_FALSE(edit.matches(1000, 600, 5));
}

TEST(SidebarDividerEditingTests, DrawsTheIndicatorAcrossTheCardEdge) {
    // The strip is 6 wide around x = 258, 8 past the column's right edge, so it starts at 255.
    // Vertically it is inset by 8 at both ends: y is 20 + 8 and the height 700 - 16. In the next
    // case 10 - 16 would be negative, and the height stops at 0.
    EXPECT_EQ(SidebarDividerEditing::indicatorFrame({0, 0, 250, 700}, {0, 20, 1000, 700}, 8), Rect(255, 28, 6, 684));
    EXPECT_EQ(SidebarDividerEditing::indicatorFrame({10, 0, 250, 10}, {0, 0, 1000, 10}, 8), Rect(265, 8, 6, 0));
    EXPECT_EQ(std::string(SidebarDividerEditing::hint), "← / → Adjust · Return Done · Esc Cancel");
    EXPECT_EQ(std::string(SidebarDividerEditing::hiddenReason), "Show the sidebar to adjust its width.");
}
