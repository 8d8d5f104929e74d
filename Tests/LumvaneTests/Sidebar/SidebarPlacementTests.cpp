// Where the list's groups stand: headers, clipping bodies and their sheets, at both ends of the
// interface sizes and while a group shuts.

#include <gtest/gtest.h>

#include "Lumvane/Sidebar/SidebarPlacement.h"

namespace lumvane {
namespace {

// Checks the list's layout arithmetic without any widget: groups of line counts and shut fractions
// go in, rectangles come out. Headers and bodies are placed in the list, while a sheet is placed
// inside its body, which clips it. Shutting a group shortens the body and slides the sheet up by
// the same amount.
struct PlacementCase {
    const char* name;
    std::vector<SidebarPlacement::Group> groups;
    int percent;
    std::vector<double> headers;
    std::vector<Rect> bodies;
    std::vector<Rect> sheets;
    double height;
};

TEST(SidebarPlacementTests, HeadersBodiesAndSheetsStandWhereTheListNeedsThem) {
    // At 100 % the first header stands at 6 and is 26 tall, so its body starts at 32; two lines
    // make 52, and a gap of 6 puts the next header at 90. Nothing is added below the last body.
    // Half shut, 26 of 52 remain and the sheet starts at -26.
    const std::vector<PlacementCase> cases{
        {"four open groups, the second without sessions",
         {{2, 0}, {1, 0}, {3, 0}, {1, 0}},
         100,
         {6, 90, 148, 258},
         {{0, 32, 200, 52}, {0, 116, 200, 26}, {0, 174, 200, 78}, {0, 284, 200, 26}},
         {{0, 0, 200, 52}, {0, 0, 200, 26}, {0, 0, 200, 78}, {0, 0, 200, 26}},
         310},
        {"the same at 150 %",
         {{2, 0}, {1, 0}, {3, 0}, {1, 0}},
         150,
         {9, 135, 222, 387},
         {{0, 48, 200, 78}, {0, 174, 200, 39}, {0, 261, 200, 117}, {0, 426, 200, 39}},
         {{0, 0, 200, 78}, {0, 0, 200, 39}, {0, 0, 200, 117}, {0, 0, 200, 39}},
         465},
        {"a shut group: no body, its sheet wholly above",
         {{3, 1}, {1, 0}},
         100,
         {6, 38},
         {{0, 32, 200, 0}, {0, 64, 200, 26}},
         {{0, -78, 200, 78}, {0, 0, 200, 26}},
         90},
        {"half shut: the body shows the lower half of its sheet",
         {{2, 0.5}},
         100,
         {6},
         {{0, 32, 200, 26}},
         {{0, -26, 200, 52}},
         58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SidebarPlacement placed(c.groups, 200, InterfaceScale{c.percent});
        // Stops the case here on a wrong count, because the loop below indexes both lists
        // together.
        ASSERT_EQ(placed.groups.size(), c.groups.size());
        for (std::size_t index = 0; index < c.groups.size(); ++index) {
            EXPECT_EQ(placed.groups[index].header, (Rect{0, c.headers[index], 200, c.percent == 150 ? 39.0 : 26.0}));
            EXPECT_EQ(placed.groups[index].body, c.bodies[index]);
            EXPECT_EQ(placed.groups[index].sheet, c.sheets[index]);
        }
        EXPECT_DOUBLE_EQ(placed.height, c.height);
    }
}

TEST(SidebarPlacementTests, LinesStackDownTheirSheet) {
    EXPECT_EQ(SidebarPlacement::line(0, 180, InterfaceScale{100}), (Rect{0, 0, 180, 26}));
    EXPECT_EQ(SidebarPlacement::line(2, 180, InterfaceScale{150}), (Rect{0, 78, 180, 39}));
}

} // namespace
} // namespace lumvane
