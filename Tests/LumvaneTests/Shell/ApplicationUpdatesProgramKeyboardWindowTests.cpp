// An installed Lumvane updates itself: installed to a prefix of its own with a feed on a loopback
// server of the test's and a key made for the run, it is asked to check by keys alone, installs a
// newer build packed and signed by the publisher's tool, and starts again as the same process
// (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Processes/ProcessTable.h"
#include "Support/ChildProcess.h"
#include "Support/CommandOutput.h"
#include "Support/FileContents.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"
#include "Support/UpdateServer.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

class ApplicationUpdatesProgramKeyboardWindowTests : public ::testing::Test {
protected:
    fs::path prefix() const { return folder_.path() / "prefix"; }
    fs::path release() const { return folder_.path() / "release"; }
    fs::path home() const { return folder_.path() / "home"; }

    static void install(const fs::path& to) {
        const std::string command = "cmake --install '" LUMVANE_BUILD_FOLDER "' --prefix '" + to.string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    static std::string tool(const std::string& arguments) {
        return outputOf(LUMVANE_BUILD_FOLDER "/Sources/Lumvane/lumvane-update-pack " + arguments);
    }

    // The prefix's information list at a version, naming the feed and the key.
    static void information(const fs::path& at, const std::string& version, const std::string& shortVersion,
                            const std::string& feed, const std::string& key) {
        const fs::path file = at / "share/lumvane/Info.json";
        auto list = nlohmann::json::parse(contents(file));
        list["CFBundleVersion"] = version;
        list["CFBundleShortVersionString"] = shortVersion;
        list["LumvaneUpdateFeedURL"] = feed;
        list["LumvaneUpdatePublicKey"] = key;
        std::ofstream(file) << list.dump(4);
    }

    std::map<std::string, std::string> environment() const {
        return {{"HOME", home().string()},
                {"XDG_DATA_HOME", (folder_.path() / "data").string()},
                {"SHELL", "/bin/sh"},
                {"GSK_RENDERER", "cairo"},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_.path() / "no-bus").string()},
                {"LUMVANE_LOG_PRIVATE", "1"},
                {"GTK_A11Y", "none"}};
    }

    static void keys(const std::string& keys) {
        static_cast<void>(std::system(("xdotool key --delay 150 " + keys).c_str()));
        std::this_thread::sleep_for(300ms);
    }

    // The names of the program's windows on the display; none when a search met a window closing
    // meanwhile, so callers ask again.
    static std::optional<std::vector<std::string>> windows(pid_t pid) {
        const std::string found = outputOf("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
        if (found.find("failed") != std::string::npos)
            return std::nullopt;
        std::vector<std::string> names;
        std::istringstream ids(found);
        for (std::string id; std::getline(ids, id);) {
            std::string name = outputOf("xdotool getwindowname " + id + " 2>/dev/null");
            if (name.find("failed") != std::string::npos)
                return std::nullopt;
            names.push_back(name.substr(0, name.find('\n')));
        }
        return names;
    }
    static std::string named(pid_t pid) {
        std::string all;
        for (const auto& name : windows(pid).value_or(std::vector<std::string>{}))
            all += "'" + name + "' ";
        return all;
    }
    static bool showsAWindow(pid_t pid) {
        const auto names = windows(pid);
        return names && !names->empty();
    }
    // The quit question's sheet is the one window of the program without a title of its own: the
    // display names it after the program.
    static bool asks(pid_t pid) {
        const auto names = windows(pid);
        return names && std::count(names->begin(), names->end(), "lumvane") == 1;
    }
    static bool shows(const std::string& name) {
        return std::system(("xdotool search --onlyvisible --name '^" + name + "$' >/dev/null 2>&1").c_str()) == 0;
    }

    // The processes the program started itself: its sessions' shells.
    static ProcessTable::Table shellsOf(pid_t pid) {
        auto table = ProcessTable::snapshot().value_or(ProcessTable::Table());
        std::erase_if(table, [&](const ProcessIdentity& each) { return each.parent != pid; });
        return table;
    }
    static bool alive(const ProcessIdentity& process) {
        const auto now = ProcessTable::identity(process.pid);
        return now && now->mark() == process.mark();
    }
    static std::size_t started(const ProgramRun& run) {
        const std::string output = run.output();
        std::size_t count = 0;
        for (auto at = output.find("session started"); at != std::string::npos; at = output.find("session started", at + 1))
            ++count;
        return count;
    }

    static std::size_t storedSessions(const fs::path& state) {
        const auto text = contents(state / "sessions.json");
        const auto stored = nlohmann::json::parse(text, nullptr, false);
        return stored.is_object() ? stored["sessions"].size() : 0;
    }

    // For a person to look at, into the folder LUMVANE_SCREENSHOTS names.
    static void screenshotAs(const std::string& name) {
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
            screenshot(std::string(folder) + "/" + name + ".png");
    }

    // Installed at 0.1.0 (1), with 0.2.0 (2) of the same build packed, signed and offered by the
    // server.
    void SetUp() override {
        fs::create_directories(home());
        install(prefix());
        install(release());
        const fs::path secret = folder_.path() / "update.key";
        std::string key = tool("keys '" + secret.string() + "'");
        ASSERT_EQ(key.find("failed"), std::string::npos) << key;
        key.erase(key.find_last_not_of('\n') + 1);
        const std::string feed = server_.address("/feed.json");
        information(prefix(), "1", "0.1.0", feed, key);
        information(release(), "2", "0.2.0", feed, key);
        const fs::path notes = folder_.path() / "notes.txt";
        std::ofstream(notes) << "Faster panes.\n";
        const fs::path archive = folder_.path() / "lumvane-0.2.0.tar.zst";
        const std::string item = tool("pack '" + release().string() + "' '" + secret.string() + "' " +
                                      server_.address("/lumvane-0.2.0.tar.zst") + " '" + notes.string() + "' '" +
                                      archive.string() + "'");
        ASSERT_EQ(item.find("failed"), std::string::npos) << item;
        server_.serve("/feed.json", "{\"items\": [" + item + "]}");
        server_.serve("/lumvane-0.2.0.tar.zst", contents(archive));
    }

    // The installed program's window is up and its first session's shell runs.
    ProgramRun launch() const {
        ProgramRun run((prefix() / "bin/lumvane").string(), environment(), (folder_.path() / "output").string());
        EXPECT_TRUE(eventually([&] { return showsAWindow(run.pid()); }, 20s)) << run.output();
        EXPECT_TRUE(eventually([&] { return started(run) == 1; }, 10s)) << run.output();
        return run;
    }

    // Check now on the settings' Updates page, by keys alone, until the prompt shows.
    static void checkNowByKeys(const ProgramRun& run) {
        keys("super+comma");
        ASSERT_TRUE(eventually([&] { return shows("Settings"); }, 5s));
        keys("shift+Tab Down Down Return Tab space");
        ASSERT_TRUE(eventually([&] { return shows("Software Update"); }, 10s)) << run.output();
    }

    TemporaryFolder folder_;
    UpdateServer server_{nullptr};
};

