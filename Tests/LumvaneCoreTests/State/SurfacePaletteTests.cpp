/*
 * Checks the two fixed palettes, standard and increased contrast, and the rule that chooses
 * between them. Tables pair a pointer to a palette field with its expected values, so one loop
 * reads the same field from both palettes. Expected colours are built with SurfaceColour::hex,
 * which the first test checks against hand-computed components. A later test then compares whole
 * palettes, to catch a difference in a field that no table names.
 */
#include "LumvaneCore/State/SurfacePalette.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lumvane {
namespace {

TEST(SurfacePaletteTests, HexColoursTakeTheLowTwentyFourBitsAsComponentsOf255) {
    const SurfaceColour tint = SurfaceColour::hex(0x181B20, 0.86);
    // The bytes 0x18, 0x1B and 0x20 are 24, 27 and 32. Writing 24.0 keeps the division in floating
    // point, since 24 / 255 on integers is 0.
    EXPECT_EQ(tint, (SurfaceColour{24.0 / 255, 27.0 / 255, 32.0 / 255, 0.86}));
    // The top byte 0xAB is dropped rather than read as opacity, which comes from the second
    // argument alone.
    EXPECT_EQ(SurfaceColour::hex(0xAB181B20, 0.86), tint);
    EXPECT_EQ(SurfaceColour::hex(0xFFFFFF, 0.5), SurfaceColour::white(1, 0.5));
    EXPECT_EQ(SurfacePalette::standard().floatTint, tint);
}

// Every value of both palettes; the two differ only in opacity for the fixed colours.
TEST(SurfacePaletteTests, EveryColourAndInkHasItsValueInBothPalettes) {
    const SurfacePalette& standard = SurfacePalette::standard();
    const SurfacePalette& contrast = SurfacePalette::increasedContrast();
    // One rgb serves both palettes, so a row also asserts that contrast never changes the hue,
    // only the opacity.
    struct ColourCase { const char* name; SurfaceColour SurfacePalette::*field; std::uint32_t rgb; double standard, contrast; };
    // paneRim and copyStroke are optional, a different member type that this pointer cannot name,
    // so the next test checks them instead.
    const ColourCase colours[] = {
        {"floatTint", &SurfacePalette::floatTint, 0x181B20, 0.86, 0.86},
        {"floatRim", &SurfacePalette::floatRim, 0xFFFFFF, 0.14, 0.4},
        {"floatShadow", &SurfacePalette::floatShadow, 0x000000, 0.3, 0.3},
        {"floatContactShadow", &SurfacePalette::floatContactShadow, 0x000000, 0.2, 0.2},
        {"paneFill", &SurfacePalette::paneFill, 0x1C1C20, 1, 1},
        {"paneText", &SurfacePalette::paneText, 0xF9F9F9, 1, 1},
        {"selectionFill", &SurfacePalette::selectionFill, 0xFFFFFF, 0.1, 0.14},
        {"selectionBorder", &SurfacePalette::selectionBorder, 0xFFFFFF, 0.14, 0.4},
        {"hoverFill", &SurfacePalette::hoverFill, 0xFFFFFF, 0.05, 0.08},
        {"paletteFill", &SurfacePalette::paletteFill, 0x23252B, 1, 1},
        {"paletteChipFill", &SurfacePalette::paletteChipFill, 0xFFFFFF, 0.06, 0.12},
        {"paletteBadgeFill", &SurfacePalette::paletteBadgeFill, 0xFFFFFF, 0.19, 0.26},
        {"helpBackdropFill", &SurfacePalette::helpBackdropFill, 0x000000, 0.42, 0.42},
        {"helpCardFill", &SurfacePalette::helpCardFill, 0x171A1B, 1, 1},
        {"helpCardStroke", &SurfacePalette::helpCardStroke, 0xFFFFFF, 0.12, 0.4},
        {"helpCardShadow", &SurfacePalette::helpCardShadow, 0x000000, 0.45, 0.45},
        {"helpBadgeFill", &SurfacePalette::helpBadgeFill, 0xFFFFFF, 0.13, 0.22},
        {"helpTileFill", &SurfacePalette::helpTileFill, 0xFFFFFF, 0.045, 0.1},
        {"helpRule", &SurfacePalette::helpRule, 0xFFFFFF, 0.07, 0.4},
        {"sidebarButtonGlyph", &SurfacePalette::sidebarButtonGlyph, 0xF9F9F9, 0.62, 0.85},
    };
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.name);
        // The member access c.field binds before .*, so this reads the palette field the row
        // points to. For floatRim it expects white at 0.14 here and at 0.4 below.
        EXPECT_EQ(standard.*c.field, SurfaceColour::hex(c.rgb, c.standard));
        EXPECT_EQ(contrast.*c.field, SurfaceColour::hex(c.rgb, c.contrast));
    }

    using Role = SurfaceInk::Role;
    // Contrast can change an ink's role, as for age, or its number, as for ringLit from 0.95 to 1,
    // so a row holds two whole inks.
    struct InkCase { const char* name; SurfaceInk SurfacePalette::*field; SurfaceInk standard, contrast; };
    // Rows with equal inks, such as count and helpSlash, must stay out of the next test's ink
    // loop, which expects a difference.
    const InkCase inks[] = {
        {"age", &SurfacePalette::age, {Role::tertiaryLabel, 1}, {Role::secondaryLabel, 1}},
        {"count", &SurfacePalette::count, {Role::secondaryLabel, 1}, {Role::secondaryLabel, 1}},
        {"chord", &SurfacePalette::chord, {Role::secondaryLabel, 1}, {Role::secondaryLabel, 1}},
        {"badgeGlyph", &SurfacePalette::badgeGlyph, {Role::secondaryLabel, 1}, {Role::label, 1}},
        {"ringLit", &SurfacePalette::ringLit, {Role::label, 0.95}, {Role::label, 1}},
        {"ringTrail", &SurfacePalette::ringTrail, {Role::label, 0.5}, {Role::label, 0.65}},
        {"helpQuietChord", &SurfacePalette::helpQuietChord, {Role::label, 0.87}, {Role::label, 1}},
        {"helpQuietTitle", &SurfacePalette::helpQuietTitle, {Role::secondaryLabel, 1}, {Role::secondaryLabel, 1}},
        {"helpHeading", &SurfacePalette::helpHeading, {Role::secondaryLabel, 0.84}, {Role::secondaryLabel, 1}},
        {"helpSlash", &SurfacePalette::helpSlash, {Role::tertiaryLabel, 1}, {Role::tertiaryLabel, 1}},
    };
    for (const InkCase& c : inks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(standard.*c.field, c.standard);
        EXPECT_EQ(contrast.*c.field, c.contrast);
    }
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
    // A braced list needs a single element type, so colours and inks take separate loops.
    for (auto field : {&SurfacePalette::floatRim, &SurfacePalette::selectionFill, &SurfacePalette::selectionBorder,
                       &SurfacePalette::hoverFill, &SurfacePalette::paletteChipFill,
                       &SurfacePalette::paletteBadgeFill, &SurfacePalette::helpCardStroke,
                       &SurfacePalette::helpBadgeFill, &SurfacePalette::helpTileFill, &SurfacePalette::helpRule,
                       &SurfacePalette::sidebarButtonGlyph}) {
        // Without this check, a listed field that had stopped differing would go unnoticed,
        // because restoring an equal value changes nothing.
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
    // A new field that differs between the palettes and counts in their equality fails here until
    // it is restored above.
    EXPECT_EQ(restored, standard);
}

TEST(SurfacePaletteTests, OnlyIncreasedContrastChoosesThePalette) {
    // Four passes with contrast off and on cover all eight combinations of the three flags.
    for (const bool transparency : {false, true}) {
        for (const bool motion : {false, true}) {
            SCOPED_TRACE(::testing::Message() << transparency << motion);
            EXPECT_EQ(SurfacePalette::matching({false, transparency, motion}), SurfacePalette::standard());
            EXPECT_EQ(SurfacePalette::matching({true, transparency, motion}), SurfacePalette::increasedContrast());
        }
    }
    // With all three flags false, these defaults select the standard palette, as the first pass
    // above shows.
    EXPECT_EQ(DisplayOptions::standard(), (DisplayOptions{false, false, false}));
}

} // namespace
} // namespace lumvane
