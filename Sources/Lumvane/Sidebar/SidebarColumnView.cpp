/*
 * Holds the list's headers and rows as its owner describes them, and asks for the height its owner
 * worked out. The pointers are not owned, so the owner must describe the column again when a
 * listed view goes away.
 */
#include "Lumvane/Sidebar/SidebarColumnView.h"

#include <cmath>

#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

SidebarColumnView::SidebarColumnView()
    : Glib::ObjectBase("LumvaneSidebarColumnView"), AccessibleRole(GTK_ACCESSIBLE_ROLE_LIST) {
    set_focusable(false);
    // Placed at its own height from the top of the scrolled area, however tall that area is.
    set_valign(Gtk::Align::START);
    Surfaces::accessibleLabel(*this, "Sessions");
}

void SidebarColumnView::describe(std::vector<Gtk::Widget*> lines, std::vector<SidebarRowView*> rows) {
    lines_ = std::move(lines);
    rows_ = std::move(rows);
}

std::vector<SidebarRowView*> SidebarColumnView::selectedRows() const {
    std::vector<SidebarRowView*> current;
    for (SidebarRowView* row : rows_)
        if (row->isCurrent())
            current.push_back(row);
    return current;
}

void SidebarColumnView::setContentHeight(double height) {
    if (height == height_)
        return;
    height_ = height;
    queue_resize();
}

void SidebarColumnView::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                                      int& minimumBaseline, int& naturalBaseline) const {
    // No width is asked for, so the column takes what it is given; a height of 120.2 becomes 121,
    // as rounding down would cut the last line.
    minimum = natural = orientation == Gtk::Orientation::VERTICAL ? static_cast<int>(std::ceil(height_)) : 0;
    minimumBaseline = naturalBaseline = -1;
}

} // namespace lumvane
