// The application's delegate run in this process on a temporary home and state folder: the main
// window kept for the run, another activation bringing it back, and the ending signals.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <gtkmm/windowcontrols.h>

#include "Lumvane/SettingsWindow/SettingsWindow.h"
#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/CapturedErrors.h"
#include "Support/DelegateRun.h"
#include "Support/GtkLoop.h"
#include "Support/WindowButtons.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ProcessTrees.h"
#include "Support/ScreenPointer.h"
#include "Support/TemporaryHome.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

class AppDelegateWindowTests : public TemporaryHome {
protected:
    static void SetUpTestSuite() { startGtk(); }
    nlohmann::json json(const std::string& name) const {
        std::ifstream in(fs::path(StateFile::folder()) / name);
        return nlohmann::json::parse(in);
    }

    // The last run's plain terminals in the home folder, the first of them current.
    void storeTerminals(std::uint8_t count) {
        fs::remove_all(StateFile::folder());
        ProjectStore projects(ProjectStore::defaultPath());
        ASSERT_TRUE(projects.add(home().string(), Project::Icon::folder, Project::Colour::graphite));
        ASSERT_TRUE(projects.writeIfNeeded());
        std::vector<Session> sessions;
        for (std::uint8_t number = 1; number <= count; ++number)
            sessions.emplace_back(id(number), SessionKind::terminal, home().string());
        SessionStore store(SessionStore::defaultPath());
        store.record(sessions, id(1), {});
        ASSERT_TRUE(store.writeIfNeeded());
    }

    using Step = testing::DelegateStep;
    // Runs the program's delegate until it quits, with `launched` called once its main window is
    // shown and `prepared` before the application starts; the exit status.
    int run(const Step& launched, const Step& prepared = {}) {
        return runDelegate(
            [&](AppDelegate& delegate, Gtk::Application& application) {
                EXPECT_TRUE(spinUntil([&] { return delegate.window()->get_mapped(); }));
                launched(delegate, application);
            },
            prepared);
    }
};

