/*
 * Draws a single rounded outline afresh at each snapshot, from the widget's current size and
 * colour.
 */
#include "Lumvane/Shell/SystemFocusRingView.h"

#include <gdkmm/general.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/Shell/FocusColour.h"
#include "Lumvane/Shell/RoundedRectangle.h"

namespace lumvane {

SystemFocusRingView::SystemFocusRingView() : Glib::ObjectBase("LumvaneSystemFocusRingView") {
    set_can_target(false);
    set_can_focus(false);
}

void SystemFocusRingView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto cairo = snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height()));
    // A stroke lies half on each side of its path: at inset 4 and width 3 it covers 2.5 to 5.5
    // from the edge.
    RoundedRectangle::trace(cairo, Rect(inset, inset, get_width() - 2 * inset, get_height() - 2 * inset), radius);
    Gdk::Cairo::set_source_rgba(cairo, FocusColour::of(*this));
    cairo->set_line_width(lineWidth);
    cairo->stroke();
}

} // namespace lumvane
