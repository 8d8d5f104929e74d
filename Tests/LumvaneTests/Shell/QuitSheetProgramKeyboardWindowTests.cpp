// The quit question of the running program, asked and answered with xdotool over the main window
// and real shells (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <giomm/application.h>
#include <glibmm/spawn.h>
#include <nlohmann/json.hpp>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/ProcessEnvironment.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/CapturedErrors.h"
#include "Support/DelegateRun.h"
#include "Support/GtkLoop.h"
#include "Support/KeyboardLayout.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ProcessTrees.h"
#include "Support/HomeWithOneSession.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

class QuitSheetProgramKeyboardWindowTests : public HomeWithOneSession {
protected:
    static void xdotool(const std::string& arguments) {
        Glib::spawn_command_line_sync("xdotool " + arguments);
        spinFor(150ms);
    }

    // Every restored session started, the main window active.
    static void startAll(AppDelegate& delegate) {
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->get_mapped(); }));
        for (const auto& each : delegate.model().sessions())
            if (!each->tenure().started)
                each->start(std::nullopt, ProcessEnvironment::own());
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
    }

    static bool asksOverTheMainWindow(AppDelegate& delegate) {
        return spinUntil([&] {
            QuitSheet* sheet = delegate.quitFlow()->sheet();
            return sheet != nullptr && sheet->host().window()->is_active() &&
                   sheet->host().covered() == delegate.window();
        }, 5s);
    }

    // Ends the run when a step fails before the question was answered, which would end it.
    struct EndUnlessAnswered {
        const bool& answered;
        Gtk::Application& application;
        ~EndUnlessAnswered() {
            if (!answered)
                application.quit();
        }
    };

    std::size_t storedSessions() const {
        std::ifstream in(fs::path(StateFile::folder()) / "sessions.json");
        return nlohmann::json::parse(in)["sessions"].size();
    }
};

// Super+Q asks with three shells running; Escape keeps them; a Super+Q held from before the
// question answers nothing; Ctrl+Shift+Q answers yes: the state is written and every tree ends.
TEST_F(QuitSheetProgramKeyboardWindowTests, TheQuitKeyAsksAndItsAnswersAreCarriedOut) {
    storeTerminals(3);
    ProcessTable::Table trees;
    std::string logged;
    bool answered = false;
    {
        const CapturedErrors errors(folder_.path() / "log");
        const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
            const EndUnlessAnswered end{answered, application};
            startAll(delegate);
            ASSERT_TRUE(spinUntil([&] {
                const auto standing = standingTrees(delegate.model().sessions(), 1);
                trees = standing.value_or(trees);
                return standing.has_value();
            }));

            xdotool("key super+q");
            ASSERT_TRUE(asksOverTheMainWindow(delegate));
            QuitSheet* sheet = delegate.quitFlow()->sheet();
            EXPECT_EQ(sheet->heading().get_text(), "3 sessions are still running.");
            EXPECT_EQ(sheet->line().get_text(), "Quitting ends them.");
            EXPECT_EQ(sheet->marks().size(), 3u);
            xdotool("key a Return");
            EXPECT_EQ(delegate.quitFlow()->sheet(), sheet) << "other keys answer nothing";
            xdotool("key Escape");
            ASSERT_TRUE(spinUntil([&] { return delegate.quitFlow()->sheet() == nullptr; }));
            EXPECT_TRUE(delegate.window()->get_visible());
            EXPECT_EQ(delegate.model().sessions().size(), 3u);

            // Held from rest: the first press asks, its repeats answer nothing.
            xdotool("keydown super+q");
            spinFor(1200ms);
            xdotool("keyup super+q");
            ASSERT_TRUE(asksOverTheMainWindow(delegate));
            spinFor(300ms);
            ASSERT_NE(delegate.quitFlow()->sheet(), nullptr);

            answered = true;
            Glib::spawn_command_line_async("xdotool key ctrl+shift+q");
        });
        EXPECT_EQ(status, 0);
        logged = errors.text();
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(storedSessions(), 3u);
    expectEveryProcessEnded(trees);
    for (const char* line : {"LMVN-426: quit answered false by escape", "LMVN-426: quit answered true by key"})
        EXPECT_NE(logged.find(line), std::string::npos) << logged;
}

