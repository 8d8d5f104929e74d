/*
 * Builds the two palettes as constants that live as long as the program. The standard one is
 * written out in full, and the increased-contrast one is a copy of it with some fields replaced.
 * Each is made at its first use and then handed out by reference, so callers share one instance.
 */
#include "LumvaneCore/State/SurfacePalette.h"

namespace lumvane {

namespace {

using Role = SurfaceInk::Role;

// The three helpers fix the grey level and leave only the opacity to choose; paper is slightly off
// white, 0xF9 being 249 / 255, about 0.976.
constexpr SurfaceColour white(double alpha) { return SurfaceColour::hex(0xFFFFFF, alpha); }
constexpr SurfaceColour black(double alpha) { return SurfaceColour::hex(0x000000, alpha); }
constexpr SurfaceColour paper(double alpha) { return SurfaceColour::hex(0xF9F9F9, alpha); }

SurfacePalette makeStandard() {
    // Designated initialisers must follow the order in which the struct declares its fields. A
    // field left out still compiles and takes its default: opaque black for a colour, the full
    // label colour for an ink, none for an optional hairline.
    return {
        .floatTint = SurfaceColour::hex(0x181B20, 0.86),
        .floatRim = white(0.14),
        .floatShadow = black(0.3),
        .floatContactShadow = black(0.2),
        .paneFill = SurfaceColour::hex(0x1C1C20, 1),
        .paneRim = std::nullopt,
        .paneText = paper(1),
        .selectionFill = white(0.1),
        .selectionBorder = white(0.14),
        .hoverFill = white(0.05),
        .paletteFill = SurfaceColour::hex(0x23252B, 1),
        .paletteChipFill = white(0.06),
        .paletteBadgeFill = white(0.19),
        .helpBackdropFill = black(0.42),
        .helpCardFill = SurfaceColour::hex(0x171A1B, 1),
        .helpCardStroke = white(0.12),
        .helpCardShadow = black(0.45),
        .helpBadgeFill = white(0.13),
        .helpTileFill = white(0.045),
        .helpRule = white(0.07),
        .copyStroke = std::nullopt,
        .sidebarButtonGlyph = paper(0.62),
        .age = {Role::tertiaryLabel, 1},
        .count = {Role::secondaryLabel, 1},
        .chord = {Role::secondaryLabel, 1},
        .badgeGlyph = {Role::secondaryLabel, 1},
        .ringLit = {Role::label, 0.95},
        .ringTrail = {Role::label, 0.5},
        .helpQuietChord = {Role::label, 0.87},
        .helpQuietTitle = {Role::secondaryLabel, 1},
        .helpHeading = {Role::secondaryLabel, 0.84},
        .helpSlash = {Role::tertiaryLabel, 1},
    };
}

// The standard palette with stronger rims, strokes, fills and inks; nothing else differs.
SurfacePalette makeIncreasedContrast() {
    // Starting from a copy means that a change to the standard palette also reaches this one,
    // except in the fields assigned below. The standard palette must not be built from this one in
    // turn, or the two initialisations would wait on each other.
    SurfacePalette palette = SurfacePalette::standard();
    palette.floatRim = white(0.4);
    palette.paneRim = white(0.24);
    palette.selectionFill = white(0.14);
    palette.selectionBorder = white(0.4);
    palette.hoverFill = white(0.08);
    palette.paletteChipFill = white(0.12);
    palette.paletteBadgeFill = white(0.26);
    palette.helpCardStroke = white(0.4);
    palette.helpBadgeFill = white(0.22);
    palette.helpTileFill = white(0.1);
    palette.helpRule = white(0.4);
    palette.copyStroke = white(0.4);
    palette.sidebarButtonGlyph = paper(0.85);
    palette.age = {Role::secondaryLabel, 1};
    palette.badgeGlyph = {Role::label, 1};
    palette.ringLit = {Role::label, 1};
    palette.ringTrail = {Role::label, 0.65};
    palette.helpQuietChord = {Role::label, 1};
    palette.helpHeading = {Role::secondaryLabel, 1};
    return palette;
}

} // namespace

const SurfacePalette& SurfacePalette::standard() {
    // A local static is initialised once, even when several threads make the first call together.
    static const SurfacePalette palette = makeStandard();
    return palette;
}

const SurfacePalette& SurfacePalette::increasedContrast() {
    static const SurfacePalette palette = makeIncreasedContrast();
    return palette;
}

const SurfacePalette& SurfacePalette::matching(const DisplayOptions& options) {
    return options.increaseContrast ? increasedContrast() : standard();
}

} // namespace lumvane
