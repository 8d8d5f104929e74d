// The shortcut map of the running program, shown, scrolled and closed with xdotool over the main
// window and its session's shell (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <string>

#include <giomm/application.h>
#include <glibmm/spawn.h>
#include <gtkmm/settings.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "Support/HomeWithOneSession.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

// Runs the program through runDelegate, whose callback sends keys with xdotool and waits for the
// map, the sidebar or the sessions to show the effect. The keys go to whatever holds the focus, so
// shellHasTheKeyboard() must succeed before the first one is sent. xdotool() and showing() turn
// the main loop between steps, because the program under test runs in this same process. Each
// callback holds a guard whose destructor ends the program, so a failed assertion cannot leave it
// running; the first test disarms its guard once the quit chord is to end the program.
class ShortcutMapProgramKeyboardWindowTests : public HomeWithOneSession {
protected:
    void SetUp() override {
        HomeWithOneSession::SetUp();
        Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    }
    void TearDown() override {
        // The first test switches to a German layout and may fail before it switches back; the
        // layout belongs to the display and would otherwise reach the tests that follow.
        Glib::spawn_command_line_sync("setxkbmap us");
        Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
        HomeWithOneSession::TearDown();
    }

    static void xdotool(const std::string& arguments) {
        // This call blocks the main loop until xdotool has exited, so the program handles the key
        // events during the spin that follows.
        Glib::spawn_command_line_sync("xdotool " + arguments);
        spinFor(100ms);
    }

    // The session's shell runs and holds the keyboard in the active main window.
    static bool shellHasTheKeyboard(AppDelegate& delegate, TerminalSession& session) {
        // The terminal is focused after its shell has started, and a session that does not start
        // makes the caller's assertion fail here.
        if (!spinUntil([&] { return session.tenure().started.has_value(); }))
            return false;
        session.terminal()->focusTerminal();
        return spinUntil([&] { return session.terminal()->hasTerminalFocus() && delegate.window()->is_active(); });
    }

    static bool showing(ShortcutMapGlue& map, bool shown) {
        // Being visible is not enough when shown: a width above zero means the card has been laid
        // out, which the measurements of its bounds rely on.
        return spinUntil([&] { return map.help().isVisible() == shown && (!shown || map.help().card().get_width() > 0); }, 3s);
    }

    // Looks through the key caps of each chord in the quiet sections for one that equals the given
    // text exactly.
    static bool anyKey(const ShortcutHelp& help, const std::string& key) {
        for (const auto& section : help.quiet)
            for (const auto& line : section.lines)
                for (const auto& each : line.chord.keys)
                    if (each == key)
                        return true;
        return false;
    }
};

