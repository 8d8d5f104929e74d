#include "Lumvane/Sidebar/SidebarLaneView.h"

#include "Lumvane/Sidebar/SidebarLeavingView.h"

namespace lumvane {

SidebarLaneView::SidebarLaneView() : Glib::ObjectBase("LumvaneSidebarLaneView") {
    set_focusable(false);
    set_overflow(Gtk::Overflow::HIDDEN);
}

void SidebarLaneView::setStrip(double strip) {
    if (strip == strip_)
        return;
    strip_ = strip;
    queue_allocate();
}

void SidebarLaneView::layout(double width, double height) {
    for (Gtk::Widget* child = get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (!GTK_IS_NATIVE(child->gobj())) // its menu places itself
            place(*child, {strip_ + SidebarLeavingView::departureOf(*child), 0, width, height});
}

} // namespace lumvane
