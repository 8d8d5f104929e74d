// Journeys through the built program as a new user takes them, on a display, a window manager
// and a session bus of the suite's own (see CMakeLists.txt), typed and clicked with xdotool: each
// row opens and closes one surface or does one flow, and afterwards the keyboard must still be
// the shell's on screen, a new session must come and take it, and closing must close that one and
// no other. The shells are bash, whose profile in the fresh home tells the test which shells run
// and in which folder; a typed line names the shell that read it.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Support/CommandOutput.h"
#include "Support/FileContents.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

// One xdotool command, then a pause for the program to take it in.
void xdotool(const std::string& arguments) {
    static_cast<void>(std::system(("xdotool " + arguments + " 2>/dev/null").c_str()));
    std::this_thread::sleep_for(300ms);
}

// The two forms of the command modifier.
struct Form {
    const char* name;
    const char* command;
};
constexpr Form super{"Super", "super"};
constexpr Form ctrlShift{"Ctrl+Shift", "ctrl+shift"};

// A row: what the user does, in xdotool's words with "CMD" standing for the command modifier,
// and whether it leaves a new shell on screen (a session made or started again).
struct Row {
    const char* name;
    std::vector<std::string> steps;
    bool newShellOnScreen = false;
    // What puts the program back as it was once the checks are done.
    std::vector<std::string> after = {};
    // The key that, with the command modifier, adds a session on screen: a session window adds
    // its new sessions beside its panes, since a new session of its own goes to the main window.
    const char* newSessionKey = "t";
};

std::string inForm(std::string step, const Form& form) {
    for (std::size_t at = step.find("CMD"); at != std::string::npos; at = step.find("CMD"))
        step.replace(at, 3, form.command);
    return step;
}

class KeyboardJourneyTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TemporaryFolder>();
        std::filesystem::create_directories(home() / "shells");
        // Only the sessions' shells note themselves: the program's own look-ups through the login
        // shell (a command to run, in the program's folder) start just before a new session's
        // shell, and taken for it they would be the "new session" a typed line never reaches.
        std::ofstream(home() / ".bash_profile") << "PS1='$ '\nHISTFILE=/dev/null\n"
                                                   "[ -n \"${BASH_EXECUTION_STRING:-}\" ] || "
                                                   "printf '%s\\n' \"$PWD\" > \"$HOME/shells/$$\"\n";
        launch();
    }
    static void TearDownTestSuite() {
        if (program_) {
            program_->signal(SIGTERM);
            EXPECT_TRUE(program_->exited(20s)) << "the program did not end";
            EXPECT_EQ(gtkComplaints(program_->output()), "") << "GTK warned while the journeys ran";
        }
        program_.reset();
        folder_.reset();
    }

    // The lines in which GTK warned or complained of a fault: a warning while running means a view
    // asked for something GTK could not do, such as drawing a widget it never laid out.
    static std::string gtkComplaints(const std::string& output) {
        std::istringstream lines(output);
        std::string found;
        for (std::string line; std::getline(lines, line);)
            if (line.find("Gtk-WARNING") != std::string::npos || line.find("Gtk-CRITICAL") != std::string::npos)
                found += line + "\n";
        return found;
    }

    static std::filesystem::path home() { return folder_->path() / "home"; }

    static std::unique_ptr<ProgramRun> run(const std::string& log) {
        return std::make_unique<ProgramRun>(
            LUMVANE_EXECUTABLE,
            std::map<std::string, std::string>{{"HOME", home().string()},
                                               {"XDG_DATA_HOME", (folder_->path() / "data").string()},
                                               {"XDG_CONFIG_HOME", (folder_->path() / "config").string()},
                                               {"XDG_CACHE_HOME", (folder_->path() / "cache").string()},
                                               {"SHELL", "/bin/bash"},
                                               {"GSK_RENDERER", "cairo"}},
            (folder_->path() / log).string());
    }

    static void launch() {
        program_ = run("program.log");
        ASSERT_TRUE(eventually([] { return running().size() == 1; }, 30s)) << "no first session's shell";
        std::this_thread::sleep_for(1s);
        onScreen_ = *running().begin();
    }

    // The shells running now, by process id.
    static std::set<pid_t> running() {
        std::set<pid_t> found;
        for (const auto& entry : std::filesystem::directory_iterator(home() / "shells")) {
            const pid_t pid = std::stoi(entry.path().filename().string());
            if (::kill(pid, 0) == 0 && std::filesystem::exists("/proc/" + std::to_string(pid)))
                found.insert(pid);
        }
        return found;
    }

    // The shell that reads a line typed now; none when no shell reads it in time.
    static std::optional<pid_t> readerOfALine() {
        const auto typed = home() / "typed";
        const std::string before = std::filesystem::exists(typed) ? contents(typed) : std::string();
        const std::string mark = "tttt" + std::to_string(++lines_);
        xdotool("type --delay 30 'echo $$ " + mark + " >> ~/typed'");
        xdotool("key Return");
        std::optional<pid_t> reader;
        eventually(
            [&] {
                const std::string now = std::filesystem::exists(typed) ? contents(typed) : std::string();
                std::istringstream lines(now.substr(std::min(before.size(), now.size())));
                for (std::string line; std::getline(lines, line);)
                    if (const auto space = line.find(' '); space != std::string::npos && line.substr(space + 1) == mark)
                        reader = std::stoi(line.substr(0, space));
                return reader.has_value();
            },
            5s);
        return reader;
    }

    // The keyboard is the on-screen shell's; a new session comes and takes it; closing closes that
    // one, and the keyboard comes back.
    static void expectTheKeyboardAndTheCommandsAreOnScreen(const Form& form, const char* newSessionKey) {
        EXPECT_EQ(readerOfALine(), onScreen_) << "a typed line reaches the shell on screen, and whole";
        const std::set<pid_t> before = running();
        xdotool(std::string("key ") + form.command + "+" + newSessionKey);
        std::set<pid_t> now;
        ASSERT_TRUE(eventually([&] { return (now = running()).size() == before.size() + 1; }, 10s))
            << "a new session adds one shell";
        pid_t made = 0;
        for (const pid_t pid : now)
            if (!before.contains(pid))
                made = pid;
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(readerOfALine(), made) << "the new session has the keyboard";
        xdotool(std::string("key ") + form.command + "+w");
        EXPECT_TRUE(eventually([&] { return running() == before; }, 10s)) << "closing closes the new session alone";
        EXPECT_EQ(readerOfALine(), onScreen_) << "the keyboard comes back to the shell on screen";
    }

    static void take(const Row& row, const Form& form) {
        SCOPED_TRACE(std::string(row.name) + ", " + form.name);
        const std::set<pid_t> before = running();
        for (const std::string& step : row.steps)
            xdotool(inForm(step, form));
        std::this_thread::sleep_for(500ms);
        if (row.newShellOnScreen) {
            ASSERT_TRUE(eventually(
                [&] {
                    for (const pid_t pid : running())
                        if (!before.contains(pid))
                            return true;
                    return false;
                },
                10s));
            std::this_thread::sleep_for(500ms);
            for (const pid_t pid : running())
                if (!before.contains(pid))
                    onScreen_ = pid;
        }
        expectTheKeyboardAndTheCommandsAreOnScreen(form, row.newSessionKey);
        for (const std::string& step : row.after)
            xdotool(inForm(step, form));
        if (!row.after.empty()) {
            EXPECT_TRUE(eventually([&] { return running().size() == before.size(); }, 10s));
            onScreen_ = *running().begin();
        }
    }

    static const std::vector<Row>& rows() {
        static const std::vector<Row> table{
            {"nothing in between", {}},
            {"the main menu, opened by F10 and left by Escape", {"key F10", "sleep 0.5", "key Escape"}},
            {"a submenu of the main menu, left by Escape",
             {"key F10", "sleep 0.5", "key Down", "key Right", "sleep 0.5", "key Escape"}},
            {"the settings window, left by Escape", {"key CMD+comma", "sleep 1", "key Escape"}},
            {"the settings window, closed by the window manager", {"key CMD+comma", "sleep 1", "key alt+F4"}},
            {"the command palette, left by Escape", {"key CMD+p", "sleep 0.5", "key Escape"}},
            {"the shortcut map, shown and hidden", {"key CMD+slash", "sleep 0.5", "key CMD+slash"}},
            {"the find bar, left by Escape", {"key CMD+f", "sleep 0.5", "type find", "sleep 0.5", "key Escape"}},
            {"the folder chooser, cancelled", {"key CMD+n", "sleep 1.5", "key Escape"}},
            {"the session list given the keyboard, then a click on the terminal",
             {"key CMD+p", "sleep 0.5", "type --delay 30 'focus session list'", "sleep 0.5", "key Return",
              "sleep 0.5", "getactivewindow mousemove --window %1 800 400 click 1"}},
            {"the session kind sheet, answered by a digit", {"key alt+CMD+t", "sleep 1", "key 1"}, true, {"key CMD+w"}},
            {"a session stopped and started again", {"key CMD+period", "sleep 1", "key CMD+period"}, true},
            // Detached through the palette: the window manager keeps Super+D for showing the desktop.
            {"a joined row detached into a window of its own",
             {"key CMD+apostrophe", "sleep 1.5", "key CMD+p", "sleep 0.5", "type --delay 30 'detach row'", "sleep 0.5",
              "key Return", "sleep 1.5"},
             true,
             {"key alt+F4", "sleep 1", "key CMD+w"},
             "apostrophe"},
        };
        return table;
    }

    static std::unique_ptr<TemporaryFolder> folder_;
    static std::unique_ptr<ProgramRun> program_;
    static pid_t onScreen_;
    static int lines_;
};