// A shell that exited leaving a job behind is still running: the quit key asks for it, and yes
// leaves no process of its session, while a daemon that left the session goes on.
TEST_F(QuitSheetProgramKeyboardWindowTests, AJobAShellLeftBehindIsAskedForAndEndedAtQuit) {
    pid_t shell = 0;
    std::vector<ProcessIdentity> jobs;
    LeftRunning daemon;
    bool answered = false;
    const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
        const EndUnlessAnswered end{answered, application};
        startAll(delegate);
        const auto current = delegate.model().current();
        ASSERT_TRUE(spinUntil([&] { return current->lastByteAt().has_value(); }));
        shell = current->tenure().started->pid;
        current->terminal()->send("sleep 4711.26 & setsid sleep 4711.27 & exit\n");
        ASSERT_TRUE(spinUntil([&] {
            daemon.process = runningWith({"sleep", "4711.27"});
            return !current->terminal()->isRunning() && daemon.process &&
                   ProcessTable::session(daemon.process->pid) == daemon.process->pid;
        }));
        jobs = sessionMembers(shell);
        ASSERT_EQ(jobs.size(), 1u);

        xdotool("key super+q");
        ASSERT_TRUE(asksOverTheMainWindow(delegate));
        QuitSheet* sheet = delegate.quitFlow()->sheet();
        EXPECT_EQ(sheet->heading().get_text(), "1 session is still running.");
        EXPECT_EQ(sheet->marks().size(), 1u);
        answered = true;
        Glib::spawn_command_line_async("xdotool key ctrl+shift+q");
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(answered);
    EXPECT_EQ(sessionMembers(shell), std::vector<ProcessIdentity>{});
    expectEveryProcessEnded(jobs);
    EXPECT_TRUE(stillRuns(*daemon.process));
}

// The badge names the quit key as the current layout prints it: a French layout loaded while the
// question is up shows on it before any key, a key typed after keeps it, and the next question
// is asked with it.
TEST_F(QuitSheetProgramKeyboardWindowTests, TheQuitKeyIsWrittenInTheCurrentLayout) {
    std::string before, loaded, typed, askedAgain;
    const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
        struct End {
            Gtk::Application& application;
            ~End() { application.quit(); }
        } end{application};
        startAll(delegate);
        xdotool("key super+q");
        ASSERT_TRUE(asksOverTheMainWindow(delegate));
        QuitSheet* sheet = delegate.quitFlow()->sheet();
        before = sheet->quitKey().drawn;

        const KeyboardLayout french("fr");
        spinUntil([&] { return sheet->quitKey().drawn != before; }, 3s);
        loaded = sheet->quitKey().drawn;
        xdotool("key a"); // the Q key, which answers nothing
        ASSERT_EQ(delegate.quitFlow()->sheet(), sheet);
        typed = sheet->quitKey().drawn;
        xdotool("key Escape");
        ASSERT_TRUE(spinUntil([&] { return delegate.quitFlow()->sheet() == nullptr; }));

        xdotool("key super+a");
        ASSERT_TRUE(asksOverTheMainWindow(delegate));
        askedAgain = delegate.quitFlow()->sheet()->quitKey().drawn;
        xdotool("key Escape");
        ASSERT_TRUE(spinUntil([&] { return delegate.quitFlow()->sheet() == nullptr; }));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(before, "⌘Q");
    EXPECT_EQ(loaded, "⌘A");
    EXPECT_EQ(typed, "⌘A");
    EXPECT_EQ(askedAgain, "⌘A");
}

// With nothing running Quit asks nothing; the palette in front is ended before the end.
TEST_F(QuitSheetProgramKeyboardWindowTests, NothingRunningQuitsAtOnceAfterTheSheetInFront) {
    bool paletteWasUp = false;
    const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
        const auto current = delegate.model().current();
        ASSERT_TRUE(spinUntil([&] { return current->tenure().started.has_value(); }));
        current->terminal()->send("exit\n");
        ASSERT_TRUE(spinUntil([&] {
            return delegate.model().census().quitLoss(delegate.model().activity()).running == 0;
        }));
        xdotool("key super+p");
        paletteWasUp = spinUntil([&] { return delegate.palette()->isUp(); }, 3s);
        if (!paletteWasUp) {
            application.quit();
            return;
        }
        delegate.quitFlow()->quitCommand();
        EXPECT_TRUE(spinUntil([&] { return !delegate.palette()->isUp(); }, 2s));
        EXPECT_EQ(delegate.quitFlow()->sheet(), nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(paletteWasUp);
}

} // namespace
} // namespace lumvane
