/*
 * Checks the palettes as plain values, with no window needed. One test fixes how a hex number
 * turns into colour components, one compares the increased-contrast palette with the standard one,
 * and one runs the display options through the function that picks between them. The last two rest
 * on equality of whole palettes.
 */
#include "LumvaneCore/SurfacePalette.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(SurfacePaletteTests, HexColoursTakeTheLowTwentyFourBitsAsComponentsOf255) {
    // 0x18, 0x1B and 0x20 are 24, 27 and 32, each divided by 255; the opacity is passed through
    // unscaled.
    const SurfaceColour tint = SurfaceColour::hex(0x181B20, 0.86);
    EXPECT_EQ(tint, (SurfaceColour{24.0 / 255, 27.0 / 255, 32.0 / 255, 0.86}));
    // The top byte 0xAB is dropped, not read as an opacity.
    EXPECT_EQ(SurfaceColour::hex(0xAB181B20, 0.86), tint);
    EXPECT_EQ(SurfaceColour::hex(0xFFFFFF, 0.5), SurfaceColour::white(1, 0.5));
    EXPECT_EQ(SurfacePalette::standard().floatTint, tint);
}

TEST(SurfacePaletteTests, IncreasedContrastChangesExactlyTheStrongerValues) {
    const SurfacePalette& standard = SurfacePalette::standard();
    const SurfacePalette& contrast = SurfacePalette::increasedContrast();
    EXPECT_EQ(standard.paneRim, std::nullopt);
    EXPECT_EQ(standard.copyStroke, std::nullopt);
    EXPECT_EQ(contrast.paneRim, SurfaceColour::white(1, 0.24));
    EXPECT_EQ(contrast.copyStroke, SurfaceColour::white(1, 0.4));
    EXPECT_EQ(standard.age, (SurfaceInk{SurfaceInk::Role::tertiaryLabel, 1}));
    EXPECT_EQ(contrast.age, (SurfaceInk{SurfaceInk::Role::secondaryLabel, 1}));
    EXPECT_EQ(contrast.badgeGlyph, (SurfaceInk{SurfaceInk::Role::label, 1}));
    EXPECT_EQ(contrast.sidebarButtonGlyph, SurfaceColour::hex(0xF9F9F9, 0.85));

    // Putting back the standard values of the changed fields gives the standard palette, so no
    // other field differs.
    SurfacePalette restored = contrast;
    // A braced list needs one element type, so colour fields and ink fields go through separate
    // loops, and the two optional fields are put back by hand.
    for (auto field : {&SurfacePalette::floatRim, &SurfacePalette::selectionFill, &SurfacePalette::selectionBorder,
                       &SurfacePalette::hoverFill, &SurfacePalette::paletteChipFill,
                       &SurfacePalette::paletteBadgeFill, &SurfacePalette::helpCardStroke,
                       &SurfacePalette::helpBadgeFill, &SurfacePalette::helpTileFill, &SurfacePalette::helpRule,
                       &SurfacePalette::sidebarButtonGlyph}) {
        // Without this, a field that is equal in both palettes could stand in the list unnoticed.
        EXPECT_NE(contrast.*field, standard.*field);
        restored.*field = standard.*field;
    }
    for (auto field : {&SurfacePalette::age, &SurfacePalette::badgeGlyph, &SurfacePalette::ringLit,
                       &SurfacePalette::ringTrail, &SurfacePalette::helpQuietChord, &SurfacePalette::helpHeading}) {
        EXPECT_NE(contrast.*field, standard.*field);
        restored.*field = standard.*field;
    }
    restored.paneRim = standard.paneRim;
    restored.copyStroke = standard.copyStroke;
    EXPECT_EQ(restored, standard);
}

TEST(SurfacePaletteTests, OnlyIncreasedContrastChoosesThePalette) {
    for (const bool transparency : {false, true}) {
        for (const bool motion : {false, true}) {
            SCOPED_TRACE(testing::Message() << transparency << motion);
            // The first flag is the contrast one; the other two run through their four
            // combinations and must make no difference.
            EXPECT_EQ(SurfacePalette::matching({false, transparency, motion}), SurfacePalette::standard());
            EXPECT_EQ(SurfacePalette::matching({true, transparency, motion}), SurfacePalette::increasedContrast());
        }
    }
    EXPECT_EQ(DisplayOptions::standard(), (DisplayOptions{false, false, false}));
}

} // namespace
} // namespace lumvane
