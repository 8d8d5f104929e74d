/*
 * Checks that ages and counts both end at 10 + 36 + 6 = 52, and that the lane stays 36 wide either
 * way.
 */
#include "LumvaneCore/SessionList/TrailingRail.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

TEST(TrailingRailTests, AgesAndCountsEndBeforeTheLaneWithOrWithoutAChord) {
    const TrailingRail rail{.inset = 10, .lane = 36, .spacing = 6};
    EXPECT_EQ(rail.laneWidth(true), 36);
    EXPECT_EQ(rail.laneWidth(false), 36);
    EXPECT_EQ(rail.ageEdge(), 52);
    EXPECT_EQ(rail.countEdge(), 52);
}

} // namespace
