/*
 * Checks the numbers behind the slide from one workspace's list to another's: easing, offsets,
 * fading and duration.
 */
#include "LumvaneCore/Sessions/WorkspaceSlide.h"

#include <gtest/gtest.h>

#include <limits>

namespace lumvane {
namespace {

TEST(WorkspaceSlideTests, EasesTheArrivingListInAndFadesTheLeavingOne) {
    using Arriving = WorkspaceSlide::Arriving;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double progress;
        double eased;
        double leading;
        double trailing;
        double leaving;
    };
    // At 0.5 the eased value is 1 - 0.5³ = 0.875, which leaves 32 × 0.125 = 4 of the offset and
    // 0.125 of the leaving list. Progress outside 0 to 1 is held to that range, and NaN counts as
    // 0.
    const Case cases[] = {
        {0, 0, -32, 32, 1},   {0.5, 0.875, -4, 4, 0.125}, {1, 1, 0, 0, 0},
        {2, 1, 0, 0, 0},      {-1, 0, -32, 32, 1},        {nan, 0, -32, 32, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(WorkspaceSlide::eased(c.progress), c.eased);
        EXPECT_EQ(WorkspaceSlide::strip(c.progress, Arriving::leading), c.leading);
        EXPECT_EQ(WorkspaceSlide::strip(c.progress, Arriving::trailing), c.trailing);
        EXPECT_EQ(WorkspaceSlide::leaving(c.progress), c.leaving);
    }
    // The leaving list moves away from the arriving one, hence the opposite sign to its start at
    // -32.
    EXPECT_EQ(WorkspaceSlide::departure(Arriving::leading), 32);
    EXPECT_EQ(WorkspaceSlide::departure(Arriving::trailing), -32);
    EXPECT_EQ(WorkspaceSlide::duration(false), 0.14);
    EXPECT_EQ(WorkspaceSlide::duration(true), 0);
}

} // namespace
} // namespace lumvane
