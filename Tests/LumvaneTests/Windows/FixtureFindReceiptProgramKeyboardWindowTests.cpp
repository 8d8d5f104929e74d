// The test build's find receipts from a run of the program: Super+F opens find on the first
// session's shell, a query is typed and searched, Escape closes it.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "Support/ProgramRun.h"
#include "Support/ScreenPointer.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

std::vector<nlohmann::json> lines(const fs::path& file) {
    std::vector<nlohmann::json> read;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        read.push_back(nlohmann::json::parse(line, nullptr, false));
    return read;
}

bool showsAWindow(pid_t pid) {
    return std::system(("xdotool search --onlyvisible --pid " + std::to_string(pid) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(FixtureFindReceiptProgramKeyboardWindowTests, OpenSearchAndCloseWriteTheirPhasesInOrder) {
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "home");
    ProgramRun program(LUMVANE_FIXTURE_EXECUTABLE,
                       {{"HOME", (folder.path() / "home").string()},
                        {"XDG_DATA_HOME", (folder.path() / "data").string()},
                        {"SHELL", "/bin/sh"},
                        {"GSK_RENDERER", "cairo"},
                        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder.path() / "no-bus").string()},
                        {"GTK_A11Y", "none"},
                        {"LUMVANE_FIND_RECEIPTS", "1"}},
                       (folder.path() / "output").string());
    const fs::path receipts = "/tmp/lumvane-find-receipts-" + std::to_string(program.pid()) + ".jsonl";
    ASSERT_TRUE(eventually([&] { return showsAWindow(program.pid()); }, 20s)) << program.output();
    xdotool("mousemove 300 300");
    std::this_thread::sleep_for(1500ms);
    xdotool("key --delay 80 super+f b e t a Return Escape");
    ASSERT_TRUE(eventually([&] { return fs::exists(receipts) && lines(receipts).size() >= 8; }, 10s)) << program.output();
    std::this_thread::sleep_for(300ms);

    std::vector<std::string> phases;
    std::uint64_t expected = 1;
    for (const auto& line : lines(receipts)) {
        ASSERT_TRUE(line.is_object());
        EXPECT_EQ(line["sequence"], expected++);
        EXPECT_EQ(line.contains("adapterDurationMs"), line["phase"] == "searched") << line;
        EXPECT_EQ(line["fixtureId"], "app.lumvane.Lumvane.fixture");
        EXPECT_EQ(line["schemaVersion"], 1);
        EXPECT_FALSE(line.dump().find("beta") != std::string::npos) << "no query text in a line";
        if (line["phase"] != "layout")
            phases.push_back(line["phase"]);
    }
    const std::vector<std::string> wanted{"before-open", "opened", "edited", "edited", "edited", "edited",
                                          "before-search", "searched", "before-dismiss", "dismissed"};
    EXPECT_EQ(phases, wanted);
    const auto all = lines(receipts);
    EXPECT_EQ(all.front()["findStatus"], "closed");
    EXPECT_EQ(all.back()["findStatus"], "closed");
    EXPECT_EQ(all.back()["responder"], "terminal");
    struct stat status {};
    ASSERT_EQ(::stat(receipts.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    program.signal(SIGTERM);
    EXPECT_EQ(program.exited(10s), 0);
    fs::remove(receipts);
}

} // namespace
} // namespace lumvane
