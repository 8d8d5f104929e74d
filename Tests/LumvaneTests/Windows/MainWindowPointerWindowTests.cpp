// The real program on the test's display with a home of the test's own, as a person meets it:
// the main window's size at the first launch and again after a relaunch, its least size, the list
// column shown by its toggle and its width dragged by the divider, the title of the current project.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <signal.h>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/State/InformationList.h"
#include "Support/ChildProcess.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowHome.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::ChildProcess;
using lumvane::testing::eventually;
using lumvane::testing::id;

// What a command prints.
std::string output(const std::string& command) {
    std::string printed;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return printed;
    std::array<char, 256> buffer{};
    while (const std::size_t size = std::fread(buffer.data(), 1, buffer.size(), pipe))
        printed.append(buffer.data(), size);
    ::pclose(pipe);
    return printed;
}

void xdotoolQuietly(const std::string& arguments) { static_cast<void>(output("xdotool " + arguments + " 2>/dev/null")); }

class MainWindowPointerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void TearDown() override { quit(); }

    // The program's state folder: named by the information list beside it, not the tests'.
    std::filesystem::path programState() const {
        const auto information =
            InformationList::readBeside(std::filesystem::path(LUMVANE_EXECUTABLE).parent_path().string());
        return std::filesystem::path(StateFile::dataFolder(std::getenv("XDG_DATA_HOME"), home_.home().string())) /
               StateFile::folderName(information);
    }

    // Starts the program in the test's home, with the state the test stored, and waits for its main
    // window.
    void launch() {
        quit();
        if (std::filesystem::exists(home_.state()) && home_.state() != programState()) {
            std::filesystem::create_directories(programState());
            for (const auto& entry : std::filesystem::directory_iterator(home_.state()))
                std::filesystem::rename(entry.path(), programState() / entry.path().filename());
        }
        program_ = std::make_unique<ChildProcess>([] {
            setenv("GSK_RENDERER", "cairo", 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            ::execl(LUMVANE_EXECUTABLE, LUMVANE_EXECUTABLE, static_cast<char*>(nullptr));
        });
        ASSERT_TRUE(eventually([&] { return window().has_value(); }, 20s)) << "the main window never showed";
        // The pointer over the window and a click in the panes make it the active one, as a
        // desktop without a window manager gives focus: a program's first press may go to that.
        xdotoolQuietly("mousemove 600 300");
        std::this_thread::sleep_for(2s);
        xdotoolQuietly("click 1");
        std::this_thread::sleep_for(1s);
    }
    // Ends the program as a log out does: the state is written.
    void quit() {
        if (!program_)
            return;
        ::kill(program_->pid(), SIGTERM);
        EXPECT_TRUE(eventually([&] { return program_->reap(false) != -1; }, 20s));
        program_.reset();
    }

    // The program's main window: the one of its windows with a real size.
    std::optional<std::string> window() const {
        const std::string ids = output("xdotool search --onlyvisible --pid " + std::to_string(program_->pid()));
        std::istringstream lines(ids);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && geometry(line).width > 1)
                return line;
        return std::nullopt;
    }
    static Size geometry(const std::string& window) {
        const std::string printed = output("xdotool getwindowgeometry " + window);
        std::smatch found;
        if (!std::regex_search(printed, found, std::regex("Geometry: (\\d+)x(\\d+)")))
            return {};
        return {std::stod(found[1]), std::stod(found[2])};
    }
    Size size() const { return geometry(window().value_or("")); }
    std::string title() const {
        const std::string name = output("xdotool getwindowname " + window().value_or(""));
        return name.substr(0, name.find('\n'));
    }
    std::optional<nlohmann::json> sidebar() const {
        const auto path = programState() / "sidebar.json";
        if (!std::filesystem::exists(path))
            return std::nullopt;
        return nlohmann::json::parse(lumvane::testing::contents(path));
    }
    // The sidebar's file once the program has written it: a loaded machine may lay the column out at
    // its new width, and write it, well after the button is let go.
    void expectWritten(const char* expected) const {
        const auto wanted = nlohmann::json::parse(expected);
        EXPECT_TRUE(eventually([&] { return sidebar() == wanted; }, 5s));
        EXPECT_EQ(sidebar(), wanted);
    }
    // Presses at x (window coordinates, half-way down), moves through the others and lets go.
    static void drag(int from, std::initializer_list<int> through, const std::function<void()>& held = {}) {
        xdotoolQuietly("mousemove " + std::to_string(from + 40) + " 380");
        std::this_thread::sleep_for(100ms);
        xdotoolQuietly("mousemove " + std::to_string(from) + " 400");
        std::this_thread::sleep_for(400ms);
        xdotoolQuietly("mousedown 1");
        std::this_thread::sleep_for(100ms);
        for (const int x : through) {
            xdotoolQuietly("mousemove " + std::to_string(x) + " 400");
            std::this_thread::sleep_for(150ms);
        }
        if (held)
            held();
        xdotoolQuietly("mouseup 1");
        // A loaded machine may take a while to lay the column out at its new width.
        std::this_thread::sleep_for(700ms);
    }
    void screenshot(const std::string& name) const {
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
            static_cast<void>(output("import -window root " + std::string(folder) + "/" + name + ".png"));
    }

    lumvane::testing::MainWindowHome home_;
    std::unique_ptr<ChildProcess> program_;
};

