#include "Lumvane/Sidebar/SidebarLaneView.h"

namespace lumvane {

SidebarLaneView::SidebarLaneView() : Glib::ObjectBase("LumvaneSidebarLaneView") {
    set_focusable(false);
    set_overflow(Gtk::Overflow::HIDDEN);
}

void SidebarLaneView::layout(double width, double height) {
    for (Gtk::Widget* child = get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (!GTK_IS_NATIVE(child->gobj())) // its menu places itself
            place(*child, {0, 0, width, height});
}

} // namespace lumvane
