// The test build's find receipts from a run of the program: Super+F opens find on the first
// session's shell, a query is typed and searched, Escape closes it; the find keys of the command
// tables and the bar's Return and Shift+Return search both ways through the program's key road.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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

// With exceptions off, a line that does not parse, such as one still being written, becomes a
// discarded value instead of ending the test with a throw. A missing file gives an empty vector.
std::vector<nlohmann::json> lines(const fs::path& file) {
    std::vector<nlohmann::json> read;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        read.push_back(nlohmann::json::parse(line, nullptr, false));
    return read;
}

// xdotool's exit status carries the answer: 0 when the search found a visible window of that
// process.
bool showsAWindow(pid_t pid) {
    return std::system(("xdotool search --onlyvisible --pid " + std::to_string(pid) + " >/dev/null 2>&1").c_str()) == 0;
}

// The fixture build with receipts on, its window shown and active over a plain shell.
class FixtureFindReceiptProgramKeyboardWindowTests : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_.path() / "home");
        // Home and data folders lie in the test's own temporary folder, so the run neither reads
        // nor changes the user's. The bus address names a socket in that folder which the test
        // does not create.
        program_.emplace(LUMVANE_FIXTURE_EXECUTABLE,
                         std::map<std::string, std::string>{
                             {"HOME", (folder_.path() / "home").string()},
                             {"XDG_DATA_HOME", (folder_.path() / "data").string()},
                             {"SHELL", "/bin/sh"},
                             {"GSK_RENDERER", "cairo"},
                             {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_.path() / "no-bus").string()},
                             {"GTK_A11Y", "none"},
                             {"LUMVANE_FIND_RECEIPTS", "1"}},
                         (folder_.path() / "output").string());
        // The file is named after the process id, so the path is known only once the program has
        // started.
        receipts_ = "/tmp/lumvane-find-receipts-" + std::to_string(program_->pid()) + ".jsonl";
        ASSERT_TRUE(eventually([&] { return showsAWindow(program_->pid()); }, 20s)) << program_->output();
        xdotool("mousemove 300 300");
        // A visible window does not yet mean that the shell in it takes keys, hence the pause
        // before the first one is typed.
        std::this_thread::sleep_for(1500ms);
    }

    // A clean end is part of each test: the program must answer SIGTERM by exiting with code 0
    // within 10 s. The receipts lie outside folder_, so they are removed by hand.
    void TearDown() override {
        program_->signal(SIGTERM);
        EXPECT_EQ(program_->exited(10s), 0);
        fs::remove(receipts_);
    }

    // The receipts once at least `count` lines were written.
    std::vector<nlohmann::json> awaitLines(std::size_t count) {
        // The count is a minimum. The pause lets lines still on their way arrive, and the file is
        // then read afresh, so more than count may come back.
        EXPECT_TRUE(eventually([&] { return fs::exists(receipts_) && lines(receipts_).size() >= count; }, 10s))
            << program_->output();
        std::this_thread::sleep_for(300ms);
        return lines(receipts_);
    }

    TemporaryFolder folder_;
    std::optional<ProgramRun> program_;
    fs::path receipts_;
};

TEST_F(FixtureFindReceiptProgramKeyboardWindowTests, OpenSearchAndCloseWriteTheirPhasesInOrder) {
    xdotool("key --delay 80 super+f b e t a Return Escape");
    const auto all = awaitLines(8);

    std::vector<std::string> phases;
    std::uint64_t expected = 1;
    for (const auto& line : all) {
        ASSERT_TRUE(line.is_object());
        // The numbers start at 1 and have no gaps. Layout lines take a number too, though they are
        // left out of the phases below.
        EXPECT_EQ(line["sequence"], expected++);
        EXPECT_EQ(line.contains("adapterDurationMs"), line["phase"] == "searched") << line;
        EXPECT_EQ(line["fixtureId"], "app.lumvane.Lumvane.fixture");
        EXPECT_EQ(line["schemaVersion"], 1);
        EXPECT_FALSE(line.dump().find("beta") != std::string::npos) << "no query text in a line";
        if (line["phase"] != "layout")
            phases.push_back(line["phase"]);
    }
    // One "edited" for each letter of the query, b, e, t and a, then the search by Return and the
    // close by Escape, each announced by its "before-" line.
    const std::vector<std::string> wanted{"before-open", "opened", "edited", "edited", "edited", "edited",
                                          "before-search", "searched", "before-dismiss", "dismissed"};
    EXPECT_EQ(phases, wanted);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front()["findStatus"], "closed");
    EXPECT_EQ(all.back()["findStatus"], "closed");
    EXPECT_EQ(all.back()["responder"], "terminal");
    struct stat status {};
    ASSERT_EQ(::stat(receipts_.c_str(), &status), 0);
    // The mask drops the file type bits and keeps the permissions: the owner may read and write,
    // others nothing.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Each search's line says whether it found; after Escape the keys reach the shell again.
TEST_F(FixtureFindReceiptProgramKeyboardWindowTests, TheFindKeysAndReturnSearchBothWaysOnARealShell) {
    // The doubled backslash reaches the shell as \n inside single quotes, and printf makes the
    // line break of it. The output has to stand in the terminal before find opens, hence the wait
    // after Return.
    xdotool("type --delay 30 \"printf 'one beta two beta\\n'\"");
    xdotool("key Return");
    std::this_thread::sleep_for(500ms);
    xdotool("key --delay 80 super+f b e t a Return shift+Return super+g shift+super+g Escape");
    // The file can appear only if the typed command reaches the shell, so it shows where the keys
    // go after Escape.
    const fs::path done = folder_.path() / "home" / "done";
    xdotool("type --delay 30 'touch " + done.string() + "'");
    xdotool("key Return");

    std::vector<nlohmann::json> searched;
    // 16 is the sum of the phases: 2 to open, 4 edits, 4 searches of 2 lines each and 2 to close.
    // Layout lines count towards it as well.
    for (const auto& line : awaitLines(16))
        if (line["phase"] == "searched")
            searched.push_back(line);
    ASSERT_EQ(searched.size(), 4u) << "Return, Shift+Return, the find next and the find previous keys";
    for (const auto& line : searched) {
        EXPECT_EQ(line["findStatus"], "found") << line;
        // The keyboard stays in the find field after each search, so the next key still goes to
        // find.
        EXPECT_EQ(line["responder"], "findField") << line;
    }
    EXPECT_TRUE(eventually([&] { return fs::exists(done); }, 5s)) << "Escape gave the shell its keys back";
}

} // namespace
} // namespace lumvane
