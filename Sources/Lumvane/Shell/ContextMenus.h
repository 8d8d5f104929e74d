#pragma once

#include <array>
#include <functional>

#include <giomm/menu.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/widget.h>

#include "Lumvane/Shell/MenuBar.h"
#include "LumvaneCore/Commands/ContextMenu.h"

namespace lumvane {

// The context menus of the surfaces: one shared menu per surface, built on first use, with the
// main menu's items (so the same actions, enabled states and chords) and the titles the surface
// gives them. Main thread only.
class ContextMenus {
public:
    explicit ContextMenus(MenuBar& menuBar, const Keymap& keymap = Keymap::standard());

    // A section per block; GTK draws the divider between sections.
    const Glib::RefPtr<Gio::Menu>& menu(ContextMenu::Surface surface);

    // A right-click on the view pops the surface's menu at the pointer. `chosen` runs first with the
    // point in the view's coordinates (a row chooses its line), so the command acts on what was
    // clicked.
    void attach(Gtk::Widget& view, ContextMenu::Surface surface, std::function<void(double x, double y)> chosen = {});

    // Puts the main menu's own rows in the action items of a menu of these models.
    void addRows(Gtk::PopoverMenu& menu) { menuBar_.addRows(menu); }

    // A Control-click answers no menu here: it opens links, as terminals on this desktop do.
    static bool aContextClickWasAnsweredHere() { return false; }

private:
    MenuBar& menuBar_;
    const Keymap& keymap_;
    std::array<Glib::RefPtr<Gio::Menu>, ContextMenu::allSurfaces.size()> menus_;
};

} // namespace lumvane
