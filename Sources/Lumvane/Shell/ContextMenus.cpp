#include "Lumvane/Shell/ContextMenus.h"

#include <gtkmm/gestureclick.h>
#include <gtkmm/popovermenu.h>

#include "Lumvane/Shell/WeakWidget.h"

namespace lumvane {

ContextMenus::ContextMenus(MenuBar& menuBar, const Keymap& keymap) : menuBar_(menuBar), keymap_(keymap) {}

const Glib::RefPtr<Gio::Menu>& ContextMenus::menu(ContextMenu::Surface surface) {
    auto& made = menus_[static_cast<std::size_t>(surface)];
    if (made)
        return made;
    made = Gio::Menu::create();
    for (const auto& block : ContextMenu(surface, keymap_).blocks) {
        auto section = Gio::Menu::create();
        for (const auto& entry : block) {
            auto item = MenuBar::item(entry.action, entry.key);
            item->set_label(entry.title);
            section->append_item(item);
        }
        made->append_section(section);
    }
    return made;
}

void ContextMenus::attach(Gtk::Widget& view, ContextMenu::Surface surface, std::function<void(double, double)> chosen) {
    auto* popover = Gtk::make_managed<Gtk::PopoverMenu>(menu(surface));
    popover->set_has_arrow(false);
    popover->set_halign(Gtk::Align::START);
    popover->set_parent(view);
    menuBar_.addRows(*popover);
    // A child popover must leave its parent before the parent goes, unless the parent let go of
    // its children first.
    view.signal_destroy().connect([weak = WeakWidget<Gtk::PopoverMenu>(*popover)] {
        if (Gtk::PopoverMenu* shown = weak.get())
            shown->unparent();
    });

    auto clicks = Gtk::GestureClick::create();
    clicks->set_button(GDK_BUTTON_SECONDARY);
    clicks->signal_pressed().connect([this, popover, chosen = std::move(chosen)](int, double x, double y) {
        if (chosen)
            chosen(x, y);
        // The rows are judged for what was just chosen, before the menu shows them.
        menuBar_.revalidate();
        popover->set_pointing_to(Gdk::Rectangle(static_cast<int>(x), static_cast<int>(y), 1, 1));
        popover->popup();
    });
    view.add_controller(clicks);
}

} // namespace lumvane
