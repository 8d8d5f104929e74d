/*
 * Asks for no size of its own, hands its allocation to the owner through `onLayout`, and draws its
 * children before what the keyboard view draws.
 */
#include "Lumvane/Sidebar/SidebarGround.h"

namespace lumvane {

SidebarGround::SidebarGround() : Glib::ObjectBase("LumvaneSidebarGround"), AccessibleRole(GTK_ACCESSIBLE_ROLE_LIST) {}

SidebarGround::~SidebarGround() {
    // GTK wants children unparented before their parent is gone; unparenting takes the first child
    // off, so the loop ends.
    while (Gtk::Widget* child = get_first_child())
        child->unparent();
}

Gtk::SizeRequestMode SidebarGround::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void SidebarGround::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                  int& naturalBaseline) const {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
}

void SidebarGround::size_allocate_vfunc(int width, int height, int) {
    if (onLayout)
        onLayout(width, height);
}

bool SidebarGround::contains_vfunc(double x, double y) const {
    // A point exactly at `passesAbove` still belongs to the ground.
    return y >= passesAbove && LocalKeyboardView::contains_vfunc(x, y);
}

void SidebarGround::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    for (Gtk::Widget* child = get_first_child(); child != nullptr; child = child->get_next_sibling())
        snapshot_child(*child, snapshot);
    LocalKeyboardView::snapshot_vfunc(snapshot);
}

} // namespace lumvane
