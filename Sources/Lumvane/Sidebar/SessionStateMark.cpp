/*
 * Draws a session's state as dots and asks for a new frame only when the picture can change. The
 * setters store state and phase and queue a draw through redraw(), which also counts the requests.
 * The snapshot then reads both values back, placing the ring's dots through ringCentre(). Sizes
 * are scaled at each use, so nothing measured is kept between frames.
 */
#include "Lumvane/Sidebar/SessionStateMark.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

struct Place {
    int column;
    int row;
};
// Column and row of each place, in stepping order, so adding one to an index moves to a
// neighbouring dot.
constexpr std::array<Place, SessionMotion::positions> ring{{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}};


void dot(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Gdk::RGBA& colour, Point centre, double diameter) {
    Surfaces::fill(snapshot, colour, {centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter}, diameter / 2);
}

} // namespace

SessionStateMark::SessionStateMark() : Glib::ObjectBase("LumvaneSessionStateMark") {
    // Pointer events pass through to the widget beneath.
    set_can_target(false);
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    DisplaySettings::shared().redraws(*this);
    // side() depends on the interface size, so the mark must be measured again, not just redrawn.
    InterfaceSize::shared().paint(*this, [](SessionStateMark& mark) { mark.queue_resize(); });
}

void SessionStateMark::setState(SessionState state) {
    if (state == state_)
        return;
    state_ = state;
    redraw();
}

void SessionStateMark::setPhase(int phase) {
    phase = std::max(phase, 0);
    if (phase == phase_)
        return;
    phase_ = phase;
    // In other states the phase is only stored; the switch to working draws it.
    if (state_ == SessionState::working)
        redraw();
}

double SessionStateMark::side() { return 2 * scaled(pitch) + scaled(smallDot); }

// The two columns lie half a pitch either side of the centre, the middle row on it. Unscaled in a
// 14 by 14 mark, place 4 (column 0, row 2) gives 4.3, 12.4. The place must not be negative, as it
// becomes an index.
Point SessionStateMark::ringCentre(int place, double width, double height) {
    const Place at = ring[static_cast<std::size_t>(place % SessionMotion::positions)];
    return {width / 2 + (at.column - 0.5) * scaled(pitch), height / 2 + (at.row - 1) * scaled(pitch)};
}

void SessionStateMark::redraw() {
    ++redraws_;
    queue_draw();
}

void SessionStateMark::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                     int& naturalBaseline) const {
    // Rounded up so that whole pixels never cut the outer dots.
    minimum = natural = static_cast<int>(std::ceil(side()));
    minimumBaseline = naturalBaseline = -1;
}

void SessionStateMark::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const double width = get_width(), height = get_height();
    if (state_ == SessionState::waiting) {
        dot(snapshot, DropBorderView::accent(), {width / 2, height / 2}, scaled(waitingDot));
        return;
    }
    if (state_ != SessionState::working)
        return;
    const auto& palette = DisplaySettings::shared().palette();
    constexpr int places = SessionMotion::positions;
    const int lit = phase_ % places;
    const double diameter = scaled(smallDot);
    dot(snapshot, Surfaces::ink(palette.ringLit), ringCentre(lit, width, height), diameter);
    // Adding places - 1 rather than subtracting 1 keeps the index from going negative: phase 0
    // lights place 0 and trails at 5 and 1.
    dot(snapshot, Surfaces::ink(palette.ringTrail), ringCentre((lit + places - 1) % places, width, height), diameter);
    dot(snapshot, Surfaces::ink(palette.ringTrail), ringCentre((lit + 1) % places, width, height), diameter);
}

} // namespace lumvane
