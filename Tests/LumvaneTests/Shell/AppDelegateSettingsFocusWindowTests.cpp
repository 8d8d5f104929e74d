// Where the keyboard goes when the settings window closes, in the running program with a session
// window of its own (these tests run alone: the keys reach whichever window is active).

#include <gtest/gtest.h>

#include <string>

#include <gdkmm/toplevel.h>
#include <glibmm/spawn.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Windows/TerminalFindController.h"
#include "Support/DetachingHome.h"
#include "Support/GtkLoop.h"

// After every gtkmm header, as Xlib asks.
#include <gdk/x11/gdkx.h>

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class AppDelegateSettingsFocusWindowTests : public DetachingHome {
protected:
    static void keys(const std::string& keys) {
        Glib::spawn_command_line_sync("xdotool key --delay 60 " + keys);
        spinFor(150ms);
    }

    static SettingsWindow* openedFrom(AppDelegate& delegate, Gtk::Window& from) {
        EXPECT_TRUE(spinUntil([&] { return from.is_active(); }));
        keys("super+comma");
        SettingsWindow* settings = delegate.settingsWindow();
        return settings && spinUntil([&] { return settings->is_active(); }, 3s) ? settings : nullptr;
    }

    static bool minimised(Gtk::Window& window) {
        const auto top = std::dynamic_pointer_cast<Gdk::Toplevel>(window.get_surface());
        return top && (top->get_state() & Gdk::Toplevel::State::MINIMIZED) == Gdk::Toplevel::State::MINIMIZED;
    }
};

// Closed, the settings give the keyboard back to the session window that had it; when that window
// was minimised meanwhile, to the main window.
TEST_F(AppDelegateSettingsFocusWindowTests, TheKeyboardGoesBackToTheSessionWindowUnlessItWasMinimised) {
    store({terminal(1, app()), terminal(2, app())});
    run([&](AppDelegate& delegate) {
        SessionWindow* detached = detachFromMain(delegate, id(1));
        ASSERT_TRUE(detached);
        Gtk::Window& own = detached->window();

        SettingsWindow* settings = openedFrom(delegate, own);
        ASSERT_TRUE(settings);
        keys("Escape");
        ASSERT_TRUE(spinUntil([&] { return !settings->get_visible(); }));
        EXPECT_TRUE(spinUntil([&] { return own.is_active(); })) << "back to the session window";
        EXPECT_FALSE(delegate.window()->is_active());

        ASSERT_TRUE(openedFrom(delegate, own));
        // Bare Xvfb has no window manager: the test minimises as one does, taking the window off
        // the screen behind the program's back.
        const auto xid = gdk_x11_surface_get_xid(own.get_surface()->gobj());
        Glib::spawn_command_line_sync("xdotool windowunmap " + std::to_string(xid));
        ASSERT_TRUE(spinUntil([&] { return minimised(own); }));
        ASSERT_TRUE(spinUntil([&] { return settings->is_active(); }));
        keys("Escape");
        ASSERT_TRUE(spinUntil([&] { return !settings->get_visible(); }));
        EXPECT_TRUE(spinUntil([&] { return delegate.window()->is_active(); })) << "the main window takes it";
        EXPECT_TRUE(minimised(own)) << "the minimised window stays so";
    });
}

// Closed, the settings window keeps no claim on Escape: GTK can still read the hidden window as
// active, and the find bar opened next must close on Escape as it does before any settings.
TEST_F(AppDelegateSettingsFocusWindowTests, EscapeAfterTheSettingsClosedReachesTheFindBar) {
    store({terminal(1, app())});
    run([&](AppDelegate& delegate) {
        Gtk::Window& main = *delegate.window();
        ASSERT_TRUE(activates(main));
        SettingsWindow* settings = openedFrom(delegate, main);
        ASSERT_TRUE(settings);
        keys("Escape");
        ASSERT_TRUE(spinUntil([&] { return !settings->get_visible() && main.is_active(); }));

        TerminalFindController& find = delegate.window()->pane().joined()->terminalFind();
        keys("super+f");
        ASSERT_TRUE(spinUntil([&] { return find.ownsInput(); })) << "the find bar opens with the keyboard";
        keys("Escape");
        EXPECT_TRUE(spinUntil([&] { return !find.state(); })) << "Escape closes the find bar";
    });
}

} // namespace
} // namespace lumvane
