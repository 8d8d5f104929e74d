/*
 * Checks the arithmetic for palette row padding and height.
 */
#include "LumvaneCore/Commands/PaletteRowHeight.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(PaletteRowHeightTests, PaddingCentresTheTitleAndADetailLineKeepsIt) {
    // Half the spare height goes on each side: (36 - 17) / 2 = 9.5, and never below zero.
    EXPECT_EQ(PaletteRowHeight::padding(36, 17), 9.5);
    EXPECT_EQ(PaletteRowHeight::padding(36, 40), 0);
    EXPECT_EQ(PaletteRowHeight::withDetail(36, 17, 2, 14), 52);
    EXPECT_EQ(PaletteRowHeight::withDetail(36, 16, 2, 14), 52);
    // The taller title replaces the minimum: 40 + 2 + 14 = 56.
    EXPECT_EQ(PaletteRowHeight::withDetail(36, 40, 2, 14), 56);
}
