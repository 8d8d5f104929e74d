/*
 * Checks that of the three layout causes only a new host room also sizes trees off screen.
 */
#include "LumvaneCore/Panes/PaneLayoutCause.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(PaneLayoutCauseTests, OnlyANewHostRoomSizesTheTreesOffScreen) {
    EXPECT_TRUE(sizesHiddenTrees(PaneLayoutCause::hostRoom));
    EXPECT_FALSE(sizesHiddenTrees(PaneLayoutCause::treeAct));
    EXPECT_FALSE(sizesHiddenTrees(PaneLayoutCause::arrival));
}
