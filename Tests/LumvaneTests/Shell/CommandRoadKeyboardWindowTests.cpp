// The running program's key road, typed on with xdotool in its own main window over the current
// session's shell (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glibmm/main.h>
#include <glibmm/spawn.h>
#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/HomeWithOneSession.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class CommandRoadKeyboardWindowTests : public HomeWithOneSession {};

TEST_F(CommandRoadKeyboardWindowTests, ThePressesOfAPersonReachTheShellOrTheCommandsAndSuperQQuits) {
    // Set just before the last chord. An ASSERT that fails inside the lambda leaves only the
    // lambda, so this flag, still false, shows that the steps did not get to the end.
    bool quitting = false;
    const int status = runDelegate([&](AppDelegate& delegate) {
        ASSERT_NE(delegate.road(), nullptr);
        const auto current = delegate.model().current();
        ASSERT_TRUE(current);
        ASSERT_TRUE(spinUntil([&] { return current->tenure().started.has_value(); }));
        // Raw mode hands each press to head as bytes: Ctrl+C arrives as 0x03 instead of
        // interrupting, and no Return is needed. head ends after three bytes, so the file holds
        // what got past the program's own chords.
        current->terminal()->send("stty raw -echo; head -c 3 > keys\n");
        current->terminal()->focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return current->terminal()->hasTerminalFocus() && delegate.window()->is_active(); }));
        ASSERT_EQ(delegate.road()->windows.inputFocus(), InputOwnership::Focus::terminal());
        spinFor(std::chrono::milliseconds(300)); // the shell reads the keyboard raw by now
        delegate.model().heard({ProgramStatus::State::blocked, {}, ProgramStatus::Blocker::permission}, current);
        ASSERT_TRUE(current->session.isWaiting);
        Glib::spawn_command_line_sync("xdotool mousemove 200 200 key super+k");
        spinFor(std::chrono::milliseconds(200));
        EXPECT_TRUE(current->session.isWaiting) << "a chord of ours answers nobody";
        // Ctrl+Shift+K is no command here, so it reaches the shell as 0x0b, followed by a as 0x61
        // and Ctrl+C as 0x03: three presses, three bytes.
        Glib::spawn_command_line_sync("xdotool key --delay 60 ctrl+shift+k a ctrl+c");
        EXPECT_TRUE(spinUntil([&] { return !current->session.isWaiting; })) << "typing answers the waiting session";
        EXPECT_TRUE(spinUntil([&] { return contents(home() / "keys").size() == 3; }))
            << "the shell read " << contents(home() / "keys");
        // The shell still runs: the first Super+Q asks, the second answers.
        Glib::spawn_command_line_sync("xdotool key super+q");
        // xdotool types into whichever window has the keyboard, so the second chord must wait
        // until the sheet's window is active; otherwise it could go to the main window again.
        ASSERT_TRUE(spinUntil([&] {
            QuitSheet* asked = delegate.quitFlow()->sheet();
            return asked != nullptr && asked->host().window()->is_active();
        }, 5s));
        quitting = true;
        Glib::spawn_command_line_async("xdotool key super+q");
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(quitting) << "the program ended before the chord";
    // The literal is split because a is a hex digit: written as one, \x0ba would be read as a
    // single escape.
    EXPECT_EQ(contents(home() / "keys"), "\x0b" "a\x03");
    EXPECT_TRUE(fs::exists(fs::path(StateFile::folder()) / "sessions.json")) << "quitting writes the state";
}

} // namespace
} // namespace lumvane
