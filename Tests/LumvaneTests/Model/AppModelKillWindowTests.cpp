// The state survives a kill at any moment: a harness (this test program, running the disabled
// test below) restores the model, then changes its sessions and joined row and writes, over and
// over, until it is killed; every restart must find exactly one completed write.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <glibmm/main.h>

#include "Lumvane/Model/AppModel.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/ChildProcess.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

constexpr const char* logVariable = "LUMVANE_KILL_LOG";

// The write number a state carries: every session is named after it, and the joined row's focus
// is its first or second pane by its parity. None for a state that mixes writes.
std::optional<long> writeNumber(const SessionStore& store) {
    std::set<std::string> names;
    for (const auto& session : store.sessions())
        names.insert(session.givenName.value_or(""));
    if (names.size() != 1 || store.sessions().size() != 3 || store.joined().trees.size() != 1)
        return std::nullopt;
    const std::string name = *names.begin();
    const long number = name.empty() ? 0 : std::stol(name.substr(2));
    const Uuid focus = number % 2 == 0 ? id(1) : id(2);
    if (store.joined().trees[0].focus != focus || store.current() != focus)
        return std::nullopt;
    return number;
}

long lastLogged(const fs::path& log) {
    std::ifstream in(log);
    long last = -1;
    for (long number; in >> number;)
        last = number;
    return last;
}

// Runs only when started by the test below, which kills it.
TEST(AppModelKillWindowTests, DISABLED_Harness) {
    const char* log = std::getenv(logVariable);
    ASSERT_NE(log, nullptr);
    startGtk();
    AppModel model([](const Diagnostics::Event&) {});
    long number = writeNumber(model.sessionStore()).value_or(-1000000);
    model.startWritingState(0.002);
    const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT, 0600);
    Glib::signal_timeout().connect(
        [&] {
            ++number;
            for (const auto& session : model.sessions())
                static_cast<void>(session->session.rename("n " + std::to_string(number)));
            static_cast<void>(model.select(number % 2 == 0 ? id(1) : id(2)));
            model.writeState();
            const std::string line = std::to_string(number) + "\n";
            static_cast<void>(::write(out, line.data(), line.size()));
            return true;
        },
        1);
    spinUntil([] { return false; }, 10min);
}

TEST(AppModelKillWindowTests, EveryRestartFindsExactlyOneCompletedWrite) {
    TemporaryFolder folder;
    const fs::path log = folder.path() / "written";
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    setenv(logVariable, log.c_str(), 1);
    const fs::path project = folder.path() / "app";
    fs::create_directories(project);
    {
        ProjectStore projects(ProjectStore::defaultPath());
        ASSERT_TRUE(projects.add(project.string(), Project::Icon::folder, Project::Colour::graphite));
        ASSERT_TRUE(projects.writeIfNeeded());
        SessionStore sessions(SessionStore::defaultPath());
        std::vector<Session> three;
        for (std::uint8_t number : {1, 2, 3})
            three.emplace_back(id(number), SessionKind::terminal, project.string());
        sessions.record(three, id(1), JoinedRows({PaneTree(id(50), right(0.5, pane(1), pane(2)), id(1))}));
        ASSERT_TRUE(sessions.writeIfNeeded());
    }
    const std::set<std::string> files{"projects.json", "sessions.json", "workspaces.json"};
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> wait(30, 400);
    long restored = 0;
    int progressed = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        {
            auto harness = ChildProcess::running({fs::read_symlink("/proc/self/exe").string(),
                                                  "--gtest_also_run_disabled_tests",
                                                  "--gtest_filter=AppModelKillWindowTests.DISABLED_Harness"});
            // Half the kills come while the harness starts and restores, half while it writes.
            if (round % 2 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
            } else {
                const long before = lastLogged(log);
                const auto end = std::chrono::steady_clock::now() + 10s;
                while (lastLogged(log) == before && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(1ms);
                std::this_thread::sleep_for(std::chrono::milliseconds(wait(random) / 8));
            }
            ::kill(harness.pid(), SIGKILL);
            harness.reap(true);
        }
        const long logged = lastLogged(log);
        SessionStore store(SessionStore::defaultPath());
        ASSERT_FALSE(store.needsWriting()) << "the sessions file was set aside";
        const auto number = writeNumber(store);
        ASSERT_TRUE(number) << "a mixed state";
        // The last write completed, or the one in flight when the kill came. The last completed
        // write is the later of the last one logged and the one restored: a harness killed between
        // writing and logging leaves a state one ahead of the log, and the next harness writes on
        // from there.
        const long completed = std::max(logged, restored);
        ASSERT_TRUE(*number == completed || *number == completed + 1)
            << *number << " after " << logged << ", restored " << restored;
        progressed += *number > restored;
        restored = *number;
        for (const auto& entry : fs::directory_iterator(StateFile::folder())) {
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(files.contains(name) || name.starts_with(".")) << name;
        }
    }
    // The rounds that waited for the writing wrote.
    EXPECT_GE(progressed, 95);
    unsetenv(logVariable);
}

} // namespace
} // namespace lumvane
