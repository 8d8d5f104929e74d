/*
 * Checks when a name and the lane beside it both fit, the name needing eight average characters.
 * At scales of 100 % and below the lane stays even when the name gets less.
 */
#include "LumvaneCore/SessionList/NameRoom.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

TEST(NameRoomTests, ANameKeepsEightAverageCharactersBesideTheLane) {
    struct Case {
        double room;
        double lane;
        double character;
        int percent;
        bool leaves;
        bool keeps;
    };
    const Case cases[] = {
        {100, 40, 8, 150, false, false}, // 64 > 60
        {100, 40, 8, 125, false, false},
        {100, 40, 8, 110, false, false},
        {100, 40, 8, 100, false, true},
        {100, 40, 8, 90, false, true},
        {104, 40, 8, 150, true, true}, // exactly 64
        {30, 40, 0, 150, false, false}, // no room at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.room << " " << c.lane << " " << c.percent << "%");
        EXPECT_EQ(NameRoom::leavesTheName(c.room, c.lane, c.character), c.leaves);
        EXPECT_EQ(NameRoom::keepsTheLane(c.room, c.lane, c.character, InterfaceScale::stored(c.percent)), c.keeps);
    }
}

} // namespace