TEST_F(AppDelegateWindowTests, ClosingHidesTheMainWindowAndAnotherActivationShowsItAgain) {
    bool hidden = false;
    bool shownAgain = false;
    const int status = run([&](AppDelegate& delegate, Gtk::Application& application) {
        auto* window = delegate.window();
        // With its shell running the program stays when its window closes.
        ASSERT_TRUE(spinUntil([&] { return delegate.model().current()->tenure().started.has_value(); }));
        window->close();
        EXPECT_TRUE(spinUntil([&] { return !window->get_visible(); }));
        // The application runs on without a window until it is activated again.
        Glib::signal_timeout().connect_once(
            [&, window] {
                hidden = !window->get_visible() && delegate.window() == window;
                application.activate();
                shownAgain = spinUntil([&] { return window->get_mapped(); });
                application.quit();
            },
            300);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shownAgain);
}

// Nothing to restore: one session of the last kind in the home folder, started only once the
// window shows, at the size it is shown at. On a first start a kind whose program the login shell
// cannot find gives way to a plain terminal, and the log says why; that terminal is not remembered
// as a kind chosen. The window shows before the login shell answers, and one slow to answer holds
// up neither the window nor the main loop: the session comes once it has answered.
TEST_F(AppDelegateWindowTests, AFreshHomeGetsOneSessionAtHomeStartedOnceTheWindowShows) {
    struct Case {
        const char* name;
        bool agentOnPath;
        bool answersLate;
        SessionKind kind;
    };
    const Case cases[] = {{"agent found", true, false, SessionKind::claude},
                          {"agent missing", false, false, SessionKind::terminal},
                          {"agent found late", true, true, SessionKind::claude},
                          {"agent missing late", false, true, SessionKind::terminal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(StateFile::folder());
        // A login shell whose profile sets a PATH of its own, with or without the agent on it.
        // Whatever the session runs first writes the size of its terminal at its start.
        const fs::path bin = folder_.path() / c.name / "bin";
        const fs::path startSize = folder_.path() / c.name / "start-size";
        fs::create_directories(bin);
        const auto executable = [](const fs::path& path, const std::string& text) {
            std::ofstream(path) << text;
            fs::permissions(path, fs::perms::owner_all);
        };
        const std::string writeSize = "stty size > '" + startSize.string() + "'\n";
        if (c.agentOnPath)
            executable(bin / "claude", "#!/bin/sh\n" + writeSize + "exec sleep 300\n");
        const fs::path shell = folder_.path() / c.name / "sh";
        executable(shell, "#!/bin/sh\nPATH='" + bin.string() + ":/usr/bin:/bin'; export PATH\n" +
                              (c.answersLate ? "case \"$4\" in 'command -v'*) sleep 1;; esac\n" : "") +
                              "case \"$3\" in -c) exec /bin/sh -c \"$4\";; esac\n" + writeSize + "exec /bin/sh -i\n");
        setenv("SHELL", shell.c_str(), 1);

        std::optional<std::size_t> sessionsWhenShown;
        int turns = 0;
        sigc::connection turning;
        std::string logged;
        {
            const CapturedErrors errors(folder_.path() / c.name / "log");
            const int status = run(
                [&](AppDelegate& delegate, Gtk::Application& application) {
                    const auto& sessions = delegate.model().sessions();
                    ASSERT_EQ(sessions.size(), 1u);
                    EXPECT_EQ(delegate.model().current(), sessions.front());
                    EXPECT_EQ(sessions.front()->session.kind, c.kind);
                    EXPECT_EQ(sessions.front()->session.directory, home().string());
                    // It starts once its pane has settled at the size it is shown at, and its
                    // program finds that size from its first line on.
                    EXPECT_TRUE(spinUntil([&] { return sessions.front()->tenure().started.has_value(); }));
                    ASSERT_TRUE(spinUntil([&] { return fs::exists(startSize) && fs::file_size(startSize) > 0; }));
                    int rows = 0, columns = 0;
                    std::ifstream(startSize) >> rows >> columns;
                    const auto& terminal = *sessions.front()->terminal();
                    EXPECT_EQ(std::pair(rows, columns), std::pair(terminal.rows(), terminal.columns()));
                    EXPECT_GT(columns, 80) << "the window's first grid is wider than the engine's default";
                    application.quit();
                },
                [&](AppDelegate& delegate, Gtk::Application& application) {
                    application.signal_window_added().connect([&](Gtk::Window* window) {
                        window->signal_map().connect([&] {
                            if (sessionsWhenShown)
                                return;
                            sessionsWhenShown = delegate.model().sessions().size();
                            turning = Glib::signal_timeout().connect(
                                [&] {
                                    ++turns;
                                    return delegate.model().sessions().empty();
                                },
                                20);
                        });
                    });
                });
            EXPECT_EQ(status, 0);
            logged = errors.text();
        }
        turning.disconnect();
        EXPECT_EQ(sessionsWhenShown, 0u) << "the window waited for the login shell";
        if (c.answersLate) {
            EXPECT_GE(turns, 10) << "the main loop waited for the login shell";
        }
        // The state was written at quit, but no kind was chosen: once the agent is installed the
        // next session is the agent's again.
        EXPECT_TRUE(fs::exists(fs::path(StateFile::folder()) / "sessions.json"));
        EXPECT_FALSE(fs::exists(fs::path(StateFile::folder()) / "session-kind.json"));
        EXPECT_EQ(logged.find("first session is a plain terminal: the login shell finds no claude") != std::string::npos,
                  !c.agentOnPath)
            << logged;
    }
}

// Each ending signal terminates at once: the state written with every session, and no process of
// the running one left, though its shell shrugs off hang-ups and terminate requests.
TEST_F(AppDelegateWindowTests, EachEndingSignalWritesTheStateAndEndsEverySession) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        storeTerminals(3);
        ProcessTable::Table tree;
        const int status = run([&](AppDelegate& delegate, Gtk::Application&) {
            const auto current = delegate.model().current();
            ASSERT_TRUE(current);
            // The current session starts when first shown; the others wait for theirs.
            ASSERT_TRUE(spinUntil([&] { return current->tenure().started.has_value(); }));
            current->terminal()->send("trap '' HUP TERM; sleep 300 & sleep 301 & echo ready\n");
            ASSERT_TRUE(spinUntil([&] {
                const auto standing = standingTrees({current}, 3);
                tree = standing.value_or(tree);
                return standing.has_value();
            }));
            // Nothing new is made beside what was restored.
            EXPECT_EQ(delegate.model().sessions().size(), 3u);
            for (const auto& each : delegate.model().sessions())
                EXPECT_EQ(each->tenure().started.has_value(), each == current);
            std::raise(signal);
        });
        EXPECT_EQ(status, 0);
        ASSERT_EQ(json("sessions.json")["sessions"].size(), 3u);
        expectEveryProcessEnded(tree);
    }
}

