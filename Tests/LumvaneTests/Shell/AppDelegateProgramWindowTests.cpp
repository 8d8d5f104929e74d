// The test build of the program itself, started on the display with a temporary home and state
// folder, as a person or a session manager starts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "LumvaneCore/ProgramOutput/ClaudeSettings.h"
#include "Lumvane/Shell/UnkeptStateNotice.h"
#include "Support/BusService.h"
#include "Support/ChildProcess.h"
#include "Support/CommandOutput.h"
#include "Support/NotificationService.h"
#include "Support/PrivateBus.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One hook group of the agent's settings running a command.
std::string group(const std::string& command) {
    return R"({"hooks": [{"type": "command", "command": )" + nlohmann::json(command).dump() + "}]}";
}

// Whether the process shows a window on the display. A search meets every window on the display,
// and one that another test closes meanwhile ends it with an X error: callers ask again.
bool showsAWindow(pid_t pid) {
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class AppDelegateProgramWindowTests : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(home()); }

    fs::path home() const { return folder_.path() / "home"; }
    fs::path data() const { return folder_.path() / "data"; }

    fs::path state() const { return data() / "Lumvane-fixture"; }

    // No bus unless one is given, not even one started for the display: without one every launch
    // is an instance of its own.
    std::map<std::string, std::string> environment(const PrivateBus* bus = nullptr) const {
        return {{"HOME", home().string()},
                {"XDG_DATA_HOME", data().string()},
                {"SHELL", "/bin/sh"},
                {"GSK_RENDERER", "cairo"},
                {"DBUS_SESSION_BUS_ADDRESS", bus ? bus->address() : "unix:path=" + (folder_.path() / "no-bus").string()},
                {"GNOTIFICATION_BACKEND", "freedesktop"},
                {"LUMVANE_LOG_PRIVATE", "1"},
                // An accessibility bus left on the display by another test's private session bus
                // would be this program's too.
                {"GTK_A11Y", "none"}};
    }
    ProgramRun launch(const std::string& name, const PrivateBus* bus = nullptr) const {
        return ProgramRun(LUMVANE_FIXTURE_EXECUTABLE, environment(bus), (folder_.path() / name).string());
    }
    // The ids of the sessions stored in the state folder.
    std::vector<std::string> storedSessions() const {
        const auto written = nlohmann::json::parse(std::ifstream(state() / "sessions.json"), nullptr, false);
        std::vector<std::string> ids;
        if (written.is_object() && written["sessions"].is_array())
            for (const auto& session : written["sessions"])
                ids.push_back(session.value("id", ""));
        return ids;
    }

    TemporaryFolder folder_;
};

