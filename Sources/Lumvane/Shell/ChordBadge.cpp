/*
 * Draws a key cap from one text layout, built anew wherever it is needed: width() measures it for
 * the size request, and the snapshot lays it out again to centre it on the fill. No layout or size
 * is kept between calls, so a change of text, ink or interface scale needs only a new measure and
 * a new drawing. Scaled lengths come from the shared interface size at the moment of use.
 */
#include "Lumvane/Shell/ChordBadge.h"

#include <algorithm>
#include <cmath>

#include <gdkmm/general.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/stylecontext.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/PaletteColours.h"
#include "Lumvane/Shell/RoundedRectangle.h"

namespace lumvane {

namespace {

constexpr std::string_view returnSymbol = "↩";
// The return arrow reads small beside letters at the same size: it is set larger and lower.
constexpr double returnGrowth = 11.5 / 11;
// Both are shares of the text size, so they follow any metrics: at text size 11 the arrow is set
// at 11.5 and moved down by 2.5, before scaling.
constexpr double returnDrop = 2.5 / 11;

} // namespace

ChordBadge::ChordBadge(std::string text, Fill fill, std::optional<Gdk::RGBA> glyph, Metrics metrics)
    : Glib::ObjectBase("LumvaneChordBadge"), drawn(std::move(text)), ink(std::move(glyph)), fill_(fill),
      metrics_(metrics) {
    set_hexpand(false);
    set_halign(Gtk::Align::CENTER);
    set_valign(Gtk::Align::CENTER);
    DisplaySettings::shared().redraws(*this);
    InterfaceSize::shared().paint(*this, [](ChordBadge& badge) { badge.queue_resize(); });
}

void ChordBadge::redraw() {
    // Both are queued because a new ink leaves the size as it was, and a new text may do so too.
    queue_resize();
    queue_draw();
}

Glib::RefPtr<Pango::Layout> ChordBadge::textLayout() const {
    // Measuring is const in GTK's eyes, but a layout comes only from the widget's own context.
    auto* self = const_cast<ChordBadge*>(this);
    auto layout = self->create_pango_layout(drawn);
    const double size = InterfaceSize::shared().scale().scaled(metrics_.textSize) * (drawn == returnSymbol ? returnGrowth : 1);
    // Starts from the widget's own font, so the family stays the interface's; only size and weight
    // are replaced.
    Pango::FontDescription font = self->get_pango_context()->get_font_description();
    // Lengths here are device-independent pixels, so the text size is one too.
    font.set_absolute_size(size * PANGO_SCALE);
    font.set_weight(Pango::Weight::NORMAL);
    layout->set_font_description(font);
    return layout;
}

double ChordBadge::scaledHeight() const { return InterfaceSize::shared().scale().scaled(metrics_.height); }

int ChordBadge::width() const {
    int textWidth = 0;
    int textHeight = 0;
    textLayout()->get_pixel_size(textWidth, textHeight);
    const double inset = InterfaceSize::shared().scale().scaled(metrics_.sideInset);
    // The height is the least width, so a short text gets a square cap. With the standard lengths
    // at 100 %, a text 7 wide needs 7 + 8 = 15 and gets 18, while one 20 wide gets 28.
    return static_cast<int>(std::max(std::ceil(scaledHeight()), std::ceil(textWidth + 2 * inset)));
}

// Neither length depends on the other, which is why the measuring below ignores the size it is
// given.
Gtk::SizeRequestMode ChordBadge::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void ChordBadge::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                               int& naturalBaseline) const {
    minimum = natural = orientation == Gtk::Orientation::HORIZONTAL ? width() : static_cast<int>(std::ceil(scaledHeight()));
    // In GTK, -1 says that the widget has no baseline to align by.
    minimumBaseline = naturalBaseline = -1;
}

void ChordBadge::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const double w = get_width();
    const double h = get_height();
    const auto cairo = snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height()));
    const SurfacePalette& palette = DisplaySettings::shared().palette();
    RoundedRectangle::trace(cairo, Rect(0, 0, w, h), cornerRadius);
    Gdk::Cairo::set_source_rgba(cairo, PaletteColours::rgba(palette.*fill_));
    cairo->fill();

    const auto layout = textLayout();
    int textWidth = 0;
    int textHeight = 0;
    layout->get_pixel_size(textWidth, textHeight);
    // Centres the layout's box, not the ink within it; the return arrow sits high in that box and
    // is moved down afterwards.
    double y = (h - textHeight) / 2;
    if (drawn == returnSymbol)
        y += InterfaceSize::shared().scale().scaled(metrics_.textSize) * returnDrop;
    Gdk::Cairo::set_source_rgba(cairo, ink.value_or(PaletteColours::rgba(palette.badgeGlyph, get_style_context()->get_color())));
    cairo->move_to((w - textWidth) / 2, y);
    layout->show_in_cairo_context(cairo);
}

} // namespace lumvane