// Timed against the quit's bounds: run alone, since a loaded machine stretches every poll.
class AppDelegateTimedWindowTests : public AppDelegateWindowTests {};

// Fifty running sessions, each with a small tree and a child that shrugs off the polite signals:
// a terminate request ends them all within the grace and the forced round.
TEST_F(AppDelegateTimedWindowTests, ATerminateRequestEndsFiftySessionTreesWithinEightSeconds) {
    storeTerminals(50);
    ProcessTable::Table trees;
    std::chrono::steady_clock::time_point asked;
    const int status = run([&](AppDelegate& delegate, Gtk::Application&) {
        for (const auto& each : delegate.model().sessions()) {
            if (!each->tenure().started)
                each->start(std::nullopt, {"HOME=" + home().string(), "PATH=/usr/bin:/bin", "SHELL=/bin/sh"});
            each->terminal()->send("sleep 300 & sh -c 'trap \"\" HUP TERM; while :; do sleep 1; done' &\n");
        }
        ASSERT_TRUE(spinUntil(
            [&] {
                const auto standing = standingTrees(delegate.model().sessions(), 3);
                trees = standing.value_or(trees);
                return standing.has_value();
            },
            30s));
        asked = std::chrono::steady_clock::now();
        std::raise(SIGTERM);
    });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(status, 0);
    EXPECT_LT(took.count(), 8.0);
    EXPECT_EQ(json("sessions.json")["sessions"].size(), 50u);
    expectEveryProcessEnded(trees);
}

// Clicked with the real pointer: run alone.
class AppDelegatePointerWindowTests : public AppDelegateWindowTests {
protected:
    // The window buttons all stand at the leading edge, where they ride with the list.
    DesktopButtonLayout leadingButtons_{"close,minimize,maximize:"};

    static std::vector<Gtk::Button*> buttonsOf(Gtk::Widget& controls) {
        std::vector<Gtk::Button*> found;
        for (Gtk::Widget* child = controls.get_first_child(); child != nullptr; child = child->get_next_sibling())
            if (auto* button = dynamic_cast<Gtk::Button*>(child))
                found.push_back(button);
        return found;
    }
    static std::vector<Gtk::Button*> windowButtons(Gtk::Window& window) {
        WindowBackdrop* backdrop = WindowBackdrop::of(&window);
        return backdrop == nullptr ? std::vector<Gtk::Button*>() : buttonsOf(backdrop->buttons());
    }
    // Whether every button on the band, where the list leaves the window's controls, is live.
    static bool bandIsLive(MainWindow& window) {
        auto buttons = buttonsOf(window.bandStart());
        const auto end = buttonsOf(window.bandEnd());
        buttons.insert(buttons.end(), end.begin(), end.end());
        return !buttons.empty() && std::ranges::all_of(buttons, [](Gtk::Button* each) { return each->is_sensitive(); });
    }
};