// Two programs never both run on one state folder, whatever their buses: a second launch on the
// first one's bus reaches it and ends at once; any other finds the folder taken, says so and
// fails, and the first runs on, its session kept.
TEST_F(AppDelegateProgramWindowTests, ASecondProgramOnTheStateFolderRunsOnlyThroughTheFirstsBus) {
    fs::create_directories(folder_.path() / "one");
    fs::create_directories(folder_.path() / "other");
    const PrivateBus one(folder_.path() / "one");
    const PrivateBus other(folder_.path() / "other");
    struct Case {
        const char* name;
        const PrivateBus* first;
        const PrivateBus* second;
    };
    const Case cases[] = {
        {"neither on a bus", nullptr, nullptr},
        {"only the first on a bus", &one, nullptr},
        {"only the second on a bus", nullptr, &one},
        {"on two buses", &one, &other},
        {"on the same bus", &one, &one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = launch("first", c.first);
        ASSERT_TRUE(eventually([&] { return showsAWindow(first.pid()); }, 20s)) << first.output();
        auto second = launch("second", c.second);
        const bool reaches = c.first != nullptr && c.first == c.second;
        EXPECT_EQ(second.exited(10s), reaches ? 0 : 1) << second.output();
        EXPECT_EQ(second.output(),
                  reaches ? "" : "Lumvane is already running on the state folder " + state().string() + "\n");
        EXPECT_FALSE(first.exited(500ms));
        EXPECT_TRUE(eventually([&] { return showsAWindow(first.pid()); }, 3s));
        first.signal(SIGTERM);
        EXPECT_EQ(first.exited(10s), 0);
        EXPECT_EQ(storedSessions().size(), 1u) << "the first one's session, and no other";
        fs::remove_all(data());
    }
}

// The desktop's notification service on a bus of the test's own, noting the title and body of
// every notice on a thread of its own while the test waits for a program.
class NoticeRecorder {
public:
    struct Notice {
        std::string title;
        std::string body;
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    explicit NoticeRecorder(const PrivateBus& bus)
        : service_(bus.address(), serviceName, {{servicePath, serviceInterface}},
                   [this](const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
                       if (method != "Notify") {
                           g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed",
                                                                      "not offered");
                           return;
                       }
                       const char *title = nullptr, *body = nullptr;
                       g_variant_get_child(parameters, 3, "&s", &title);
                       g_variant_get_child(parameters, 4, "&s", &body);
                       {
                           const std::lock_guard<std::mutex> held(lock_);
                           notices_.push_back({title, body});
                       }
                       g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
                   }) {}

    std::vector<Notice> notices() const {
        const std::lock_guard<std::mutex> held(lock_);
        return notices_;
    }

private:
    mutable std::mutex lock_; // guards notices_
    std::vector<Notice> notices_;
    BusService service_;
};

// State that cannot be written costs no start: the program runs on, the log says once per file
// what failed and why, and the user is told once where the state cannot be kept. Root writes
// through permission bits, so the read-only folder is met by an ordinary account.
TEST_F(AppDelegateProgramWindowTests, StateThatCannotBeWrittenIsLoggedAndToldOnce) {
    struct Case {
        const char* name;
        ProgramRun::Account account;
        std::function<void()> make;
        std::string reason;
    };
    const bool root = ::geteuid() == 0;
    const auto own = [root](const fs::path& path) {
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), ProgramRun::ordinaryAccount, ProgramRun::ordinaryAccount), 0);
        }
    };
    const Case cases[] = {
        {"a state folder its user cannot write", ProgramRun::Account::ordinary,
         [&] {
             fs::create_directories(state());
             own(home());
             own(state());
             fs::permissions(state(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         },
         "Permission denied"},
        {"a data folder that cannot be made", ProgramRun::Account::own,
         [&] { std::ofstream(data()) << "a file where the folder should be"; }, "Not a directory"},
    };
    // The ordinary account reaches the test's folders and the display.
    fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    auto environment = this->environment();
    if (const char* cookie = std::getenv("XAUTHORITY"); cookie && root) {
        environment["XAUTHORITY"] = (folder_.path() / "display-cookie").string();
        fs::copy_file(cookie, environment["XAUTHORITY"]);
        own(environment["XAUTHORITY"]);
    }
    fs::create_directories(folder_.path() / "bus");
    const PrivateBus bus(folder_.path() / "bus");
    environment["DBUS_SESSION_BUS_ADDRESS"] = bus.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NoticeRecorder recorder(bus);
        c.make();
        ProgramRun program(LUMVANE_FIXTURE_EXECUTABLE, environment, (folder_.path() / c.name).string(), c.account);
        ASSERT_TRUE(eventually([&] { return showsAWindow(program.pid()); }, 20s)) << program.output();
        const std::string line = "app.lumvane.Lumvane state error: could not write sessions.json: " + c.reason + ": " +
                                 (state() / "sessions.json").string() + "\n";
        EXPECT_TRUE(program.printed(line, 10s)) << program.output();
        const NoticeRecorder::Notice told{UnkeptStateNotice::title, UnkeptStateNotice::body(state().string())};
        EXPECT_TRUE(eventually([&] { return !recorder.notices().empty(); }, 5s));
        // A loaded display may take a moment to answer the search.
        EXPECT_TRUE(eventually([&] { return showsAWindow(program.pid()); }, 3s));
        program.signal(SIGTERM);
        EXPECT_EQ(program.exited(10s), 0);
        // The write at quit failed as well, and is neither logged nor told again.
        const std::string output = program.output();
        EXPECT_EQ(output.find(line), output.rfind(line)) << output;
        EXPECT_EQ(recorder.notices(), std::vector<NoticeRecorder::Notice>{told});
        EXPECT_FALSE(fs::exists(state() / "sessions.json"));
        std::error_code ignored;
        fs::permissions(state(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(data());
    }
}

// A first start writes its one session, at home, within the state writer's beat.
TEST_F(AppDelegateProgramWindowTests, AFirstStartWritesItsSessionWithinFiveSeconds) {
    auto program = launch("program");
    ASSERT_TRUE(eventually([&] { return showsAWindow(program.pid()); }, 20s)) << program.output();
    const fs::path sessions = data() / "Lumvane-fixture" / "sessions.json";
    EXPECT_TRUE(eventually([&] { return fs::exists(sessions); }, 5500ms));
    const auto written = nlohmann::json::parse(std::ifstream(sessions), nullptr, false);
    ASSERT_TRUE(written.is_object()) << written;
    ASSERT_EQ(written["sessions"].size(), 1u) << written;
    EXPECT_EQ(written["sessions"][0]["directory"], home().string());
    EXPECT_EQ(written["current"], written["sessions"][0]["id"]);
    program.signal(SIGTERM);
    EXPECT_EQ(program.exited(10s), 0);
}

// The first session's shell starts at the size its pane is shown at, not at the emulator's own
// 80 × 24 to be resized a moment later: it is told of no other size.
TEST_F(AppDelegateProgramWindowTests, TheFirstSessionsShellStartsAtTheSizeItIsShownAt) {
    const fs::path shell = folder_.path() / "size-shell";
    const fs::path sizes = folder_.path() / "sizes";
    std::ofstream(shell) << "#!/bin/sh\nstty size > '" << sizes.string() << "'\n"
                         << "trap \"stty size >> '" << sizes.string() << "'\" WINCH\n"
                         << "while :; do sleep 1 & wait $!; done\n";
    fs::permissions(shell, fs::perms::owner_all);
    auto environment = this->environment();
    environment["SHELL"] = shell.string();
    ProgramRun program(LUMVANE_FIXTURE_EXECUTABLE, environment, (folder_.path() / "program").string());
    ASSERT_TRUE(eventually([&] { return !contents(sizes).empty(); }, 20s)) << program.output();
    std::this_thread::sleep_for(1500ms); // a resize after the start would be told by now
    const std::string told = contents(sizes);
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told, "24 80\n");
    program.signal(SIGTERM);
    EXPECT_EQ(program.exited(10s), 0);
}

// The agent's settings under a home the test build was sent to lose exactly the old hooks; a test
// build at the account's own home leaves them alone. The account's home is the test's own folder,
// mounted over it in a mount namespace of the program's own, so the real one is never touched.
TEST_F(AppDelegateProgramWindowTests, TheTestBuildCleansTheAgentsSettingsOnlyUnderARedirectedHome) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace for the account's home";
    const std::string own = group("say done");
    const std::string before = R"({"model": "opus", "hooks": {"Stop": [)" + group(ClaudeSettings::historicCommands()[0]) +
                               ", " + own + R"(], "PreToolUse": [)" + group(ClaudeSettings::historicCommands()[4]) + "]}}";
    const std::string after = R"({"model": "opus", "hooks": {"Stop": [)" + own + "]}}";
    struct Case {
        const char* name;
        bool accountHome;
        std::string expected;
    };
    const Case cases[] = {{"redirected home", false, after}, {"the account's own home", true, before}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path settings = home() / ".claude" / "settings.json";
        fs::create_directories(settings.parent_path());
        std::ofstream(settings) << before;
        auto environment = this->environment();
        std::string wrapper;
        if (c.accountHome) {
            environment["HOME"] = account->pw_dir;
            environment["LUMVANE_TEST_HOME"] = home().string();
            environment["LUMVANE_TEST_PROGRAM"] = LUMVANE_FIXTURE_EXECUTABLE;
            wrapper = (folder_.path() / "at-account-home").string();
            std::ofstream(wrapper) << "#!/bin/sh\nexec unshare -m sh -c "
                                      "'mount --bind \"$LUMVANE_TEST_HOME\" \"$HOME\" && exec \"$LUMVANE_TEST_PROGRAM\"'\n";
            fs::permissions(wrapper, fs::perms::owner_all);
        }
        ProgramRun program(c.accountHome ? wrapper : LUMVANE_FIXTURE_EXECUTABLE, environment,
                           (folder_.path() / c.name).string());
        const fs::path sessions = data() / "Lumvane-fixture" / "sessions.json";
        // Launching has finished, the clean-up with it, once the first session's state is written.
        ASSERT_TRUE(eventually([&] { return fs::exists(sessions); }, 20s)) << program.output();
        EXPECT_EQ(contents(settings), c.expected);
        program.signal(SIGTERM);
        EXPECT_EQ(program.exited(10s), 0) << program.output();
        fs::remove_all(data());
    }
}