TEST_F(MainWindowPointerWindowTests, TheFirstLaunchFitsNinetyByThirtyCellsAndARelaunchKeepsTheSize) {
    MainWindow::Sizes sizes;
    {
        AppModel measuring;
        sizes = MainWindow::measure(measuring);
    }
    launch();
    EXPECT_EQ(size(), (Size{sizes.large.width + 32, sizes.large.height + 32 + 52})) << "first launch";
    EXPECT_EQ(sidebar(), std::nullopt);
    screenshot("first-launch");

    xdotoolQuietly("windowsize " + *window() + " 1000 640");
    ASSERT_TRUE(eventually([&] { return size() == Size{1000, 640}; }, 5s)) << size().width << " × " << size().height;
    std::this_thread::sleep_for(1s);
    quit();
    launch();
    EXPECT_EQ(size(), (Size{1000, 640})) << "relaunch";

    // Not below a 40 × 10 terminal with its margins and the band.
    xdotoolQuietly("windowsize " + *window() + " 200 150");
    std::this_thread::sleep_for(1s);
    EXPECT_GE(size().width, sizes.small.width + 32);
    EXPECT_GE(size().height, sizes.small.height + 32 + 52);
}

TEST_F(MainWindowPointerWindowTests, TheToggleWalksTheListOpenAndTheDividerSetsItsWidth) {
    home_.useShell("#!/bin/sh\necho started > \"$HOME/started\"\nexec sleep 60\n");
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    launch();
    // The panes show the session: its shell starts.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(home_.home() / "started"); }, 10s));
    EXPECT_EQ(title(), "app");
    EXPECT_EQ(sidebar(), std::nullopt);

    // The toggle at the first pane's top-left: the column walks open.
    xdotoolQuietly("mousemove 22 18");
    std::this_thread::sleep_for(300ms);
    screenshot("toggle");
    xdotoolQuietly("click 1");
    ASSERT_TRUE(eventually([&] { return sidebar() == nlohmann::json::parse(R"({"showing": true})"); }, 5s));
    std::this_thread::sleep_for(500ms);
    screenshot("list-shown");
    quit();
    launch();
    EXPECT_EQ(sidebar(), nlohmann::json::parse(R"({"showing": true})"));

    // The divider's grip stands 5 to 11 points right of the column's edge at 298.
    drag(298 + 8, {500, 800}, [&] { EXPECT_EQ(sidebar(), nlohmann::json::parse(R"({"showing": true})")); });
    expectWritten(R"({"showing": true, "width": 400})");
    drag(400 + 8, {200, 100});
    expectWritten(R"({"showing": true, "width": 180})");
    drag(180 + 8, {120, 60, 40});
    expectWritten(R"({"showing": false, "width": 180})");
}

// The window's title is the current project's; at 150 % the divider's grip is still the 6-point
// strip 5 to 11 points right of the column's edge.
TEST_F(MainWindowPointerWindowTests, TheTitleFollowsTheProjectAndTheGripKeepsItsPlaceAtEverySize) {
    home_.project("app");
    home_.project("docs");
    home_.project("web");
    home_.sessions({{1, "app"}, {2, "app"}, {3, "docs"}, {4, "web"}}, id(4));
    for (const int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        std::filesystem::create_directories(programState());
        std::ofstream(programState() / "settings.json") << R"({"interfaceScale": )" << percent << "}";
        std::ofstream(programState() / "sidebar.json") << R"({"showing": true})";
        launch();
        EXPECT_EQ(title(), "web");
        screenshot("three-projects-" + std::to_string(percent));
        // Pressed 6 points out, the edge follows the pointer 6 points behind it.
        drag(298 + 6, {330, 350});
        expectWritten(R"({"showing": true, "width": 344})");
        drag(344 + 11 + 2, {400});
        EXPECT_EQ(sidebar(), nlohmann::json::parse(R"({"showing": true, "width": 344})"));
    }
}

} // namespace
} // namespace lumvane
