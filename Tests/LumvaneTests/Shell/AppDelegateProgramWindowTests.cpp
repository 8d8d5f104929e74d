// The test build of the program itself, started on the display with a temporary home and state
// folder, as a person or a session manager starts it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Support/ChildProcess.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

// Whether the process shows a window on the display.
bool showsAWindow(pid_t pid) {
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class AppDelegateProgramWindowTests : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(home()); }

    fs::path home() const { return folder_.path() / "home"; }
    fs::path data() const { return folder_.path() / "data"; }

    // No bus, not even one started for the display: every launch is an instance of its own.
    std::map<std::string, std::string> environment() const {
        return {{"HOME", home().string()},
                {"XDG_DATA_HOME", data().string()},
                {"SHELL", "/bin/sh"},
                {"GSK_RENDERER", "cairo"},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_.path() / "no-bus").string()},
                {"LUMVANE_LOG_PRIVATE", "1"}};
    }
    ProgramRun launch(const std::string& name) const {
        return ProgramRun(LUMVANE_FIXTURE_EXECUTABLE, environment(), (folder_.path() / name).string());
    }

    TemporaryFolder folder_;
};

// Without a bus a second launch cannot reach the first: it finds the state folder taken, says so
// and fails, and the first runs on.
TEST_F(AppDelegateProgramWindowTests, WithoutABusASecondInstanceOnTheStateFolderSaysSoAndFails) {
    auto first = launch("first");
    ASSERT_TRUE(eventually([&] { return showsAWindow(first.pid()); }, 20s)) << first.output();
    auto second = launch("second");
    EXPECT_EQ(second.exited(10s), 1);
    EXPECT_EQ(second.output(),
              "Lumvane is already running on the state folder " + (data() / "Lumvane-fixture").string() + "\n");
    EXPECT_FALSE(first.exited(500ms));
    EXPECT_TRUE(showsAWindow(first.pid()));
    first.signal(SIGTERM);
    EXPECT_EQ(first.exited(10s), 0);
}

} // namespace
} // namespace lumvane
