/*
 * Fills its whole allocation with the drop accent, so its length and thickness are whatever the
 * list gives it.
 */
#include "Lumvane/Sidebar/SidebarInsertionLine.h"

#include <gtkmm/snapshot.h>

#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

SidebarInsertionLine::SidebarInsertionLine() : Glib::ObjectBase("LumvaneSidebarInsertionLine") {
    set_visible(false);
    set_can_target(false);
    // A mark that only follows a drag has nothing to say to assistive technologies.
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
}

void SidebarInsertionLine::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    Surfaces::fill(snapshot, DropBorderView::accent(), {0, 0, static_cast<double>(get_width()),
                                                        static_cast<double>(get_height())}, 1);
}

} // namespace lumvane
