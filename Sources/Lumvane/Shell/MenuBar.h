#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <giomm/actionmap.h>
#include <giomm/menu.h>
#include <giomm/simpleaction.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/popovermenubar.h>

#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/Performed.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "LumvaneCore/Commands/ChordFront.h"
#include "LumvaneCore/Commands/CommandAnswer.h"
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
        // The title and the spoken text of the action where the command would act now.
        void show(const CommandAnswer& answer);

    private:
        void closeMenus();
        bool walk(int step);
        void describe(const std::string& description);

        Action action_;
        std::optional<Key> key_;
        Gtk::Box box_;
        Gtk::Label title_;
        Gtk::Label chord_;
    };

    explicit MenuBar(Gio::ActionMap& actions, const Keymap& keymap = Keymap::standard());
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // What an action does once it is dispatched: it acts for the invocation, where its target says.
    using Slot = std::function<void(const CommandInvocation&, const ChordFront::Target&)>;

    // How the items are judged; installed once by the owner that performs actions.
    struct Validation {
        // The invocation of the window in front; none when no window of ours is.
        std::function<std::optional<CommandInvocation>()> capture;
        // The invocation that stands in when nothing can be captured: only application-wide
        // actions run for it.
        std::function<CommandInvocation()> uncaptured;
        std::function<CommandAnswer(Action, const CommandInvocation&)> answer;
        // The answers of every action for one invocation, in the order of `allActions`.
        std::function<std::vector<CommandAnswer>(const CommandInvocation&)> answers;
    };

    // Run when a menu item is chosen; installed once by the owner that performs actions.
    std::function<void(Action)> onAction;
    Validation validation;

    // The handlers of the actions fill their slots once; an empty slot refuses its action.
    void fill(Action action, Slot slot);
    // Runs the action's slot when the action's item is available for the invocation.
    Performed perform(Action action, const CommandInvocation& invocation, const ChordFront::Target& target);
    // Every item enabled and titled for the window in front; at once, or once on the next idle.
    void revalidate();
    void revalidateSoon();

    // The six submenus in menu-bar order.
    const Glib::RefPtr<Gio::Menu>& menu() const { return menu_; }

    // A new item of an action as the main menu makes it; its row is added by addRows().
    static Glib::RefPtr<Gio::MenuItem> item(Action action, const std::optional<Key>& key);

    // Puts a row in every item place of the menu's model (its sections and submenus included); the
    // menu hub hears when the menu opens and closes.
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
    std::array<Glib::RefPtr<Gio::SimpleAction>, actionCount> actions_;
    std::array<Slot, actionCount> slots_;
    std::vector<WeakWidget<Row>> rows_;
    sigc::connection layoutChanged_;
    sigc::connection revalidation_;
};

} // namespace lumvane
