#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/Shell/KeyboardHome.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "LumvaneCore/Commands/InputOwnership.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The windows the shell tells apart when it reads who holds the keyboard and where a command
// comes from: the main window, the settings window, the session windows by id, the panels in
// front of them, and the updater's windows. Every window is held weakly; the owner registers
// them as they are made. Main thread only.
class ShellWindows {
public:
    ShellWindows() = default;
    ~ShellWindows();
    ShellWindows(const ShellWindows&) = delete;
    ShellWindows& operator=(const ShellWindows&) = delete;

    WeakWidget<Gtk::Window> main;
    WeakWidget<Gtk::Window> settings;
    struct SessionWindow {
        WeakWidget<Gtk::Window> window;
        Uuid workspace; // the workspace it was detached from
    };
    std::map<std::uint64_t, SessionWindow> sessions;
    // Whether the updater's own window is the active one; none while there is no updater.
    std::function<bool()> updaterOwnsActiveWindow;
    // Set while the folder chooser is up, which is no window of ours to find.
    bool folderChooserOpen = false;
    // Where the keyboard goes back to after the surfaces in front of these windows.
    KeyboardHome home{[this](const Gtk::Window& window) { return worksIn(window); }};

    // The window the user is in: the shown window of ours that is active, never a hidden one
    // (GTK leaves a window reading active after it is hidden until another takes the keyboard);
    // while none of ours is, the last shown one that was. Null when no window of ours shows.
    Gtk::Window* active() const;
    // The window's activations are remembered from now on, so that it can be the last one that
    // was, and the keyboard's home follows it.
    void watch(Gtk::Window& window);
    // The main window or a session window: one the user works in, not a surface in front of it.
    bool worksIn(const Gtk::Window& window) const;
    // Whether the user sees the window with the keyboard in it: shown, not minimised and active.
    static bool inFront(const Gtk::Window& window);
    // Presents the window, first fetching it from another desktop of the window manager's to the
    // one the user stands on: managers refuse to follow a program's request elsewhere.
    static void bringForward(Gtk::Window& window);

    // A visible modal window transient for another (a sheet, the palette, the About window), or
    // the folder chooser.
    bool panelInFront() const;

    // What holds the keyboard: the settings window; a panel in front or the updater's window; or
    // the active window's focus widget, read from the widget up, since GTK's focus rests on inner
    // widgets (an entry's text, a terminal view's emulator).
    InputOwnership::Focus inputFocus() const;

    // The session's terminal view holding the widget, from the widget up; null when none does.
    static TimestampedTerminalView* terminalHolding(Gtk::Widget* widget);
    // The text widget (an entry's text, a text view) holding the widget; null when none does.
    static Gtk::Widget* textHolding(Gtk::Widget* widget);

    // The window a panel covers: the active window's transient parent while a panel is active,
    // else the active window itself.
    static Gtk::Window* covered(Gtk::Window* active);

private:
    static InputOwnership::Focus responder(Gtk::Window* active);
    static bool isPanel(Gtk::Window& window);
    static bool isShown(const Gtk::Window& window);
    static void retellTheFocusSoon(Gtk::Window& window);
    void becameActive(Gtk::Window& window) const;

    // The windows that were active, the latest first.
    mutable std::vector<WeakWidget<Gtk::Window>> lastActive_;
    std::vector<sigc::connection> watched_;
};

} // namespace lumvane
