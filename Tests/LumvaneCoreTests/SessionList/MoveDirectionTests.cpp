/*
 * Pins the two directions as signed steps, -1 for up and 1 for down, with up listed first.
 */
#include "LumvaneCore/SessionList/MoveDirection.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(MoveDirectionTests, UpStepsBackAndDownStepsForwardInThatOrder) {
    EXPECT_EQ(allMoveDirections, (std::array{MoveDirection::up, MoveDirection::down}));
    EXPECT_EQ(step(MoveDirection::up), -1);
    EXPECT_EQ(step(MoveDirection::down), 1);
}
