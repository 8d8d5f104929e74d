/*
 * Checks an offset that falls in a straight line from 4 to 0 over 0.16 seconds, is held at both
 * ends, and is 0 with reduced motion.
 */
#include "LumvaneCore/State/GlyphSwap.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(GlyphSwapTests, TheGlyphDropsInAndSettles) {
    struct Case { double after; bool reduceMotion; double offset; };
    // At 0.04 s a quarter of the time has passed, which leaves 4 × 0.75 = 3.
    const Case cases[] = {{-1, false, 4}, {0, false, 4},    {0.04, false, 3}, {0.08, false, 2},
                          {0.16, false, 0}, {5, false, 0},  {0, true, 0},     {0.08, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.after << " s, reduced " << c.reduceMotion);
        EXPECT_DOUBLE_EQ(GlyphSwap::offset(c.after, c.reduceMotion), c.offset);
    }
}

} // namespace
} // namespace lumvane
