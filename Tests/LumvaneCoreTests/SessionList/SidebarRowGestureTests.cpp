/*
 * Follows one press on a sidebar row until it proves to be a click or a drag. A press must come
 * first; move() then reports the start of a drag once, and either releaseClick() or finish()
 * settles the gesture and returns it to its fresh state.
 */
#include "LumvaneCore/SessionList/SidebarRowGesture.h"

#include <gtest/gtest.h>

using namespace lumvane;
using Ending = SidebarRowGesture::Ending;

namespace {

TEST(SidebarRowGestureTests, ADragBeginsOnceThePointerHasGoneTheThreshold) {
    SidebarRowGesture gesture;
    EXPECT_FALSE(gesture.move({50, 50}, 3));
    gesture.press({10, 10});
    EXPECT_FALSE(gesture.move({12.9, 10}, 3));
    EXPECT_FALSE(gesture.move({10, 7.1}, 3));
    // Exactly 3 points is enough, while 2.9 in either direction was not. Later moves answer false,
    // so a drag cannot begin twice.
    EXPECT_TRUE(gesture.move({13, 10}, 3));
    EXPECT_FALSE(gesture.move({40, 40}, 3));
    // The drag session's end settles it, not the button going up.
    EXPECT_FALSE(gesture.releaseClick());
    EXPECT_TRUE(gesture.finish(Ending::move));
    EXPECT_FALSE(gesture.finish(Ending::move));
}

TEST(SidebarRowGestureTests, APressReleasedWithoutADragIsAClick) {
    SidebarRowGesture gesture;
    gesture.press({10, 10});
    EXPECT_FALSE(gesture.move({11, 11}, 3));
    EXPECT_TRUE(gesture.releaseClick());
    EXPECT_FALSE(gesture.releaseClick());
    EXPECT_EQ(gesture, SidebarRowGesture());
}

TEST(SidebarRowGestureTests, EveryDragEndingButAJoinChoosesTheLine) {
    for (auto ending : SidebarRowGesture::allEndings) {
        SCOPED_TRACE(static_cast<int>(ending));
        SidebarRowGesture carried;
        carried.press({0, 0});
        ASSERT_TRUE(carried.move({0, 5}, 3));
        EXPECT_EQ(carried.finish(ending), ending != Ending::join);
        EXPECT_EQ(carried, SidebarRowGesture());

        // An ending is also accepted after a press whose drag was never noticed by move().
        SidebarRowGesture pressed;
        pressed.press({0, 0});
        EXPECT_EQ(pressed.finish(ending), ending != Ending::join);

        SidebarRowGesture cancelled;
        cancelled.press({0, 0});
        cancelled.cancel();
        EXPECT_FALSE(cancelled.finish(ending));
        EXPECT_FALSE(cancelled.releaseClick());
    }
}

} // namespace