std::unique_ptr<TemporaryFolder> KeyboardJourneyTests::folder_;
std::unique_ptr<ProgramRun> KeyboardJourneyTests::program_;
pid_t KeyboardJourneyTests::onScreen_ = 0;
int KeyboardJourneyTests::lines_ = 0;

TEST_F(KeyboardJourneyTests, EveryRowLeavesTheKeyboardAndTheCommandsWithTheSessionOnScreen) {
    ASSERT_TRUE(program_);
    for (const Form& form : {super, ctrlShift})
        for (const Row& row : rows())
            take(row, form);
}

// Closed by the window manager, the main window hides and the program runs on; launching it again
// brings the window back, with the keyboard where it was.
TEST_F(KeyboardJourneyTests, TheMainWindowClosedAndShownAgainIsWhereTheUserIs) {
    ASSERT_TRUE(program_);
    xdotool("key alt+F4");
    std::this_thread::sleep_for(1s);
    const auto again = run("again.log");
    EXPECT_EQ(again->exited(20s), 0) << "the second launch hands itself to the first";
    EXPECT_EQ(gtkComplaints(again->output()), "") << "GTK warned in the second launch";
    std::this_thread::sleep_for(1s);
    for (const Form& form : {super, ctrlShift})
        for (const Row& row : {rows()[0], rows()[1], rows()[3]})
            take(row, form);
}

// ---- The window's own buttons on the header band ----

// The program's windows on screen now, by X window id.
std::vector<std::string> visibleWindowsOf(pid_t program) {
    std::istringstream lines(outputOf("xdotool search --onlyvisible --pid " + std::to_string(program) + " 2>/dev/null"));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line != "failed")
            found.push_back(line);
    return found;
}

// The width of a window, read from the X server.
std::optional<int> widthOf(const std::string& window) {
    std::istringstream lines(outputOf("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("WIDTH=", 0) == 0)
            return std::stoi(line.substr(6));
    return std::nullopt;
}

// With the list hidden, as at the first start, the window's close button stands at the band's
// trailing end (the desktop's default layout puts it last): 32 points in from the window's right
// edge, 26 down. Closed by it, the window hides and the program runs on; a second launch brings it
// back, and the keyboard and the commands are the shell's again.
TEST_F(KeyboardJourneyTests, TheMainWindowClosedByTheBandsCloseButtonAndShownAgainIsWhereTheUserIs) {
    ASSERT_TRUE(program_);
    for (const Form& form : {super, ctrlShift}) {
        SCOPED_TRACE(std::string("the band's close button, ") + form.name);
        const auto windows = visibleWindowsOf(program_->pid());
        ASSERT_EQ(windows.size(), 1u) << "the main window alone is on screen";
        const auto width = widthOf(windows.front());
        ASSERT_TRUE(width);
        xdotool("mousemove --window " + windows.front() + " " + std::to_string(*width - 32) + " 26 click 1");
        EXPECT_TRUE(eventually([&] { return visibleWindowsOf(program_->pid()).empty(); }, 5s))
            << "the close button hides the window";
        const auto again = run("band-again.log");
        EXPECT_EQ(again->exited(20s), 0) << "the second launch hands itself to the first";
        EXPECT_EQ(gtkComplaints(again->output()), "") << "GTK warned in the second launch";
        ASSERT_TRUE(eventually([&] { return visibleWindowsOf(program_->pid()).size() == 1; }, 10s))
            << "the window is back";
        std::this_thread::sleep_for(1s);
        take(rows()[0], form);
    }
}

} // namespace
} // namespace lumvane