TEST_F(ShortcutMapProgramKeyboardWindowTests, TheKeysShowScrollAndCloseTheMapOverTheMainWindow) {
    bool quitting = false;
    bool hiddenAtTheEnd = false;
    const int status = runDelegate([&](AppDelegate& delegate) {
        // A step that fails returns early: the program then ends here instead of running on.
        struct EndUnlessQuitting {
            // Held by reference, so the destructor sees the value at the end of the callback and
            // not the one at the guard's construction.
            const bool& quitting;
            ~EndUnlessQuitting() {
                if (!quitting)
                    Gio::Application::get_default()->quit();
            }
        } guard{quitting};
        const auto current = delegate.model().current();
        ASSERT_TRUE(current);
        ASSERT_TRUE(shellHasTheKeyboard(delegate, *current));
        ShortcutMapGlue& map = *delegate.shortcutMap();
        EXPECT_EQ(map.help().host(), delegate.window()) << "hidden in the main window from launch on";
        EXPECT_EQ(map.help().drawn(), ShortcutHelp(Keymap::standard(), std::nullopt, false, false, {}, KeyLabels::ansi()));

        xdotool("mousemove 200 200 key super+slash");
        ASSERT_TRUE(showing(map, true));
        EXPECT_TRUE(delegate.window()->sidebar().teachingTheChord());
        Gtk::Widget& card = map.help().card();
        graphene_rect_t area;
        ASSERT_TRUE(gtk_widget_compute_bounds(card.gobj(), GTK_WIDGET(delegate.window()->gobj()), &area));
        // The bounds are in the window's coordinates, so the card's centre is compared with half
        // the window's size. The tolerance of 1 takes up rounding: a card 301 wide in a window 800
        // wide cannot lie exactly on 400.
        EXPECT_NEAR(area.origin.x + area.size.width / 2, delegate.window()->get_width() / 2.0, 1);
        EXPECT_NEAR(area.origin.y + area.size.height / 2, delegate.window()->get_height() / 2.0, 1);
        EXPECT_EQ(map.help().backdrop().get_width(), delegate.window()->get_width());

        // The reading keys scroll and go no further.
        const auto scrolled = map.help().card().body()->get_vadjustment();
        // The steps below need content taller than the view; without it each expected value but
        // that of Down would be 0 and prove nothing.
        ASSERT_TRUE(spinUntil([&] { return scrolled->get_upper() > scrolled->get_page_size(); }));
        // A page step moves by the visible height less 10, but not past the end. With a page of
        // 400 and content of 600 the step would be 390 and the last position is 200, so 200 is
        // expected.
        const double page = scrolled->get_page_size() - 10;
        const double last = scrolled->get_upper() - scrolled->get_page_size();
        struct Step {
            const char* keys;
            double value;
        };
        // The order matters: each step starts where the one before it ended, and every second one
        // returns to 0, so both directions are checked from a known position.
        for (const Step& s : {Step{"Down", 21}, Step{"Up", 0}, Step{"space", std::min(page, last)}, Step{"shift+space", 0},
                              Step{"Next", std::min(page, last)}, Step{"Prior", 0}, Step{"End", last}, Step{"Home", 0}}) {
            xdotool(std::string("key ") + s.keys);
            EXPECT_TRUE(spinUntil([&] { return scrolled->get_value() == s.value; }, 1s))
                << s.keys << ": " << scrolled->get_value() << " for " << s.value;
        }
        EXPECT_TRUE(map.help().isVisible());

        // An unchanged beat builds nothing; a session that stops changes the content at the next.
        const long builds = map.help().builds();
        spinFor(1200ms);
        EXPECT_EQ(map.help().builds(), builds);
        const ShortcutHelp running = map.help().drawn();
        // The shell is killed from outside, so the map has to notice the change by itself, with no
        // key or command to prompt it.
        ASSERT_EQ(::kill(current->tenure().started->pid, SIGKILL), 0);
        ASSERT_TRUE(spinUntil([&] { return !current->terminal()->isRunning(); }, 5s));
        EXPECT_TRUE(spinUntil([&] { return !(map.help().drawn() == running); }, 600ms));
        EXPECT_GT(map.help().builds(), builds);

        xdotool("key Escape");
        ASSERT_TRUE(showing(map, false));
        EXPECT_FALSE(delegate.window()->sidebar().teachingTheChord());

        // Super+T closes the map and makes a session.
        xdotool("key ctrl+shift+slash");
        ASSERT_TRUE(showing(map, true));
        // Counted before the key, so that the new session shows as exactly one more.
        const std::size_t sessions = delegate.model().sessions().size();
        xdotool("key super+t");
        ASSERT_TRUE(showing(map, false));
        EXPECT_TRUE(spinUntil([&] { return delegate.model().sessions().size() == sessions + 1; }));

        // The caps follow the layout typed in last: the apostrophe's key reads Ä in the German one.
        Glib::spawn_command_line_sync("setxkbmap de");
        // A letter is typed in the new layout before the map is asked for, since the caps follow
        // the layout of the last typing.
        xdotool("type --delay 40 y");
        xdotool("key super+minus"); // the slash's key, in this layout

        ASSERT_TRUE(showing(map, true));
        EXPECT_TRUE(anyKey(map.help().drawn(), "Ä")) << "⌘' reads ⌘Ä";
        EXPECT_FALSE(anyKey(map.help().drawn(), "'"));
        Glib::spawn_command_line_sync("setxkbmap us");

        // The quit chord closes the map and goes on to quit.
        Gio::Application::get_default()->signal_shutdown().connect([&] { hiddenAtTheEnd = !map.help().isVisible(); }, false);
        // Set before the callback returns; otherwise the guard would end the program and the quit
        // chord would go untested.
        quitting = true;
        Glib::spawn_command_line_async("xdotool key super+q");
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(quitting) << "the program ended before the quit chord";
    EXPECT_TRUE(hiddenAtTheEnd);
}

TEST_F(ShortcutMapProgramKeyboardWindowTests, AnotherWindowBecomingActiveHidesTheMap) {
    const int status = runDelegate([&](AppDelegate& delegate) {
        // Nothing else ends the program in this test, so the guard quits on every way out of the
        // callback.
        struct End {
            ~End() { Gio::Application::get_default()->quit(); }
        } end;
        const auto current = delegate.model().current();
        ASSERT_TRUE(current);
        ASSERT_TRUE(shellHasTheKeyboard(delegate, *current));
        ShortcutMapGlue& map = *delegate.shortcutMap();
        xdotool("mousemove 200 200 key super+slash");
        ASSERT_TRUE(showing(map, true));
        // Declared after the guard and so destroyed before it, while the program has not yet been
        // told to quit.
        Gtk::Window other;
        delegate.window()->get_application()->add_window(other);
        other.present();
        EXPECT_TRUE(showing(map, false));
        EXPECT_FALSE(delegate.window()->sidebar().teachingTheChord());
        other.hide();
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace lumvane
