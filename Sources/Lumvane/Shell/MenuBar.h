#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <giomm/actionmap.h>
#include <giomm/menu.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/popovermenubar.h>

#include "Lumvane/Shell/WeakWidget.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/KeyLabels.h"

namespace lumvane {

// The application's main menu: six submenus of every action with its chord, one application
// action "app.<case name>" per action. Chords are shown, never registered with GTK: a GTK
// accelerator would fire a second time beside the key monitor, which alone performs chords. GTK
// writes an accelerator in its own words ("Shift+Super+T"), so every item is a row of our own that
// writes the chord the way every other surface does ("⇧⌘T"). Main thread only.
class MenuBar {
public:
    // One item of a menu of these models: the action's title and its chord, acting through the
    // action, closing its menu when chosen.
    class Row : public Gtk::Button {
    public:
        Row(Action action, const std::string& title, std::optional<Key> key);

        Action action() const { return action_; }
        std::string title() const { return title_.get_text(); }
        std::string chord() const { return chord_.get_text(); }
        void showLabels(const KeyLabels& labels);

    private:
        void closeMenus();
        bool walk(int step);

        Action action_;
        std::optional<Key> key_;
        Gtk::Box box_;
        Gtk::Label title_;
        Gtk::Label chord_;
    };

    explicit MenuBar(Gio::ActionMap& actions, const Keymap& keymap = Keymap::standard());
    ~MenuBar() { layoutChanged_.disconnect(); }
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Run when a menu item is chosen; installed once by the owner that performs actions.
    std::function<void(Action)> onAction;

    // The six submenus in menu-bar order.
    const Glib::RefPtr<Gio::Menu>& menu() const { return menu_; }

    // A new item of an action as the main menu makes it; its row is added by addRows().
    static Glib::RefPtr<Gio::MenuItem> item(Action action, const std::optional<Key>& key);

    // Puts a row in every item place of the menu's model (its sections and submenus included).
    void addRows(Gtk::PopoverMenu& menu);
    void addRows(Gtk::PopoverMenuBar& bar);

    // A new main-menu button (the desktop's "open menu" button) holding the six submenus; F10 opens
    // it while its window is active.
    Gtk::MenuButton& mainMenuButton();

    // Writes every row's chord again in the current layout.
    void refreshKeyLabels();

private:
    void addRows(const Glib::RefPtr<Gio::MenuModel>& model, const std::function<void(Gtk::Widget&, const Glib::ustring&)>& add);

    Glib::RefPtr<Gio::Menu> menu_;
    std::vector<WeakWidget<Row>> rows_;
    sigc::connection layoutChanged_;
};

} // namespace lumvane
