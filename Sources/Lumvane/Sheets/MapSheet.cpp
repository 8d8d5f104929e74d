/*
 * Turns the pieces of a finished layout into widgets and sets each at the frame the layout gave
 * it. Tiles and rules become plain fills, key caps become badges, and the other pieces become
 * labels that report their frame as their size. Fills look up their palette colour on each draw,
 * while labels hold theirs in Pango attributes that `repaint` builds afresh. Those attributes are
 * placed by byte offsets into the text, not by character counts.
 */
#include "Lumvane/Sheets/MapSheet.h"

#include <cmath>

#include <gtkmm/snapshot.h>

#include "Lumvane/Sheets/MapTextMeasure.h"
#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

using Piece = ShortcutMapLayout::Piece;
using Kind = Piece::Kind;

constexpr double tileRadius = 10;

// The other kinds of text stay on one line.
bool wraps(Kind kind) {
    return kind == Kind::title || kind == Kind::quietTitle || kind == Kind::note || kind == Kind::footNote;
}

// Maps 0 to 1 onto Pango's 16-bit range: 0.5 becomes 32768 and 1 becomes 65535. A value outside 0
// to 1 would not fit the type.
guint16 channel(double value) { return static_cast<guint16>(std::lround(value * 65535)); }

// Pango keeps opacity apart from the foreground colour, so an ink takes two attributes over the
// same bytes, `end` excluded. Inserting leaves earlier attributes in place, which lets a later
// call recolour part of a range.
void colour(Pango::AttrList& list, const Gdk::RGBA& ink, unsigned start, unsigned end) {
    auto foreground = Pango::Attribute::create_attr_foreground(channel(ink.get_red()), channel(ink.get_green()),
                                                               channel(ink.get_blue()));
    auto alpha = Pango::Attribute::create_attr_foreground_alpha(channel(ink.get_alpha()));
    for (Pango::Attribute* attribute : std::initializer_list<Pango::Attribute*>{&foreground, &alpha}) {
        attribute->set_start_index(start);
        attribute->set_end_index(end);
        list.insert(*attribute);
    }
}

// `spacing` in Pango units.
void spaced(Pango::AttrList& list, int spacing, unsigned start, unsigned end) {
    auto attribute = Pango::Attribute::create_attr_letter_spacing(spacing);
    attribute.set_start_index(start);
    attribute.set_end_index(end);
    list.insert(attribute);
}

// The slashes of a chord's text in bytes, and the character before each, when there is one.
struct Slash {
    unsigned before = 0; // where the character before the slash starts; the slash's own start without one
    unsigned at = 0;
};

// Rebuilds the chord's text piece by piece, noting the length so far at each slash, so the offsets
// fit a label only if its text is put together the same way. One key gives no slashes. If the text
// before a slash is "A→", which takes 1 + 3 bytes, the slash is at 4 and the character before it
// at 1.
std::vector<Slash> slashes(const ShortcutHelp::Chord& chord) {
    std::vector<Slash> found;
    std::string text = ShortcutMapLayout::chordText({chord.modifiers, {}});
    for (std::size_t index = 0; index < chord.keys.size(); ++index) {
        if (index > 0) {
            const auto at = static_cast<unsigned>(text.size());
            const Glib::ustring before(text);
            // Steps back a whole character rather than a byte, since a key's sign may take several
            // bytes in UTF-8.
            const auto previous = before.empty() ? at : static_cast<unsigned>(before.substr(0, before.size() - 1).bytes());
            found.push_back(Slash{previous, at});
            text += "/";
        }
        text += chord.keys[index];
    }
    return found;
}

} // namespace

MapFill::MapFill(Colour colour, double radius) : Glib::ObjectBase("LumvaneMapFill"), colour_(colour), radius_(radius) {
    // Pointer events pass through the fill to whatever lies beneath it.
    set_can_target(false);
    DisplaySettings::shared().redraws(*this);
}

void MapFill::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    Surfaces::fill(snapshot, Surfaces::colour(DisplaySettings::shared().palette().*colour_),
                   Rect(0, 0, get_width(), get_height()), radius_);
}

