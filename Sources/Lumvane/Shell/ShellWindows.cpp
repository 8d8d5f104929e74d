/*
 * Works out which window the user is in and what holds the keyboard, from GTK's own list of
 * toplevels and the weakly held windows registered here. Activations reach becameActive() through
 * watch() and through active() itself, and the order it keeps is what active() falls back on when
 * no shown window is active. inputFocus() starts from active(), lets the settings window and then
 * panels take precedence, and leaves the rest to responder(), which climbs from the focus widget
 * through its parents.
 */
#include "Lumvane/Shell/ShellWindows.h"

#include <glibmm/main.h>
#include <gtk/gtk.h>

#include "Lumvane/Shell/LocalKeyboardSurface.h"

// Last: Xlib's macros would break the C++ headers.
#include <gdk/x11/gdkx.h>

namespace lumvane {

namespace {

// The window manager's mark of a window on every desktop.
constexpr guint32 everyDesktop = 0xFFFFFFFF;

bool minimised(GdkSurface* surface) {
    return GDK_IS_TOPLEVEL(surface) && (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) != 0;
}

bool onAnotherDesktop(GdkSurface* surface) {
    // The gdk_x11 calls below need an X11 surface. On any other backend the answer is false, so
    // bringForward() goes straight to present().
    if (!GDK_IS_X11_SURFACE(surface))
        return false;
    const guint32 desktop = gdk_x11_surface_get_desktop(surface);
    GdkX11Screen* screen = gdk_x11_display_get_screen(gdk_surface_get_display(surface));
    // The mark must be ruled out first, since it differs from every real desktop number: with
    // desktop 2 current, a window on desktop 0 is elsewhere, but one marked 0xFFFFFFFF is not.
    return desktop != everyDesktop && desktop != gdk_x11_screen_get_current_desktop(screen);
}

} // namespace

bool ShellWindows::isShown(const Gtk::Window& window) { return window.get_visible() && window.get_mapped(); }

ShellWindows::~ShellWindows() {
    // The handlers capture this, and a watched window can outlive this object.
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
        // The property changes on losing activity too; only a gain counts here.
        if (!window.is_active())
            return;
        retellTheFocusSoon(window);
        becameActive(window);
    }));
}

// A terminal made the focus while its window was not active (one moved into a new session window)
// is not always told so once the window is, and then draws a hollow cursor. GTK finishes taking
// the window's activity in before the next turn.
void ShellWindows::retellTheFocusSoon(Gtk::Window& window) {
    // The window may be destroyed or lose the keyboard before the idle turn, hence the weak hold
    // and the second look at is_active().
    Glib::signal_idle().connect_once([weak = WeakWidget<Gtk::Window>(window)] {
        Gtk::Window* shown = weak.get();
        if (shown == nullptr || !shown->is_active())
            return;
        if (TimestampedTerminalView* terminal = terminalHolding(shown->get_focus()))
            terminal->focusTerminal();
    });
}

void ShellWindows::becameActive(Gtk::Window& window) const {
    // Erasing before inserting keeps each window in the list at most once and drops destroyed
    // ones: A, B, C becomes C, A, B when C is activated.
    std::erase_if(lastActive_, [&window](const WeakWidget<Gtk::Window>& each) {
        Gtk::Window* held = each.get();
        return held == nullptr || held == &window;
    });
    lastActive_.insert(lastActive_.begin(), WeakWidget<Gtk::Window>(window));
}

Gtk::Window* ShellWindows::active() const {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->is_active() && isShown(*window)) {
            // Recorded here as well, so a window never passed to watch() can still be the last
            // active one later.
            becameActive(*window);
            return window;
        }
    for (const WeakWidget<Gtk::Window>& each : lastActive_)
        if (Gtk::Window* window = each.get(); window != nullptr && isShown(*window))
            return window;
    return nullptr;
}

// GTK holds a window active until the desktop moves the keyboard elsewhere, which a hidden window
// may never see.
bool ShellWindows::inFront(const Gtk::Window& window) {
    // The surface is null until the window is realized. The const_cast only satisfies the C
    // signature.
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(const_cast<GtkWindow*>(window.gobj())));
    return window.get_mapped() && surface != nullptr && !minimised(surface) && window.is_active();
}

void ShellWindows::bringForward(Gtk::Window& window) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window.gobj()));
    // The move comes before present(), so that the window is already on the current desktop when
    // it asks for the keyboard.
    if (window.get_mapped() && surface != nullptr && onAnotherDesktop(surface))
        gdk_x11_surface_move_to_current_desktop(surface);
    window.present();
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
    // Climbs one step only: for a panel over a panel over the main window, the result is the lower
    // panel.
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
    // Tested before panels, so a panel open over another window does not turn the settings
    // window's focus into a local one.
    if (window != nullptr && window == settings.get())
        return InputOwnership::Focus::settings(textHolding(window->get_focus()) != nullptr);
    // An empty std::function throws when called, so it is tested first.
    const bool localWindow = panelInFront() || (updaterOwnsActiveWindow && updaterOwnsActiveWindow());
    return InputOwnership::focus(localWindow, [window] { return responder(window); });
}

InputOwnership::Focus ShellWindows::responder(Gtk::Window* window) {
    Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
    if (focus == nullptr)
        return InputOwnership::Focus::workspace();
    // An unmapped terminal that still has the focus does not count as one; the checks below then
    // decide.
    if (TimestampedTerminalView* view = terminalHolding(focus); view != nullptr && view->get_mapped())
        return InputOwnership::Focus::terminal();
    if (textHolding(focus) != nullptr || LocalKeyboardSurface::enclosing(focus) != nullptr)
        return InputOwnership::Focus::local();
    return InputOwnership::Focus::workspace();
}

} // namespace lumvane