// The libraries of a running program, from its memory map.
std::set<std::string> librariesOf(pid_t pid) {
    std::set<std::string> libraries;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (const auto slash = line.rfind('/'); slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            libraries.insert(line.substr(slash + 1, line.find(".so", slash) - slash - 1));
    return libraries;
}

// Installed to a prefix, the program, its launcher entry, its icon and its information list stand
// where a desktop looks, and the installed program reads the installed list: its state folder is
// the program's own, not the one of a program without a list. Its start loads none of the
// updater's libraries: they come with the updater's module at the first check.
TEST_F(AppDelegateProgramWindowTests, TheInstalledProgramFindsItsInformationListAndTheDesktopItsEntry) {
    const fs::path prefix = folder_.path() / "prefix";
    const std::string install = "cmake --install '" LUMVANE_BUILD_FOLDER "' --prefix '" + prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    std::set<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        if (entry.is_regular_file())
            installed.insert(fs::relative(entry.path(), prefix).string());
    EXPECT_EQ(installed, (std::set<std::string>{"bin/lumvane", "share/lumvane/Info.json", "share/lumvane/lumvane-updates.so",
                                                "share/applications/app.lumvane.Lumvane.desktop",
                                                "share/icons/hicolor/scalable/apps/app.lumvane.Lumvane.svg"}));
    const std::string validate =
        "desktop-file-validate '" + (prefix / "share/applications/app.lumvane.Lumvane.desktop").string() + "' 2>&1";
    EXPECT_EQ(outputOf(validate), "");

    ProgramRun program((prefix / "bin/lumvane").string(), environment(), (folder_.path() / "installed").string());
    ASSERT_TRUE(eventually([&] { return showsAWindow(program.pid()); }, 20s)) << program.output();
    const auto libraries = librariesOf(program.pid());
    EXPECT_TRUE(libraries.contains("libvte-2.91-gtk4")) << "the map is read";
    for (const char* updaters : {"libcurl", "libsodium", "libarchive", "lumvane-updates"})
        EXPECT_FALSE(libraries.contains(updaters)) << updaters;
    std::set<std::string> stateFolders;
    for (const auto& entry : fs::directory_iterator(data()))
        stateFolders.insert(entry.path().filename().string());
    EXPECT_EQ(stateFolders, std::set<std::string>{"Lumvane"});
    program.signal(SIGTERM);
    EXPECT_EQ(program.exited(10s), 0);
}

} // namespace
} // namespace lumvane
