/*
 * Decides which kind of session a first start opens, and looks for that kind's program through the
 * user's login shell. The choice takes the search as a callback, so it is tested without running
 * anything; the search itself runs against small shell scripts written to a temporary folder.
 */
#include "LumvaneCore/Sessions/FirstSessionKind.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(FirstSessionKindTests, OnlyAFirstStartFallsBackAndOnlyWhenTheProgramIsMissing) {
    struct Case {
        SessionKind last;
        bool remembered;
        bool found;
        FirstSessionKind::Choice choice;
        bool asked;
    };
    const Case cases[] = {
        {SessionKind::claude, false, true, {SessionKind::claude, std::nullopt}, true},
        {SessionKind::claude, false, false, {SessionKind::terminal, "claude"}, true},
        // A kind the user chose stays, found or not.
        {SessionKind::claude, true, false, {SessionKind::claude, std::nullopt}, false},
        {SessionKind::codex, true, false, {SessionKind::codex, std::nullopt}, false},
        {SessionKind::terminal, false, false, {SessionKind::terminal, std::nullopt}, false},
    };
    // The recorded names show when the search runs at all: not for a remembered kind, and not for
    // a terminal. Only a default kind whose program is missing turns into a terminal, and the
    // choice then names that program.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.last)) + (c.remembered ? " remembered" : " default"));
        std::vector<std::string> asked;
        const auto choice = FirstSessionKind::choose(c.last, c.remembered, [&](std::string_view program) {
            asked.emplace_back(program);
            return c.found;
        });
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(asked, c.asked ? std::vector<std::string>{std::string(*FirstSessionKind::program(c.last))}
                                 : std::vector<std::string>{});
    }
}

// The search runs the login shell (here a stand-in "sh" with a PATH of its own, as a profile would
// set it) and counts only a shell that answers yes in time.
TEST(FirstSessionKindTests, TheLoginShellFindsTheProgramOnItsOwnPath) {
    testing::TemporaryFolder folder;
    const fs::path bin = folder.path() / "bin";
    fs::create_directories(bin);
    const auto executable = [](const fs::path& path, const std::string& text) {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before the script is run.
        std::ofstream(path) << text;
        fs::permissions(path, fs::perms::owner_all);
    };
    executable(bin / "claude", "#!/bin/sh\n");
    struct Case {
        const char* name;
        std::string shell;
        std::string program;
        bool found;
    };
    const Case cases[] = {
        {"on the profile's path", "PATH='" + bin.string() + "'; exec /bin/sh -c \"$4\"", "claude", true},
        {"missing", "PATH='" + bin.string() + "'; exec /bin/sh -c \"$4\"", "codex", false},
        {"not on the path the program started with", "exec /bin/sh -c \"$4\"", "claude", false},
        {"a shell that never answers", "sleep 30", "claude", false},
        {"a shell that fails", "exit 3", "claude", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shell = folder.path() / c.name / "sh";
        fs::create_directories(shell.parent_path());
        executable(shell, "#!/bin/sh\n" + c.shell + "\n");
        const std::vector<std::string> environment{"SHELL=" + shell.string(), "PATH=/usr/bin:/bin"};
        const auto search = FirstSessionKind::search(c.program, environment, std::nullopt);
        ASSERT_EQ(search.front(), shell.string());
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(FirstSessionKind::found(search, environment, 500ms), c.found);
        // The limit of 3 seconds leaves slack over the 500 ms timeout but stays far below the 30
        // seconds of sleep, so waiting for the shell to finish would fail.
        EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);
    }
    // A shell that cannot be started counts as not found.
    EXPECT_FALSE(FirstSessionKind::found({(folder.path() / "no such shell").string()}, {}, 500ms));
}

} // namespace
} // namespace lumvane
