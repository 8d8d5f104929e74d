/*
 * Clips a group's sheet of lines to the body and keeps the sheet at the frame last set.
 */
#include "Lumvane/Sidebar/SidebarBodyView.h"

namespace lumvane {

SidebarBodyView::SidebarBodyView() : Glib::ObjectBase("LumvaneSidebarBodyView") {
    set_focusable(false);
    set_overflow(Gtk::Overflow::HIDDEN);
    add(sheet_);
}

// The sheet is a member, not owned by GTK, so it must be detached before the body goes.
SidebarBodyView::~SidebarBodyView() { sheet_.unparent(); }

void SidebarBodyView::setShut(bool shut) {
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, shut, -1);
}

void SidebarBodyView::setSheetFrame(Rect frame) {
    if (frame == sheetFrame_)
        return;
    sheetFrame_ = frame;
    queue_allocate();
}

void SidebarBodyView::layout(double, double) { place(sheet_, sheetFrame_); }

} // namespace lumvane