// Keeps its own copies of the frame, font and chord, because `repaint` and measuring need them
// after the piece may be gone.
MapLabel::MapLabel(const Piece& piece)
    : Glib::ObjectBase("LumvaneMapLabel"), kind_(piece.kind), frame_(piece.frame.size()), font_(piece.font),
      chord_(piece.chord) {
    set_text(piece.text);
    set_xalign(0);
    set_yalign(0);
    set_wrap(wraps(kind_));
    // A word too long for a line of its own is broken inside rather than widening the label.
    set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    if (piece.label)
        Surfaces::accessibleLabel(*this, *piece.label);
    if (piece.tooltip)
        set_tooltip_text(*piece.tooltip);
    DisplaySettings::shared().paint(*this, [](MapLabel& label) { label.repaint(); });
}

// Even a label that wraps tells GTK that its height does not depend on its width, which is why
// measuring can ignore the size it is given.
Gtk::SizeRequestMode MapLabel::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void MapLabel::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                             int& naturalBaseline) const {
    const double length = orientation == Gtk::Orientation::HORIZONTAL ? frame_.width : frame_.height;
    // Minimum and natural are equal, so the label asks for neither less nor more than its frame,
    // rounded to whole units: 20.4 gives 20 and 20.6 gives 21. A baseline of -1 means there is
    // none.
    minimum = natural = static_cast<int>(std::lround(length));
    minimumBaseline = naturalBaseline = -1;
}

Gdk::RGBA MapLabel::ink(const SurfacePalette& palette) const {
    switch (kind_) {
    case Kind::quietTitle:
    case Kind::note: return Surfaces::ink(palette.helpQuietTitle);
    case Kind::chord: return Surfaces::ink(palette.helpQuietChord);
    case Kind::heading: return Surfaces::ink(palette.helpHeading);
    case Kind::slash: return Surfaces::ink(palette.helpSlash);
    case Kind::footNote: return Surfaces::label(1);
    case Kind::hintWords: return Surfaces::label(2);
    // `made` sends tiles, rules and caps to other widgets, so this serves the remaining texts,
    // such as full titles.
    default: return Surfaces::label(0);
    }
}

void MapLabel::repaint() {
    const SurfacePalette& palette = DisplaySettings::shared().palette();
    const auto end = static_cast<unsigned>(get_text().bytes());
    if (kind_ != Kind::chord) {
        Pango::AttrList list = MapTextMeasure::attributes(font_);
        colour(list, ink(palette), 0, end);
        set_attributes(list);
        return;
    }
    // A chord's slashes stand in their own colour, clear of the characters on both sides.
    Pango::AttrList list = MapTextMeasure::attributes({font_.size, font_.semibold, 0});
    colour(list, ink(palette), 0, end);
    // Inserted after the colour of the whole text, so the slash's own colour wins over its byte.
    for (const Slash& slash : slashes(chord_)) {
        colour(list, Surfaces::ink(palette.helpSlash), slash.at, slash.at + 1);
        // The range takes in the character before as well as the slash: spacing on the first opens
        // the gap ahead of the slash, spacing on the second the gap after it. With offsets 1 and 4
        // it covers bytes 1 up to 5.
        spaced(list, MapTextMeasure::spacing(font_), slash.before, slash.at + 1);
    }
    set_attributes(list);
}

MapSheet::MapSheet(const std::vector<Piece>& pieces, Size size) : size_(size) {
    for (const Piece& piece : pieces) {
        Gtk::Widget& view = made(piece);
        add(view);
        // Only a plain pointer is kept: the view is a managed widget, so its parent owns it.
        placed_.emplace_back(&view, piece.frame);
    }
    // Rounded up so that a fraction is not cut off: a height of 300.2 asks for 301, while `height`
    // still answers 300.2.
    set_size_request(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    // The size handed in is ignored, because the frames are fixed once the layout is made.
    onLayout = [this](double, double) {
        for (const auto& [view, frame] : placed_)
            ManualLayout::place(*view, frame);
    };
}

// The widget comes back managed and without a parent, so the caller must add it to a container
// that will own it.
Gtk::Widget& MapSheet::made(const Piece& piece) {
    switch (piece.kind) {
    case Kind::tile: return *Gtk::make_managed<MapFill>(&SurfacePalette::helpTileFill, tileRadius);
    case Kind::rule: return *Gtk::make_managed<MapFill>(&SurfacePalette::helpRule, 0);
    case Kind::cap: {
        const auto base = ShortcutMapLayout::baseMetrics(piece.capSize);
        return *Gtk::make_managed<ChordBadge>(piece.text, &SurfacePalette::helpBadgeFill, Surfaces::label(0),
                                              ChordBadge::Metrics{base.height, base.font, base.inset});
    }
    default: return *Gtk::make_managed<MapLabel>(piece);
    }
}

} // namespace lumvane
