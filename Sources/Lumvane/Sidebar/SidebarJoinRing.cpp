/*
 * Strokes a rounded ring in the drop accent just inside its bounds, for the list to lay round a
 * line.
 */
#include "Lumvane/Sidebar/SidebarJoinRing.h"

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

SidebarJoinRing::SidebarJoinRing() : Glib::ObjectBase("LumvaneSidebarJoinRing") {
    set_visible(false);
    set_can_target(false);
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    DisplaySettings::shared().redraws(*this);
}

// A 1.5-point line centred 0.75 inside the bounds, rounded by 6 on that line.
void SidebarJoinRing::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const double width = get_width(), height = get_height();
    // With no room for the stroke's centre line there is nothing to draw.
    if (width - 1.5 <= 0 || height - 1.5 <= 0)
        return;
    // The outer corner radius is the centre line's 6 plus half the stroke, 0.75.
    Surfaces::border(snapshot, DropBorderView::accent(), {0, 0, width, height}, 6.75, 1.5);
}

} // namespace lumvane
