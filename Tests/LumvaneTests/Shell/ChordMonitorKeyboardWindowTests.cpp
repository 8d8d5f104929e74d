// The key watch in real windows over a real shell on a pseudo-terminal, typed on with xdotool as a
// person would (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glibmm/spawn.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/entry.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/eventcontrollerlegacy.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/Shell/ChordMonitor.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class ChordMonitorKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        // The hooks are given by position, so their order here must match the struct's. Performing
        // only records the action and answers done, so no chord really opens or closes anything.
        monitor_ = std::make_unique<ChordMonitor>(ChordMonitor::Hooks{
            []() -> const Keymap& { return Keymap::standard(); },
            [this](Action action) {
                performed_.push_back(action);
                return ChordMonitor::Performed::done;
            },
            [this] { return windows_.inputFocus(); },
            [](const KeyPress&) { return false; },
            [this](TimestampedTerminalView& view) { typedInto_ += &view == view_.get() ? 1 : 0; },
            [this](Modifiers held) { modifierReports_.push_back(held); },
        });
        window_.set_default_size(640, 400);
        view_ = TimestampedTerminalView::lumvane();
        window_.set_child(*view_);
        monitor_->watch(window_);
        // Every press the display sends: a window's controllers of one phase run last added first,
        // so this one sees each press before the watch.
        record(window_, Gdk::Event::Type::KEY_PRESS, pressesSent_);
        // What gets past the watch to the terminal view.
        record(*view_, Gdk::Event::Type::KEY_RELEASE, releasesReaching_);
        window_.present();
        ASSERT_TRUE(spinUntil([&] { return view_->get_mapped() && view_->get_width() > 0; }));
    }

    void TearDown() override {
        // Some tests never start a shell and in others it has already exited, so it is ended only
        // when still running.
        if (view_->isRunning())
            view_->terminate();
        window_.unset_child();
        view_.reset();
        window_.destroy();
    }

    // A raw shell reading `count` bytes into a file once it said "ready", with the keyboard.
    void readKeys(int count) {
        const auto refused =
            view_->start({"/bin/sh",
                          {"-c", "stty raw -echo; printf ready; head -c " + std::to_string(count) + " > keys"},
                          {"HOME=" + folder_.string(), "PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8"},
                          folder_.string()});
        ASSERT_FALSE(refused) << *refused;
        ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("ready") != std::string::npos; }));
        view_->focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return view_->hasTerminalFocus() && window_.is_active(); }));
        ASSERT_EQ(windows_.inputFocus(), InputOwnership::Focus::terminal());
    }

    // Keeps the keyval of every key event of that type that reaches the widget's capture phase.
    static void record(Gtk::Widget& widget, Gdk::Event::Type type, std::vector<unsigned>& keyvals) {
        auto seen = Gtk::EventControllerLegacy::create();
        seen->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
        seen->signal_event().connect(
            [type, &keyvals](const Glib::RefPtr<const Gdk::Event>& event) {
                if (event->get_event_type() == type)
                    keyvals.push_back(event->get_keyval());
                // False lets the event travel on, so recording changes nothing about who handles
                // it. The vector is held by reference and must outlive the controller's last
                // event.
                return false;
            },
            false);
        widget.add_controller(seen);
    }

    std::string keys() const { return contents(folder_.path() / "keys"); }

    // Bare Xvfb has no window manager to give the keyboard back to the window once another one
    // hides: the test does as one does.
    void backHome() {
        window_.present();
        xdotool("search --name chord-monitor-home windowfocus --sync");
        ASSERT_TRUE(spinUntil([&] { return window_.is_active(); }));
    }

    // Holds super+t into an unwatched sheet, lets it go there, and types t twice back home.
    void typedAfresh(bool hiddenWatchedWindow) {
        readKeys(2);
        window_.set_title("chord-monitor-home");
        Gtk::Window settings;
        if (hiddenWatchedWindow) {
            monitor_->watch(settings);
            settings.present();
            ASSERT_TRUE(spinUntil([&] { return settings.is_active(); }));
            settings.hide();
            backHome();
        }
        Gtk::Window sheet;
        Gtk::Entry entry;
        sheet.set_transient_for(window_);
        sheet.set_modal(true);
        sheet.set_child(entry);
        xdotool("keydown super+t");
        ASSERT_TRUE(spinUntil([&] { return performed_ == std::vector<Action>{Action::newSession}; }));
        sheet.present();
        ASSERT_TRUE(spinUntil([&] { return sheet.is_active(); }));
        xdotool("keyup super+t key 1");
        ASSERT_TRUE(spinUntil([&] { return entry.get_text() == "1"; }));
        sheet.hide();
        backHome();
        xdotool("key --delay 40 t t");
        EXPECT_TRUE(spinUntil([&] { return !view_->isRunning(); })) << "the shell read " << keys();
        EXPECT_EQ(keys(), "tt");
        sheet.destroy();
        settings.destroy();
    }

    // Blocks until xdotool has exited, and the main loop stands still meanwhile. The key events
    // queue up and are handled only when the caller next spins the loop, so a check made straight
    // after this call would see nothing.
    static void xdotool(const std::string& arguments) {
        Glib::spawn_command_line_sync("xdotool mousemove 60 60 " + arguments);
    }

    TemporaryFolder folder_;
    ShellWindows windows_;
    std::unique_ptr<ChordMonitor> monitor_;
    Gtk::Window window_;
    std::shared_ptr<TimestampedTerminalView> view_;
    std::vector<Action> performed_;
    std::vector<Modifiers> modifierReports_;
    std::vector<unsigned> releasesReaching_;
    std::vector<unsigned> pressesSent_;
    int typedInto_ = 0;
};

