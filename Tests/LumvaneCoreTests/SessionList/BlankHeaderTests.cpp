/*
 * A table of lists checks where the blank part ends: the larger number of a pinned list, the one
 * number of a floating list, 0 for a hidden one.
 */
#include "LumvaneCore/SessionList/BlankHeader.h"

#include <gtest/gtest.h>

using namespace lumvane;
using List = BlankHeader::List;

namespace {

TEST(BlankHeaderTests, TheBlankPartEndsAtTheListsFurthestEdge) {
    struct Case {
        List list;
        double end;
    };
    const Case cases[] = {
        {List::pinned(250, 258), 258},
        {List::pinned(300, 258), 300},
        {List::floating(240), 240},
        {List::hidden(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        EXPECT_EQ(BlankHeader::end(c.list), c.end);
        // The range is half open: with an end of 258, 257.9 is inside and 258 is not.
        EXPECT_TRUE(BlankHeader::contains(c.end - 0.1, c.list));
        EXPECT_FALSE(BlankHeader::contains(c.end, c.list));
    }
    EXPECT_FALSE(BlankHeader::contains(0, List::hidden()));
    EXPECT_FALSE(BlankHeader::contains(500, List::hidden()));
}

} // namespace
