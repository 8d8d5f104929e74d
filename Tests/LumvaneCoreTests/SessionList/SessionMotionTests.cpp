/*
 * Pins the cycle of the working mark and the conditions under which it is animated.
 */
#include "LumvaneCore/SessionList/SessionMotion.h"

#include <vector>

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

TEST(SessionMotionTests, TheMarkStepsRoundSixPlaces) {
    EXPECT_EQ(SessionMotion::beat, 0.15);
    EXPECT_EQ(SessionMotion::step(0), 1);
    EXPECT_EQ(SessionMotion::step(4), 5);
    // The next step is counted modulo six: 5 + 1 wraps to 0, and 6 + 1 gives 1.
    EXPECT_EQ(SessionMotion::step(5), 0);
    EXPECT_EQ(SessionMotion::step(6), 1);
    EXPECT_EQ(SessionMotion::step(-1), 0);
    EXPECT_EQ(SessionMotion::step(-7), 0);
}

TEST(SessionMotionTests, RunsOnlyWhileSomethingWorksInAVisibleWindowWithMotion) {
    const std::vector<LineMark> working{LineMark::blank, LineMark::dot, LineMark::ring};
    const std::vector<LineMark> quiet{LineMark::blank, LineMark::dot};
    EXPECT_TRUE(SessionMotion::runs(working, true, false));
    EXPECT_FALSE(SessionMotion::runs(quiet, true, false));
    // The vector type is spelled out because bare braces could also initialise the bool of the
    // other overload.
    EXPECT_FALSE(SessionMotion::runs(std::vector<LineMark>{}, true, false));
    EXPECT_FALSE(SessionMotion::runs(working, false, false));
    // The third argument switches motion off, and it wins even over a working line in a visible
    // window.
    EXPECT_FALSE(SessionMotion::runs(working, true, true));
    EXPECT_TRUE(SessionMotion::runs(true, true, false));
    EXPECT_FALSE(SessionMotion::runs(false, true, false));
}

} // namespace
