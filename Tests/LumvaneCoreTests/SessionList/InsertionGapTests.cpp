#include "LumvaneCore/SessionList/InsertionGap.h"

#include <climits>

#include <gtest/gtest.h>

using lumvane::InsertionGap;

TEST(InsertionGapTests, DropIndexCloseUpBehindTheItemAndRefusesNoOps) {
    struct Case { int index; int gap; int count; std::optional<int> target; };
    const Case cases[] = {
        {2, 2, 5, std::nullopt}, // right before the item itself
        {2, 3, 5, std::nullopt}, // right after it
        {2, 0, 5, 0},
        {2, 1, 5, 1},
        {2, 4, 5, 3},
        {2, 5, 5, 4},            // after the last item: the item's slot closes up
        {2, 6, 5, std::nullopt}, // no such gap
        {2, -1, 5, std::nullopt},
        {0, 0, 0, std::nullopt},
        {0, 1, 1, std::nullopt},
        {0, 2, 1, std::nullopt},
        {0, 2, 2, 1},
        {1, 0, 2, 0},
        {0, 0, -1, std::nullopt}, // a negative count has no gaps
        {INT_MAX, 0, INT_MAX, 0},
        {INT_MAX - 1, INT_MAX, INT_MAX, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "item " << c.index << " into gap " << c.gap << " of " << c.count);
        EXPECT_EQ(InsertionGap::neighbour(c.index, c.gap, c.count), c.target);
    }
}
