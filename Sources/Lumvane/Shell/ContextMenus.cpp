#include "Lumvane/Shell/ContextMenus.h"

#include <gtkmm/gestureclick.h>
#include <gtkmm/popovermenu.h>
#include <glibmm/main.h>
#include <gtkmm/root.h>

#include "Lumvane/Engine/TerminalView.h"
#include "Lumvane/Shell/WeakWidget.h"

namespace lumvane {

namespace {

// A closing menu hands the keyboard to the first part of its view that takes it (a divider, a
// button), not to where it was. Once the menu's command has run, the keyboard goes back to the part
// that had it when the menu opened, unless the command gave it to a terminal or away from the view.
void giveTheKeysBackSoon(Gtk::Widget& view, const std::shared_ptr<WeakWidget<Gtk::Widget>>& hadTheKeys) {
    Glib::signal_idle().connect_once([weakView = WeakWidget<Gtk::Widget>(view), hadTheKeys] {
        Gtk::Widget* shown = weakView.get();
        Gtk::Widget* had = hadTheKeys->get();
        Gtk::Root* root = shown != nullptr ? shown->get_root() : nullptr;
        Gtk::Widget* now = root != nullptr ? root->get_focus() : nullptr;
        if (had == nullptr || now == nullptr || now == had || had->get_root() != root || !now->is_ancestor(*shown) ||
            dynamic_cast<TerminalView*>(now) != nullptr)
            return;
        had->grab_focus();
    });
}

} // namespace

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
    auto hadTheKeys = std::make_shared<WeakWidget<Gtk::Widget>>();
    popover->signal_closed().connect([&view, hadTheKeys] { giveTheKeysBackSoon(view, hadTheKeys); });
    clicks->signal_pressed().connect([this, &view, popover, hadTheKeys, chosen = std::move(chosen)](int, double x,
                                                                                                     double y) {
        Gtk::Root* root = view.get_root();
        *hadTheKeys = root != nullptr && root->get_focus() != nullptr ? WeakWidget<Gtk::Widget>(*root->get_focus())
                                                                      : WeakWidget<Gtk::Widget>();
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
