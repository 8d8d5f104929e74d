/*
 * Builds the line from a plus, a title and a key label, and places them by hand. Colours and sizes
 * are handed to DisplaySettings and InterfaceSize as callbacks, while the key label is filled once
 * in the constructor and again through refreshKeyLabels. A press calls onPress at button down,
 * without waiting for the release.
 */
#include "Lumvane/Sidebar/SidebarNewSessionLine.h"

#include <algorithm>
#include <cmath>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

SidebarNewSessionLine::SidebarNewSessionLine(std::optional<Key> chord)
    : Glib::ObjectBase("LumvaneSidebarNewSessionLine"), AccessibleRole(GTK_ACCESSIBLE_ROLE_BUTTON), binding_(chord) {
    title_.set_text(words);
    title_.set_ellipsize(Pango::EllipsizeMode::END);
    title_.set_single_line_mode(true);
    title_.set_xalign(0);
    chord_.set_xalign(1);
    refreshKeyLabels();
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&plus_, &title_, &chord_})
        add(*part);
    DisplaySettings::shared().paint(*this, [](SidebarNewSessionLine& line) {
        line.plus_.setTint(Surfaces::label(1));
        Surfaces::ink(line.title_, Surfaces::label(2));
        Surfaces::ink(line.chord_, Surfaces::ink(DisplaySettings::shared().palette().chord));
    });
    InterfaceSize::shared().paint(*this, [](SidebarNewSessionLine& line) { line.restyle(); });
    Surfaces::accessibleLabel(*this, words);
    onButtonDown = [this](Point, Gdk::ModifierType) {
        if (onPress)
            onPress();
    };
}

void SidebarNewSessionLine::restyle() {
    const InterfaceScale at = scaleNow();
    plus_.show("plus.svg", at.scaled(11), at.scaled(11));
    Surfaces::font(title_, at.scaled(13));
    Surfaces::font(chord_, at.scaled(11));
    queue_allocate();
}

// Without a binding the label is emptied and hidden, and layout then leaves its room to the title.
void SidebarNewSessionLine::refreshKeyLabels() {
    chord_.set_text(binding_ ? KeyboardLabels::current().text(*binding_) : "");
    chord_.set_visible(binding_.has_value());
    queue_allocate();
}

void SidebarNewSessionLine::layout(double /*width*/, double height) {
    followThePill();
    const double side = plus_.width();
    placeExactly(plus_, {markCentre() - side / 2, (height - plus_.height()) / 2, side, plus_.height()});
    // Works inward from the rail. With the rail at 200, a chord 30 wide and scaled(8) at 8, the
    // title ends at 200 - 8 - 30 - 8 = 154, or at 192 without a chord.
    double titleEnd = railEdge() - 8;
    if (chord_.get_visible())
        titleEnd -= placeTrailing(chord_, railEdge() - 8, height).width + scaleNow().scaled(8);
    const double titleHeight = fitting(title_).height;
    // The width stops at zero when the title would end before it starts.
    place(title_, {titleStart(), std::round((height - titleHeight) / 2), std::max(titleEnd - titleStart(), 0.0),
                   titleHeight});
}

} // namespace lumvane
