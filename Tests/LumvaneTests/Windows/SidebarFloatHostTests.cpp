// The floating list's width over windows of every size.

#include <gtest/gtest.h>

#include <optional>

#include "Lumvane/Windows/SidebarFloatHost.h"

namespace lumvane {
namespace {

// The column's kept width, 3 points clear of both window edges, never narrower than 180; 180
// without a window.
TEST(SidebarFloatHostTests, TheFloatingListHasTheColumnsWidthWithinTheWindow) {
    struct Case {
        std::optional<double> room;
        double kept;
        double width;
    };
    for (const Case& each : {Case{std::nullopt, 298, 180}, Case{1200, 298, 298}, Case{1200, 400, 400},
                             Case{304, 298, 298}, Case{250, 298, 244}, Case{186, 298, 180}, Case{100, 298, 180},
                             Case{0, 180, 180}}) {
        SCOPED_TRACE(::testing::Message() << each.room.value_or(-1) << " " << each.kept);
        EXPECT_EQ(SidebarFloatHost::width(each.room, each.kept), each.width);
    }
}

} // namespace
} // namespace lumvane
