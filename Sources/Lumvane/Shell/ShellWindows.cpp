#include "Lumvane/Shell/ShellWindows.h"

#include <gtk/gtk.h>

#include "Lumvane/Shell/LocalKeyboardSurface.h"

namespace lumvane {

bool ShellWindows::isShown(const Gtk::Window& window) { return window.get_visible() && window.get_mapped(); }

ShellWindows::~ShellWindows() {
    for (sigc::connection& connection : watched_)
        connection.disconnect();
}

bool ShellWindows::worksIn(const Gtk::Window& window) const {
    if (&window == main.get())
        return true;
    for (const auto& [id, session] : sessions)
        if (&window == session.window.get())
            return true;
    return false;
}

void ShellWindows::watch(Gtk::Window& window) {
    home.watch(window);
    watched_.push_back(window.property_is_active().signal_changed().connect([this, &window] {
        if (window.is_active())
            becameActive(window);
    }));
}

void ShellWindows::becameActive(Gtk::Window& window) const {
    std::erase_if(lastActive_, [&window](const WeakWidget<Gtk::Window>& each) {
        Gtk::Window* held = each.get();
        return held == nullptr || held == &window;
    });
    lastActive_.insert(lastActive_.begin(), WeakWidget<Gtk::Window>(window));
}

Gtk::Window* ShellWindows::active() const {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->is_active() && isShown(*window)) {
            becameActive(*window);
            return window;
        }
    for (const WeakWidget<Gtk::Window>& each : lastActive_)
        if (Gtk::Window* window = each.get(); window != nullptr && isShown(*window))
            return window;
    return nullptr;
}

bool ShellWindows::isPanel(Gtk::Window& window) {
    return window.get_visible() && window.get_modal() && window.get_transient_for() != nullptr;
}

bool ShellWindows::panelInFront() const {
    if (folderChooserOpen)
        return true;
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (isPanel(*window))
            return true;
    return false;
}

Gtk::Window* ShellWindows::covered(Gtk::Window* active) {
    if (active != nullptr && isPanel(*active))
        return active->get_transient_for();
    return active;
}

TimestampedTerminalView* ShellWindows::terminalHolding(Gtk::Widget* widget) {
    for (Gtk::Widget* at = widget; at != nullptr; at = at->get_parent())
        if (auto* view = dynamic_cast<TimestampedTerminalView*>(at))
            return view;
    return nullptr;
}

Gtk::Widget* ShellWindows::textHolding(Gtk::Widget* widget) {
    for (Gtk::Widget* at = widget; at != nullptr; at = at->get_parent())
        if (GTK_IS_TEXT(at->gobj()) || GTK_IS_TEXT_VIEW(at->gobj()))
            return at;
    return nullptr;
}

InputOwnership::Focus ShellWindows::inputFocus() const {
    Gtk::Window* window = active();
    if (window != nullptr && window == settings.get())
        return InputOwnership::Focus::settings(textHolding(window->get_focus()) != nullptr);
    const bool localWindow = panelInFront() || (updaterOwnsActiveWindow && updaterOwnsActiveWindow());
    return InputOwnership::focus(localWindow, [window] { return responder(window); });
}

InputOwnership::Focus ShellWindows::responder(Gtk::Window* window) {
    Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
    if (focus == nullptr)
        return InputOwnership::Focus::workspace();
    if (TimestampedTerminalView* view = terminalHolding(focus); view != nullptr && view->get_mapped())
        return InputOwnership::Focus::terminal();
    if (textHolding(focus) != nullptr || LocalKeyboardSurface::enclosing(focus) != nullptr)
        return InputOwnership::Focus::local();
    return InputOwnership::Focus::workspace();
}

} // namespace lumvane
