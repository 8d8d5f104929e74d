#pragma once

#include <optional>

#include "LumvaneCore/State/DisplayOptions.h"
#include "LumvaneCore/State/SurfaceColour.h"
#include "LumvaneCore/State/SurfaceInk.h"

namespace lumvane {

// Every colour of the application's own dark look, in its standard and its increased-contrast form.
// A hairline whose optional colour is none is not drawn at all.
struct SurfacePalette {
    SurfaceColour floatTint;          // background tint of the floating sidebar
    SurfaceColour floatRim;           // border of the floating sidebar
    SurfaceColour floatShadow;        // shadow of the floating sidebar
    SurfaceColour floatContactShadow; // close contact shadow of the floating sidebar
    SurfaceColour paneFill;           // background of panes and of the terminal
    std::optional<SurfaceColour> paneRim; // hairline rim of a pane card
    SurfaceColour paneText;           // text of the terminal and text on panes
    SurfaceColour selectionFill;      // fill of a selected line or row
    SurfaceColour selectionBorder;    // border of a selected row or well
    SurfaceColour hoverFill;          // fill under the pointer
    SurfaceColour paletteFill;        // background of the command palette and the sheets
    SurfaceColour paletteChipFill;    // chips and wells in the palette, sheets and settings
    SurfaceColour paletteBadgeFill;   // key-cap badges in the palette, sheets and settings foot
    SurfaceColour helpBackdropFill;   // backdrop behind the shortcut map
    SurfaceColour helpCardFill;       // the shortcut map's card
    SurfaceColour helpCardStroke;     // the card's outline
    SurfaceColour helpCardShadow;     // the card's shadow
    SurfaceColour helpBadgeFill;      // key caps on the shortcut map, badges in empty and stopped panes
    SurfaceColour helpTileFill;       // tiles on the shortcut map
    SurfaceColour helpRule;           // rules on the shortcut map
    std::optional<SurfaceColour> copyStroke; // hairline of the session-id copy notice
    SurfaceColour sidebarButtonGlyph; // glyphs of the sidebar's buttons
    SurfaceInk age;                   // ages in the sidebar's session lines
    SurfaceInk count;                 // counts in the sidebar's project headers
    SurfaceInk chord;                 // key chords in the sidebar
    SurfaceInk badgeGlyph;            // the label on a key-cap badge
    SurfaceInk ringLit;               // lit part of a session state mark
    SurfaceInk ringTrail;             // trail of a session state mark
    SurfaceInk helpQuietChord;        // quiet chords on the shortcut map
    SurfaceInk helpQuietTitle;        // quiet titles on the shortcut map
    SurfaceInk helpHeading;           // headings on the shortcut map
    SurfaceInk helpSlash;             // slashes in key texts on the shortcut map

    static const SurfacePalette& standard();
    static const SurfacePalette& increasedContrast();
    // Only increased contrast chooses the palette; the other options leave it standard.
    static const SurfacePalette& matching(const DisplayOptions& options);

    friend bool operator==(const SurfacePalette&, const SurfacePalette&) = default;
};

} // namespace lumvane
