/*
 * Checks when a wanted size takes effect at once and when it waits. wants() takes each new size
 * and answers whether to apply it, hold it or do nothing, and settle() applies the size held last.
 * Both work on an applied and a pending size, so the order of the calls decides the answers.
 */
#include "LumvaneCore/Panes/PaneGeometry.h"

#include <gtest/gtest.h>

using namespace lumvane;
using Next = PaneGeometry::Next;

namespace lumvane {
// Shows which answer came back, and the size with it, when an expectation fails.
inline void PrintTo(const Next& next, std::ostream* out) {
    if (const auto* apply = next.asApply()) *out << "apply " << apply->size.width << " x " << apply->size.height;
    else if (next == Next::hold()) *out << "hold";
    else if (next == Next::stillHeld()) *out << "still held";
    else *out << "nothing";
}
} // namespace lumvane

TEST(PaneGeometryTests, AppliesTheFirstSizeAtOnceAndHoldsLaterChangesUntilTheSettle) {
    PaneGeometry geometry(false);
    EXPECT_EQ(geometry.wants({800, 600}), Next::apply({800, 600}));
    EXPECT_EQ(geometry.current(), Size(800, 600));
    EXPECT_EQ(geometry.wants({810, 600}), Next::hold());
    // A later size replaces the one held before, so the settle applies only 820 x 610 and 810 x
    // 600 is dropped.
    EXPECT_EQ(geometry.wants({820, 610}), Next::hold());
    EXPECT_EQ(geometry.current(), Size(800, 600));
    EXPECT_EQ(geometry.settle(), Next::apply({820, 610}));
    EXPECT_EQ(geometry.current(), Size(820, 610));
    // The first settle used up the held size, so a second one finds nothing to apply.
    EXPECT_EQ(geometry.settle(), Next::nothing());
}

TEST(PaneGeometryTests, ABurstThatEndsWhereItBeganAppliesNothing) {
    PaneGeometry geometry(false);
    ASSERT_EQ(geometry.wants({800, 600}), Next::apply({800, 600}));
    EXPECT_EQ(geometry.wants({810, 600}), Next::hold());
    EXPECT_EQ(geometry.wants({800, 610}), Next::hold());
    // Wanting the applied size again clears the held one; otherwise the settle would still apply
    // 800 x 610.
    EXPECT_EQ(geometry.wants({800, 600}), Next::nothing());
    EXPECT_EQ(geometry.pending, std::nullopt);
    EXPECT_EQ(geometry.settle(), Next::nothing());
    EXPECT_EQ(geometry.current(), Size(800, 600));
}

TEST(PaneGeometryTests, AWaitingAreaHoldsEvenTheFirstSize) {
    PaneGeometry geometry(true);
    // With nothing wanted yet, a settle has no size to apply, and it does not end the waiting: the
    // next size is still held.
    EXPECT_EQ(geometry.settle(), Next::nothing());
    EXPECT_EQ(geometry.wants({800, 600}), Next::hold());
    EXPECT_EQ(geometry.wants({640, 480}), Next::hold());
    EXPECT_EQ(geometry.current(), std::nullopt);
    EXPECT_EQ(geometry.settle(), Next::apply({640, 480}));
    EXPECT_EQ(geometry.wants({640, 480}), Next::nothing());
    PaneGeometry settled(true);
    settled.applied = Size{640, 480};
    // After its settle the geometry equals a fresh waiting one with the same applied size, so no
    // trace of the held sizes is left.
    EXPECT_EQ(geometry, settled);
}

// A window whose other views change every frame lays the area out every frame at the size it holds:
// only a new size starts the quiet again, so the held size still settles.
TEST(PaneGeometryTests, TheHeldSizeAgainLetsTheQuietRunOn) {
    PaneGeometry geometry(false);
    ASSERT_EQ(geometry.wants({800, 600}), Next::apply({800, 600}));
    const Next first = geometry.wants({640, 480});
    EXPECT_EQ(first, Next::hold());
    // hold() and stillHeld() both hold, but only hold() restarts the quiet; were it restarted by
    // the same size every frame, the settle would keep moving away.
    EXPECT_TRUE(first.restartsTheQuiet());
    const Next again = geometry.wants({640, 480});
    EXPECT_EQ(again, Next::stillHeld());
    EXPECT_TRUE(again.holds());
    EXPECT_FALSE(again.restartsTheQuiet());
    EXPECT_EQ(geometry.wants({650, 480}), Next::hold());
    EXPECT_EQ(geometry.settle(), Next::apply({650, 480}));
    EXPECT_EQ(geometry.wants({650, 480}), Next::nothing());

    PaneGeometry waiting(true);
    EXPECT_EQ(waiting.wants({640, 480}), Next::hold());
    EXPECT_EQ(waiting.wants({640, 480}), Next::stillHeld());
    EXPECT_EQ(waiting.settle(), Next::apply({640, 480}));
}
