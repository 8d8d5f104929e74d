// The settings window of the built program, opened with its command's keys on a fresh home and
// measured by the display (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "Support/CommandOutput.h"
#include "Support/PrivateDisplay.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"

// Xlib's macros clash with other names, so it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

// xdotool on the display named, or on the shared one.
std::string xdotool(const std::string& display) { return (display.empty() ? "" : "DISPLAY=" + display + " ") + "xdotool "; }

// The size the display gives the program's window whose title matches, as "WxH"; empty when
// there is no such window.
std::string windowSize(pid_t pid, const std::string& title = ".*", const std::string& display = "") {
    const std::string found = outputOf(xdotool(display) + "search --all --onlyvisible --pid " + std::to_string(pid) +
                                       " --name '^" + title + "$' getwindowgeometry %1");
    const auto at = found.find("Geometry: ");
    return at == std::string::npos || found.ends_with("failed") ? "" : found.substr(at + 10, found.find('\n', at) - at - 10);
}

class SettingsWindowProgramKeyboardWindowTests : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_.path() / "home"); }

    // The program on the shared display, or on the one named.
    ProgramRun launch(int percent, const std::string& display = "") const {
        const fs::path state = folder_.path() / "data" / "Lumvane-fixture";
        fs::create_directories(state);
        std::ofstream(state / "settings.json") << R"({"textSize": 13, "interfaceScale": )" << percent << "}";
        std::map<std::string, std::string> environment{
            {"HOME", (folder_.path() / "home").string()},
            {"XDG_DATA_HOME", (folder_.path() / "data").string()},
            {"SHELL", "/bin/sh"},
            {"GSK_RENDERER", "cairo"},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_.path() / "no-bus").string()},
            {"GTK_A11Y", "none"}};
        if (!display.empty())
            environment["DISPLAY"] = display;
        return ProgramRun(LUMVANE_FIXTURE_EXECUTABLE, environment,
                          (folder_.path() / ("run-" + std::to_string(percent))).string());
    }

    // The settings' size once the command's key opened them, the program then ended.
    std::string settingsSize(int percent, const char* chord, const std::string& wanted,
                             const std::string& display = "") const {
        ProgramRun program = launch(percent, display);
        EXPECT_TRUE(eventually([&] { return !windowSize(program.pid(), ".*", display).empty(); }, 20s))
            << program.output();
        EXPECT_EQ(windowSize(program.pid(), "Settings", display), "");
        std::this_thread::sleep_for(500ms); // the main window takes the keyboard
        std::system((xdotool(display) + "key " + chord).c_str());
        eventually([&] { return windowSize(program.pid(), "Settings", display) == wanted; }, 10s);
        const std::string shown = windowSize(program.pid(), "Settings", display);
        program.signal(SIGTERM);
        EXPECT_EQ(program.exited(10s), 0);
        return shown;
    }

    TemporaryFolder folder_;
};

TEST_F(SettingsWindowProgramKeyboardWindowTests, BothChordsOpenItAtTheSizeOfTheInterfaceScale) {
    struct Case {
        int percent;
        const char* chord;
        const char* size;
    };
    for (const Case& scale : {Case{100, "super+comma", "560x520"}, Case{125, "ctrl+shift+comma", "700x650"},
                              Case{150, "super+comma", "840x780"}}) {
        SCOPED_TRACE(scale.percent);
        EXPECT_EQ(settingsSize(scale.percent, scale.chord, scale.size), scale.size);
    }
}

// The area a window manager keeps for windows, declared on the root window as one does: with its
// check window, which goes with this value's connection, and the hint among those it supports.
class DeclaredWorkArea {
public:
    DeclaredWorkArea(const std::string& display, long x, long y, long width, long height)
        : connection_(XOpenDisplay(display.c_str())) {
        if (connection_ == nullptr)
            return;
        const Window root = DefaultRootWindow(connection_);
        const Window check = XCreateSimpleWindow(connection_, root, 0, 0, 1, 1, 0, 0, 0);
        const Atom checking = XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False);
        for (const Window holder : {root, check})
            set(holder, checking, XA_WINDOW, &check, 1);
        const Atom workArea = XInternAtom(connection_, "_NET_WORKAREA", False);
        set(root, XInternAtom(connection_, "_NET_SUPPORTED", False), XA_ATOM, &workArea, 1);
        const long area[] = {x, y, width, height};
        set(root, workArea, XA_CARDINAL, area, 4);
        XSync(connection_, False);
    }
    ~DeclaredWorkArea() {
        if (connection_ != nullptr)
            XCloseDisplay(connection_);
    }
    DeclaredWorkArea(const DeclaredWorkArea&) = delete;
    DeclaredWorkArea& operator=(const DeclaredWorkArea&) = delete;

    bool declared() const { return connection_ != nullptr; }

private:
    // Xlib takes 32-bit properties as longs, whatever their type.
    template <typename Value>
    void set(Window window, Atom property, Atom type, const Value* values, int count) {
        static_assert(sizeof(Value) == sizeof(long));
        XChangeProperty(connection_, window, property, type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values), count);
    }

    Display* connection_;
};

// A screen smaller than the size the scale asks for holds the window to its area for windows: the
// whole screen while no window manager declares a work area, else the work area.
TEST_F(SettingsWindowProgramKeyboardWindowTests, ASmallerScreenHoldsItToTheAreaForWindows) {
    const PrivateDisplay screen("800x600x24");
    ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
    EXPECT_EQ(settingsSize(100, "super+comma", "560x520", screen.name()), "560x520") << "it fits as it is";
    EXPECT_EQ(settingsSize(150, "super+comma", "800x600", screen.name()), "800x600");
    const DeclaredWorkArea below(screen.name(), 0, 32, 800, 540);
    ASSERT_TRUE(below.declared());
    EXPECT_EQ(settingsSize(125, "ctrl+shift+comma", "700x540", screen.name()), "700x540");
}

} // namespace
} // namespace lumvane
