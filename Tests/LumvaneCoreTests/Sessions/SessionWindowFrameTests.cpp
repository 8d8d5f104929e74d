/*
 * Checks how a window frame is derived from a card's frame: grown by a margin, shifted, and kept
 * inside the visible screen.
 */
#include "LumvaneCore/Sessions/SessionWindowFrame.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(SessionWindowFrameTests, CascadesFromTheCardAndStaysOnTheScreen) {
    const Rect screen(0, 0, 1000, 800);
    const Size smallest{200, 150};
    struct Case {
        std::string what;
        Size card;
        Rect from;
        Rect visible;
        Rect frame;
    };
    // In the first row 10 on either side turns 300 by 400 into 320 by 420. x moves 18 right and
    // the top edge 18 down, from 500 to 482, so y is 62.
    const Case cases[] = {
        {"room enough", {300, 400}, {600, 100, 300, 400}, screen, {618, 62, 320, 420}},
        {"near the right edge", {300, 400}, {900, 100, 300, 400}, screen, {800, 62, 200, 420}},
        {"below the bottom", {300, 200}, {100, -300, 300, 200}, screen, {118, 0, 320, 150}},
        {"larger than the screen", {3000, 2000}, {-50, -50, 3000, 2000}, screen, {0, 0, 1000, 800}},
        {"on a second screen", {200, 200}, {1700, 300, 200, 200}, {1000, 50, 800, 600}, {1600, 262, 200, 220}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SessionWindowFrame::frame(c.card, c.from, 10, smallest, c.visible), c.frame);
    }
}

} // namespace
} // namespace lumvane
