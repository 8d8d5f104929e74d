/*
 * Draws a title over an optional note and runs `onPress` when pressed while available. All
 * changing state comes in through show(), which updates the labels, the accessible description and
 * the disabled state, and then asks for a new size and a new drawing. layout() and measure_vfunc()
 * add up the same lengths separately, so a change to one has to be made in the other.
 */
#include "Lumvane/Sheets/RemovalRow.h"

#include <cmath>

#include <gtkmm/gestureclick.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double textTop = 4;
constexpr double noteBelowTitle = 5;
constexpr double textBottom = 4;
constexpr double rowTitleText = 14;
constexpr double noteText = 12;
constexpr double litOverhang = 6; // fixed
constexpr double dimmed = 0.45;
constexpr int noteLines = 2;

Gdk::RGBA red(double alpha) { return Surfaces::colour(SurfaceColour::hex(0xFF453A, alpha)); }

} // namespace

RemovalRow::RemovalRow() : Glib::ObjectBase("LumvaneRemovalRow") {
    Surfaces::font(title_, scaled(rowTitleText));
    title_.set_text("Remove workspace");
    title_.set_xalign(0);
    Surfaces::font(note_, scaled(noteText));
    Surfaces::ink(note_, Surfaces::label(1));
    note_.set_xalign(0);
    note_.set_wrap(true);
    note_.set_wrap_mode(Pango::WrapMode::WORD);
    // The line limit works only together with wrapping and an ellipsis: a longer note ends in "…"
    // on its second line.
    note_.set_lines(noteLines);
    note_.set_ellipsize(Pango::EllipsizeMode::END);
    add(title_);
    add(note_);
    Surfaces::accessibleLabel(*this, "Remove workspace");
    auto press = Gtk::GestureClick::create();
    press->set_button(GDK_BUTTON_PRIMARY);
    press->signal_pressed().connect([this](int, double, double) {
        // Looked at when the press comes, so the latest show() decides.
        if (available_ && onPress)
            onPress();
    });
    add_controller(press);
    show(std::nullopt, true, false);
}

void RemovalRow::show(const std::optional<std::string>& note, bool available, bool hasKeyboard) {
    note_.set_text(note.value_or(""));
    note_.set_visible(note.has_value());
    available_ = available;
    hasKeyboard_ = hasKeyboard;
    Surfaces::ink(title_, red(available ? 1 : dimmed));
    GtkAccessible* accessible = GTK_ACCESSIBLE(gobj());
    if (note)
        gtk_accessible_update_property(accessible, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, note->c_str(), -1);
    else
        gtk_accessible_reset_property(accessible, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
    gtk_accessible_update_state(accessible, GTK_ACCESSIBLE_STATE_DISABLED, !available, -1);
    queue_resize();
    // Follows the change to `available_`, which pointerRects() reads.
    pointerAnswerChanged();
    queue_draw();
}

Rect RemovalRow::litShape() const {
    const Rect area = bounds();
    // Widens the shape on both sides: a row 300 wide at 0 is lit from -6 to 306.
    return {area.x - litOverhang, area.y, area.width + 2 * litOverhang, area.height};
}

std::vector<Rect> RemovalRow::pointerRects() const {
    if (!available_)
        return {};
    return {bounds()};
}

double RemovalRow::noteHeight(double width) const {
    return note_.get_visible() ? ManualLayout::fitting(note_, width).height : 0;
}

void RemovalRow::layout(double width, double) {
    const double title = ManualLayout::fitting(title_).height;
    place(title_, {0, scaled(textTop), width, title});
    if (note_.get_visible())
        place(note_, {0, scaled(textTop) + title + scaled(noteBelowTitle), width, noteHeight(width)});
}

// The note wraps, so the height depends on the width; this mode makes GTK pass the width in as
// `forSize`.
Gtk::SizeRequestMode RemovalRow::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH; }

void RemovalRow::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                               int& minimumBaseline, int& naturalBaseline) const {
    minimumBaseline = naturalBaseline = -1;
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        // Asks for no width of its own, so a long note never widens the sheet.
        minimum = natural = 0;
        return;
    }
    double height = scaled(textTop) + ManualLayout::fitting(title_).height + scaled(textBottom);
    // `forSize` is -1 while no width is known, and the note is then left out. With a title 19 high
    // and a note 30 high the row needs 4 + 19 + 4 = 27 without the note and 27 + 5 + 30 = 62 with
    // it, at 100 %.
    if (note_.get_visible() && forSize > 0)
        height += scaled(noteBelowTitle) + noteHeight(forSize);
    minimum = natural = static_cast<int>(std::ceil(height));
}

} // namespace lumvane
