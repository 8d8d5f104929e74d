#include "LumvaneCore/Panes/BesideDirectory.h"

#include <set>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Choice = BesideDirectory::Choice;

namespace {

const Uuid projectA = id(50);
const Uuid projectB = id(51);

std::optional<Uuid> projectOf(const std::string& path) {
    // The closing slash keeps the match to whole folder names. A path such as "/tmp" matches
    // neither prefix and belongs to no project.
    if (path.starts_with("/a/")) return projectA;
    if (path.starts_with("/b/")) return projectB;
    return std::nullopt;
}

// Every folder can be entered except those named "gone".
bool enterable(const std::string& path) {
    return !path.ends_with("gone");
}

Session focused(SessionKind kind, std::string directory = "/a/app",
                std::optional<std::string> shell = std::nullopt) {
    return Session(id(1), kind, std::move(directory), std::nullopt, false, std::nullopt, std::nullopt,
                   std::move(shell));
}

TEST(BesideDirectoryTests, PicksTheFoldersOfTheNewSessionFromTheFocusedOne) {
    struct Case {
        const char* name;
        Session session;
        SessionKind kind;
        bool running;
        std::optional<std::string> reading;
        Choice choice;
    };
    const auto terminal = SessionKind::terminal;
    const auto claude = SessionKind::claude;
    // The second folder is absent for every agent. A new terminal keeps the focused session's
    // directory as its first folder even when the shell is in "/b/x". A new agent moves its first
    // folder too, but just for "/a/sub", which lies in project A. Beside an agent the reading is
    // ignored, and a stopped session falls back to its kept shell folder, then to its directory.
    const Case cases[] = {
        {"running shell read", focused(terminal), terminal, true, "/a/sub", {"/a/app", "/a/sub", "/a/sub"}},
        {"stopped, no shell folder", focused(terminal), terminal, false, "/a/sub", {"/a/app", "/a/app", "/a/app"}},
        {"stopped, shell folder kept", focused(terminal, "/a/app", "/a/shell"), terminal, false, "/a/sub",
         {"/a/app", "/a/shell", "/a/shell"}},
        {"running, nothing read", focused(terminal, "/a/app", "/a/shell"), terminal, true, std::nullopt,
         {"/a/app", "/a/shell", "/a/shell"}},
        {"shell folder gone", focused(terminal), terminal, true, "/a/gone", {"/a/app", "/a/app", "/a/app"}},
        {"terminal in another project", focused(terminal), terminal, true, "/b/x", {"/a/app", "/b/x", "/b/x"}},
        {"beside an agent", focused(claude), terminal, true, "/a/sub", {"/a/app", "/a/app", "/a/app"}},
        {"agent beside an agent", focused(claude), SessionKind::codex, true, "/a/sub",
         {"/a/app", std::nullopt, "/a/app"}},
        {"agent in the project", focused(terminal), claude, true, "/a/sub", {"/a/sub", std::nullopt, "/a/sub"}},
        {"agent in another project", focused(terminal), claude, true, "/b/x", {"/a/app", std::nullopt, "/a/app"}},
        {"agent in no project", focused(terminal), SessionKind::fx, true, "/tmp", {"/a/app", std::nullopt, "/a/app"}},
        {"agent, folder gone", focused(terminal), claude, true, "/a/gone", {"/a/app", std::nullopt, "/a/app"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BesideDirectory::pick(c.session, c.kind, c.running, c.reading, projectA, projectOf, enterable),
                  c.choice);
    }
}

TEST(BesideDirectoryTests, TheFocusedSessionsOwnFolderIsTheFallbackAndIsNotTested) {
    std::set<std::string> tested;
    const auto recording = [&](const std::string& path) {
        tested.insert(path);
        return enterable(path);
    };
    // This directory ends in "gone", so `enterable` would refuse it, yet it is still the answer:
    // there is nothing further to fall back to.
    const auto session = focused(SessionKind::terminal, "/a/old-gone");
    EXPECT_EQ(BesideDirectory::pick(session, SessionKind::terminal, true, "/a/gone", projectA, projectOf, recording),
              (Choice{"/a/old-gone", "/a/old-gone", "/a/old-gone"}));
    EXPECT_EQ(BesideDirectory::pick(session, SessionKind::claude, true, "/a/gone", projectA, projectOf, recording),
              (Choice{"/a/old-gone", std::nullopt, "/a/old-gone"}));
    // The set covers both calls, so the session's own directory was not passed to the callback in
    // either of them.
    EXPECT_EQ(tested, std::set<std::string>{"/a/gone"});
}

} // namespace