TEST_F(ChordMonitorKeyboardWindowTests, ChordsPerformAndEverythingElseReachesTheShellAsTyped) {
    // Four bytes are due from seven key strokes: Ctrl+Shift+K gives 0x0b, then a, Ctrl+C gives
    // 0x03, then b. The two new-session chords and Super+K must add none, or head would stop early
    // with the wrong bytes.
    readKeys(4);
    xdotool("key --delay 40 super+t ctrl+shift+t ctrl+shift+k a super+k ctrl+c b");
    ASSERT_TRUE(spinUntil([&] { return !view_->isRunning(); })) << "the shell read " << keys();
    // The literal is split because a hex escape takes in every hex digit after it: "\x0ba" would
    // be read as the one escape 0xba, and "\x03b" as 0x3b.
    EXPECT_EQ(keys(), "\x0b" "a\x03" "b") << "Super+K types nothing; Ctrl+Shift+K is no chord of ours";
    EXPECT_EQ(performed_, (std::vector<Action>{Action::newSession, Action::newSession}));
    EXPECT_EQ(typedInto_, 4);
    EXPECT_EQ(monitor_->held(), Modifiers{});
    EXPECT_NE(std::find(modifierReports_.begin(), modifierReports_.end(), Modifiers::command), modifierReports_.end());
}

TEST_F(ChordMonitorKeyboardWindowTests, AHeldChordPerformsOnceUnlessItsActionRepeats) {
    // The one byte is kept for the x at the end. Had a held chord leaked anything, head would have
    // taken that byte instead and the file would not read "x".
    readKeys(1);
    xdotool("keydown super+w sleep 1.2 keyup super+w");
    spinFor(300ms);
    // Proves that repeats really came in; without them, a single performed action would say
    // nothing about how the watch treats a held key.
    EXPECT_GT(std::count(pressesSent_.begin(), pressesSent_.end(), GDK_KEY_w), 3) << "the display repeats a held key";
    EXPECT_EQ(performed_, std::vector<Action>{Action::closeSession});
    performed_.clear();
    xdotool("keydown super+equal sleep 1.2 keyup super+equal");
    spinFor(300ms);
    EXPECT_GT(performed_.size(), 3u);
    EXPECT_TRUE(std::all_of(performed_.begin(), performed_.end(), [](Action a) { return a == Action::biggerText; }));
    xdotool("key x");
    EXPECT_TRUE(spinUntil([&] { return !view_->isRunning(); }));
    EXPECT_EQ(keys(), "x") << "nothing of the held chords reached the shell";
}

TEST_F(ChordMonitorKeyboardWindowTests, TheReleaseOfAPerformedChordNeverReachesTheTerminal) {
    readKeys(1);
    xdotool("key --delay 40 super+t");
    spinFor(200ms);
    EXPECT_EQ(performed_, std::vector<Action>{Action::newSession});
    // Both cases of the letter are looked for, as the keyval depends on the modifiers held.
    // Releases of Super itself are not judged here.
    EXPECT_TRUE(std::none_of(releasesReaching_.begin(), releasesReaching_.end(),
                             [](unsigned keyval) { return keyval == GDK_KEY_t || keyval == GDK_KEY_T; }));
    xdotool("key y");
    EXPECT_TRUE(spinUntil([&] { return !view_->isRunning(); }));
    // The counterpart to the check above: it shows that the recorder does see releases, so the
    // missing t was not just a deaf recorder.
    EXPECT_NE(std::find(releasesReaching_.begin(), releasesReaching_.end(), GDK_KEY_y), releasesReaching_.end())
        << "a typed key's release does reach it";
}