// The main window's buttons work as well once it was closed and shown again: each is live, and a
// click on the close button closes it each time.
TEST_F(AppDelegatePointerWindowTests, TheMainWindowClosesByItsCloseButtonAlsoOnceShownAgain) {
    std::vector<std::vector<bool>> live;
    std::vector<bool> bandLive;
    std::vector<bool> closed;
    const int status = run([&](AppDelegate& delegate, Gtk::Application& application) {
        auto* window = delegate.window();
        if (!spinUntil([&] { return delegate.model().current()->tenure().started.has_value(); }))
            return application.quit();
        for (int showing = 0; showing < 2; ++showing) {
            if (showing > 0) {
                application.activate();
                spinUntil([&] { return window->get_mapped(); });
            }
            bandLive.push_back(bandIsLive(*window));
            // The buttons stand beside the list.
            window->split().showTheList(true, false);
            spinFor(500ms);
            const auto buttons = windowButtons(*window);
            live.emplace_back();
            for (Gtk::Button* button : buttons)
                live.back().push_back(button->is_sensitive());
            const auto close = std::ranges::find_if(buttons, [](Gtk::Button* each) { return each->has_css_class("close"); });
            if (close == buttons.end())
                break;
            Gtk::Button& button = **close;
            xdotool("mousemove " +
                    onScreen(*window, button, button.get_allocated_width() / 2.0, button.get_allocated_height() / 2.0) +
                    " click 1");
            closed.push_back(spinUntil([&] { return !window->get_visible(); }, 5s));
        }
        application.quit();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(live, std::vector<std::vector<bool>>(2, std::vector<bool>(3, true)))
        << "the three window buttons are live, first and once shown again";
    EXPECT_EQ(bandLive, std::vector<bool>(2, true)) << "so are the band's, first and once shown again";
    EXPECT_EQ(closed, std::vector<bool>(2, true)) << "the close button closes the window, first and once shown again";
}

// So does the settings window's close button, once the window was closed and opened again.
TEST_F(AppDelegatePointerWindowTests, TheSettingsWindowClosesByItsCloseButtonAlsoOnceOpenedAgain) {
    std::vector<std::vector<bool>> live;
    std::vector<bool> closed;
    const int status = run([&](AppDelegate& delegate, Gtk::Application& application) {
        if (!spinUntil([&] { return delegate.model().current()->tenure().started.has_value(); }))
            return application.quit();
        spinUntil([&] { return delegate.window()->is_active(); });
        for (int opening = 0; opening < 2; ++opening) {
            xdotool("key super+comma");
            SettingsWindow* settings = delegate.settingsWindow();
            if (!spinUntil([&] { return (settings = delegate.settingsWindow()) && settings->is_active(); }, 5s))
                break;
            spinFor(300ms);
            std::vector<Gtk::Button*> buttons;
            for (Gtk::WindowControls* controls : widgetsOfType<Gtk::WindowControls>(*settings))
                for (Gtk::Button* button : buttonsOf(*controls))
                    buttons.push_back(button);
            live.emplace_back();
            for (Gtk::Button* button : buttons)
                live.back().push_back(button->is_sensitive());
            if (buttons.size() != 1)
                break;
            Gtk::Button& close = *buttons.front();
            xdotool("mousemove " +
                    onScreen(*settings, close, close.get_allocated_width() / 2.0, close.get_allocated_height() / 2.0) +
                    " click 1");
            closed.push_back(spinUntil([&] { return !settings->get_visible(); }, 5s));
            spinUntil([&] { return delegate.window()->is_active(); });
        }
        application.quit();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(live, std::vector<std::vector<bool>>(2, std::vector<bool>{true}))
        << "the close button is live, first and once opened again";
    EXPECT_EQ(closed, std::vector<bool>(2, true)) << "the close button closes the window, first and once opened again";
}

} // namespace
} // namespace lumvane
