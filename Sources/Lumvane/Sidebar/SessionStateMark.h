#pragma once

#include <gtkmm/widget.h>

#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/SessionList/SessionMotion.h"
#include "LumvaneCore/Sessions/SessionState.h"

namespace lumvane {

// The small square glyph of what a session is doing: an accent dot while it waits, three dots
// stepping round a ring of six places while it works, nothing otherwise. It only draws; its owner
// sets the state and steps the phase on its own beat.
class SessionStateMark : public Gtk::Widget {
public:
    static constexpr double pitch = 5.4;
    static constexpr double smallDot = 3.2;
    static constexpr double waitingDot = 5.4;
    // The time between two steps of the ring.
    static constexpr unsigned beatMilliseconds = static_cast<unsigned>(SessionMotion::beat * 1000 + 0.5);

    SessionStateMark();

    SessionState state() const { return state_; }
    int phase() const { return phase_; }
    void setState(SessionState state);
    // Drawn modulo 6; a negative phase is taken as 0.
    void setPhase(int phase);
    // To the ring's next place.
    void step() { setPhase(SessionMotion::step(phase_)); }

    // The side of the mark at the current interface size (14 at 100 %).
    static double side();
    // The centre of ring place `place` (0 to 5, clockwise from the top left) in a mark of this
    // size, y growing downward.
    static Point ringCentre(int place, double width, double height);
    // How many times the mark asked to be drawn again.
    long redraws() const { return redraws_; }

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void redraw();

    SessionState state_ = SessionState::idle;
    int phase_ = 0;
    long redraws_ = 0;
};

} // namespace lumvane
