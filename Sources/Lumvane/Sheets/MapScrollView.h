#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/scrolledwindow.h>

#include "LumvaneCore/Commands/MapScroll.h"

namespace lumvane {

// The scrolling body of the shortcut map's card: its document scrolls up and down only, by the
// reading keys in steps that glide for a moment (or jump when the desktop turns animations off),
// and a band fading into the card's fill along its foot says that more lies below. The band lies
// under the scroll bar, which stays in view over it.
class MapScrollView : public Gtk::ScrolledWindow {
public:
    // `line` is the step of one line; `overlap` how much of a page stays in view after a page step.
    MapScrollView(Gtk::Widget& document, double line, double overlap);
    ~MapScrollView() override;

    void step(MapScroll step);
    // Where a step is heading, or the offset now when none is under way.
    double target() const { return tick_ != 0 ? to_ : get_vadjustment()->get_value(); }
    // Whether more of the document lies below the part in view.
    bool showsFade() const;

    static constexpr double glide = 0.15; // seconds
    static constexpr double fadeHeight = 26;

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void glideTo(double offset);
    void stopGliding();
    void drawFade(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const;

    double line_;
    double overlap_;
    guint tick_ = 0;
    double from_ = 0;
    double to_ = 0;
    gint64 started_ = 0;
};

} // namespace lumvane
