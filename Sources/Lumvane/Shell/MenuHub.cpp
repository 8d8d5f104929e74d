#include "Lumvane/Shell/MenuHub.h"

namespace lumvane {

MenuHub& MenuHub::shared() {
    static MenuHub* hub = new MenuHub(); // never destroyed: menus may outlive statics
    return *hub;
}

// A menu is open while it is mapped; a menu destroyed while open is unmapped first.
void MenuHub::watch(Gtk::Popover& menu) {
    menu.signal_map().connect([this] { opened(); });
    menu.signal_unmap().connect([this] { closed(); });
}

void MenuHub::opened() {
    if (++open_ == 1)
        tracking_.emit(true);
}

void MenuHub::closed() {
    if (open_ == 0)
        return;
    if (--open_ == 0)
        tracking_.emit(false);
}

} // namespace lumvane
