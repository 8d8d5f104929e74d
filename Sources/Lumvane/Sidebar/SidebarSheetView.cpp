/*
 * Gives the children of one group a slot each, in child order and at the full width given, reading
 * the interface scale afresh at each layout; the given height is ignored.
 */
#include "Lumvane/Sidebar/SidebarSheetView.h"

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sidebar/SidebarPlacement.h"

namespace lumvane {

SidebarSheetView::SidebarSheetView() : Glib::ObjectBase("LumvaneSidebarSheetView") { set_focusable(false); }

void SidebarSheetView::layout(double width, double) {
    const InterfaceScale scale = InterfaceSize::shared().scale();
    std::size_t index = 0;
    for (Gtk::Widget* line = get_first_child(); line != nullptr; line = line->get_next_sibling())
        place(*line, SidebarPlacement::line(index++, width, scale));
}

} // namespace lumvane