TEST_F(ApplicationUpdatesProgramKeyboardWindowTests, CheckNowInstallsTheNewBuildAndTheSameProcessRunsIt) {
    const fs::path program = prefix() / "bin/lumvane";
    struct stat before {};
    ASSERT_EQ(::stat(program.c_str(), &before), 0);

    ProgramRun run = launch();
    const pid_t pid = run.pid();
    keys("super+t");
    ASSERT_TRUE(eventually([&] { return started(run) == 2 && shellsOf(pid).size() == 2; }, 10s)) << run.output();
    const ProcessTable::Table shells = shellsOf(pid);

    // The prompt answers Return: Install and Relaunch.
    checkNowByKeys(run);
    screenshotAs("update-prompt");
    ASSERT_FALSE(asks(pid));
    keys("Return");

    // Staged and checked, the update asks the quit question.
    ASSERT_TRUE(eventually([&] { return asks(pid); }, 60s)) << named(pid) << run.output();
    screenshotAs("update-question");
    keys("super+q");
    ASSERT_TRUE(run.printed("LMVN-426: quit answered true by key", 20s)) << run.output();

    // The same process runs the new program, restores both sessions and shows its window.
    const fs::path state = folder_.path() / "data/Lumvane";
    const std::string image = "/proc/" + std::to_string(pid) + "/exe";
    const auto runsTheNewFile = [&] {
        struct stat running {};
        return ::stat(image.c_str(), &running) == 0 && running.st_ino != before.st_ino;
    };
    ASSERT_TRUE(eventually(runsTheNewFile, 30s)) << run.output();
    EXPECT_EQ(fs::read_symlink(image), program);
    ASSERT_TRUE(eventually([&] { return showsAWindow(pid); }, 20s)) << run.output();
    EXPECT_FALSE(run.exited(0ms).has_value()) << "still running";
    for (const ProcessIdentity& shell : shells)
        EXPECT_FALSE(alive(shell)) << "the old trees are gone: " << shell.pid << " "
                                   << ProcessTable::stat(shell.pid).value_or(ProcessTable::Stat{}).state;
    EXPECT_EQ(storedSessions(state), 2u);
    const auto list = nlohmann::json::parse(contents(prefix() / "share/lumvane/Info.json"));
    EXPECT_EQ(list["CFBundleShortVersionString"], "0.2.0");
    EXPECT_EQ(list["CFBundleVersion"], "2");
    struct stat after {};
    ASSERT_EQ(::stat(program.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the program was replaced by a rename";
    EXPECT_EQ(contents(program), contents(release() / "bin/lumvane"));
    for (const auto& entry : fs::directory_iterator(prefix()))
        EXPECT_EQ(entry.path().filename().string().rfind(".lumvane-update-", 0), std::string::npos)
            << "staging left: " << entry.path();

    // The relaunched program's settings read the new version; a person looks at the page.
    ASSERT_TRUE(eventually([&] { return started(run) == 3; }, 10s)) << run.output();
    keys("super+comma");
    ASSERT_TRUE(eventually([&] { return shows("Settings"); }, 5s));
    keys("shift+Tab Down Down Return");
    screenshotAs("update-relaunched-settings");
    run.signal(SIGTERM);
    EXPECT_EQ(run.exited(10s), 0) << run.output();
}

// Escape in the prompt is Later: nothing past the feed is fetched and the install stays as it was.
TEST_F(ApplicationUpdatesProgramKeyboardWindowTests, LaterFetchesNothingPastTheFeed) {
    const std::string installed = contents(prefix() / "share/lumvane/Info.json");
    ProgramRun run = launch();
    checkNowByKeys(run);
    EXPECT_EQ(server_.requests(), 1u);
    keys("Escape");
    EXPECT_TRUE(eventually([&] { return !shows("Software Update"); }, 5s));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(server_.requests(), 1u) << "only the feed";
    EXPECT_EQ(contents(prefix() / "share/lumvane/Info.json"), installed);
    run.signal(SIGTERM);
    EXPECT_EQ(run.exited(10s), 0) << run.output();
}

} // namespace
} // namespace lumvane
