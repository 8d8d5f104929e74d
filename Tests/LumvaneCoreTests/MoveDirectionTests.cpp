#include "LumvaneCore/MoveDirection.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(MoveDirectionTests, UpStepsBackAndDownStepsForwardInThatOrder) {
    ASSERT_EQ(allMoveDirections.size(), 2u);
    EXPECT_EQ(allMoveDirections[0], MoveDirection::up);
    EXPECT_EQ(step(MoveDirection::up), -1);
    EXPECT_EQ(step(MoveDirection::down), 1);
}
