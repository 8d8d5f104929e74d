/*
 * Follows which terminal has the keyboard and gives it back after the last transient surface
 * closes. Focus changes update holding_, the first opening copies it to home_, and the last
 * closing schedules goHome on an idle turn. Menus, mapped windows and outside callers share the
 * one count open_, so each opening needs its closing.
 */
#include "Lumvane/Shell/KeyboardHome.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>

#include "Lumvane/Shell/MenuHub.h"
#include "Lumvane/Shell/ShellWindows.h"

namespace lumvane {

KeyboardHome::KeyboardHome(std::function<bool(const Gtk::Window&)> worksIn) : worksIn_(std::move(worksIn)) {
    watched_.push_back(MenuHub::shared().tracking().connect([this](bool open) { open ? opened() : closed(); }));
}

KeyboardHome::~KeyboardHome() {
    // The slots hold a bare this, so none may stay connected.
    for (sigc::connection& connection : watched_)
        connection.disconnect();
}

void KeyboardHome::watch(Gtk::Window& window) {
    watched_.push_back(window.property_focus_widget().signal_changed().connect([this, &window] { focusMoved(window); }));
    watched_.push_back(window.signal_map().connect([this, &window] { surfaceMapped(window); }));
    watched_.push_back(window.signal_unmap().connect([this, &window] { surfaceUnmapped(window); }));
    // Picks up a focus set before the signal was connected.
    focusMoved(window);
}

// A menu's rows take the focus of the window they open in: that is no new home.
void KeyboardHome::focusMoved(Gtk::Window& window) {
    Gtk::Widget* focus = window.get_focus();
    if (!worksIn_(window) || focus == nullptr || gtk_widget_get_ancestor(focus->gobj(), GTK_TYPE_POPOVER) != nullptr)
        return;
    TimestampedTerminalView* terminal = ShellWindows::terminalHolding(focus);
    // Focus on some other control clears holding_, so no terminal is brought back later.
    holding_ = terminal != nullptr ? WeakWidget<TimestampedTerminalView>(*terminal) : WeakWidget<TimestampedTerminalView>();
}

void KeyboardHome::surfaceMapped(Gtk::Window& window) {
    // The set counts a window once however often it reports being mapped, and lets surfaceUnmapped
    // close only what was counted.
    if (!worksIn_(window) && surfacesUp_.insert(&window).second)
        opened();
}

void KeyboardHome::surfaceUnmapped(Gtk::Window& window) {
    if (surfacesUp_.erase(&window) > 0)
        closed();
}

void KeyboardHome::opened() {
    if (open_++ == 0)
        home_ = holding_;
}

void KeyboardHome::closed() {
    // For a menu with a sheet over it the count runs 1, 2, 1, 0, and only the last step goes on. A
    // closing without an opening is ignored.
    if (open_ == 0 || --open_ > 0)
        return;
    // The object may be gone by the idle turn, which the weak pointer shows. A surface opened
    // meanwhile makes the count nonzero and cancels this return.
    Glib::signal_idle().connect_once([self = std::weak_ptr<KeyboardHome*>(self_)] {
        if (const auto held = self.lock(); held && (*held)->open_ == 0)
            (*held)->goHome();
    });
}

void KeyboardHome::goHome() {
    TimestampedTerminalView* terminal = home_.get();
    // Cleared before the checks, so a home is used at most once even when the return is given up.
    home_ = {};
    if (terminal == nullptr || !terminal->get_mapped())
        return;
    auto* window = dynamic_cast<Gtk::Window*>(terminal->get_root());
    if (window == nullptr || !window->get_visible())
        return;
    if (const TimestampedTerminalView* now = ShellWindows::terminalHolding(window->get_focus());
        now != nullptr && now != terminal && now->get_mapped())
        return;
    terminal->focusTerminal();
}

} // namespace lumvane