// A chord that opens a window the watch does not see (a sheet asking a kind, say) is let go in
// that window: the same key typed once the window is gone is a fresh press, not its repeat.
TEST_F(ChordMonitorKeyboardWindowTests, AKeyLetGoInAnotherWindowIsTypedAfresh) {
    typedAfresh(false);
}

// The same after a watched window (the settings, say) was in front once and is hidden now: GTK may
// still read it as active, which must not count as the keyboard staying with us.
TEST_F(ChordMonitorKeyboardWindowTests, AKeyLetGoInAnotherWindowIsTypedAfreshAfterAWatchedWindowHid) {
    typedAfresh(true);
}

TEST_F(ChordMonitorKeyboardWindowTests, InASheetsEntryTheEditingChordsAreTheEntrysOwn) {
    Gtk::Window sheet;
    Gtk::Entry entry;
    sheet.set_transient_for(window_);
    sheet.set_modal(true);
    sheet.set_child(entry);
    // Unlike the sheet in the test before, this one is watched, so its chords pass through the
    // watch before the entry can have them.
    monitor_->watch(sheet);
    sheet.present();
    ASSERT_TRUE(spinUntil([&] { return sheet.is_active() && ShellWindows::textHolding(sheet.get_focus()) != nullptr; }));
    EXPECT_TRUE(windows_.panelInFront());
    EXPECT_EQ(windows_.inputFocus(), InputOwnership::Focus::local());
    entry.get_clipboard()->set_text("word");

    // Two different paste chords, each adding "word": together eight characters, which is where
    // the 8 in the selection bounds below comes from.
    xdotool("key --delay 60 super+v ctrl+shift+v");
    EXPECT_TRUE(spinUntil([&] { return entry.get_text() == "wordword"; })) << entry.get_text();
    int start = 0;
    int end = 0;
    xdotool("key super+Left");
    spinFor(100ms);
    EXPECT_EQ(entry.get_position(), 0);
    xdotool("key super+shift+Right");
    spinFor(100ms);
    EXPECT_TRUE(entry.get_selection_bounds(start, end));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 8));
    // Drops the selection first, so that the 0 to 8 found next can only come from Super+A.
    entry.select_region(0, 0);
    xdotool("key super+a");
    spinFor(100ms);
    EXPECT_TRUE(entry.get_selection_bounds(start, end));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 8));
    xdotool("key super+z");
    // Waits for any change, since how many steps the entry's undo takes back at once is not fixed
    // here. Redo must then bring back the full text.
    EXPECT_TRUE(spinUntil([&] { return entry.get_text() != "wordword"; })) << "the pastes are undone";
    xdotool("key super+shift+z");
    EXPECT_TRUE(spinUntil([&] { return entry.get_text() == "wordword"; })) << entry.get_text();

    xdotool("key --delay 60 super+t super+k super+q");
    // Nothing is expected to change in the entry, so there is no condition to wait for; a fixed
    // time gives a wrong effect the chance to show.
    spinFor(200ms);
    EXPECT_EQ(entry.get_text(), "wordword") << "other command chords type nothing in the entry";
    EXPECT_EQ(performed_, std::vector<Action>{Action::quit}) << "only the chords a local control leaves to us";
    sheet.destroy();
}

TEST_F(ChordMonitorKeyboardWindowTests, AnOpenMenuTakesItsOwnKeys) {
    const auto actions = Gio::SimpleActionGroup::create();
    // The menu's items name their actions through the "app" prefix, so the group has to be on the
    // window before an item can be chosen.
    window_.insert_action_group("app", actions);
    MenuBar menuBar(*actions);
    std::vector<Action> chosen;
    menuBar.onAction = [&](Action action) { chosen.push_back(action); };
    Gtk::MenuButton& button = menuBar.mainMenuButton();
    window_.unset_child();
    window_.set_child(button);
    ASSERT_TRUE(spinUntil([&] { return button.get_mapped() && window_.is_active(); }));
    button.popup();
    ASSERT_TRUE(spinUntil([&] { return button.get_popover()->get_mapped(); }));
    spinFor(200ms);
    // From the first submenu's title down to the second, into it, past its title to its first row.
    xdotool("key --delay 120 Down Return Down Return");
    EXPECT_TRUE(spinUntil([&] { return !chosen.empty(); }, 3s)) << "the arrows and Return walked the menu";
    EXPECT_EQ(chosen, std::vector<Action>{Action::newSession});
    // The choice came through the menu's own callback; an entry here would mean the watch had
    // taken one of the menu's keys for a chord.
    EXPECT_TRUE(performed_.empty());
}

} // namespace
} // namespace lumvane
