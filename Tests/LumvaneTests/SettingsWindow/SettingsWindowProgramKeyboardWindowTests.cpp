// The settings window of the built program, opened with its command's keys on a fresh home and
// measured by the display (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Support/CommandOutput.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

// The size the display gives the program's window whose title matches, as "WxH"; empty when
// there is no such window.
std::string windowSize(pid_t pid, const std::string& title = ".*") {
    const std::string found = outputOf("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                       " --name '^" + title + "$' getwindowgeometry %1");
    const auto at = found.find("Geometry: ");
    return at == std::string::npos || found.ends_with("failed") ? "" : found.substr(at + 10, found.find('\n', at) - at - 10);
}

class SettingsWindowProgramKeyboardWindowTests : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(folder_.path() / "home"); }

    ProgramRun launch(int percent) const {
        const fs::path state = folder_.path() / "data" / "Lumvane-fixture";
        fs::create_directories(state);
        std::ofstream(state / "settings.json") << R"({"textSize": 13, "interfaceScale": )" << percent << "}";
        return ProgramRun(LUMVANE_FIXTURE_EXECUTABLE,
                          {{"HOME", (folder_.path() / "home").string()},
                           {"XDG_DATA_HOME", (folder_.path() / "data").string()},
                           {"SHELL", "/bin/sh"},
                           {"GSK_RENDERER", "cairo"},
                           {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_.path() / "no-bus").string()},
                           {"GTK_A11Y", "none"}},
                          (folder_.path() / ("run-" + std::to_string(percent))).string());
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
        ProgramRun program = launch(scale.percent);
        ASSERT_TRUE(eventually([&] { return !windowSize(program.pid()).empty(); }, 20s)) << program.output();
        EXPECT_EQ(windowSize(program.pid(), "Settings"), "");
        std::this_thread::sleep_for(500ms); // the main window takes the keyboard
        std::system((std::string("xdotool key ") + scale.chord).c_str());
        EXPECT_TRUE(eventually([&] { return windowSize(program.pid(), "Settings") == scale.size; }, 10s))
            << "shown at " << windowSize(program.pid(), "Settings");
        program.signal(SIGTERM);
        EXPECT_EQ(program.exited(10s), 0);
    }
}

} // namespace
} // namespace lumvane
