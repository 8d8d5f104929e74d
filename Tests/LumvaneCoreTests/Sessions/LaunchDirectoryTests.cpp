/*
 * Checks which folder a session starts in: a terminal's remembered shell folder when it can be
 * entered and resolves inside home, otherwise the session's own directory. The first test hands
 * pick a table of links and an entry check in place of the disk; the second leaves both out, so
 * pick falls back on its defaults with real folders and symlinks.
 */
#include "LumvaneCore/Sessions/LaunchDirectory.h"

#include <fstream>
#include <map>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

using lumvane::LaunchDirectory;
using lumvane::Session;
using lumvane::SessionKind;
using lumvane::Uuid;

namespace {

// The directory is fixed at /home/ada/app, so that path coming back means the remembered folder
// was turned down.
Session session(SessionKind kind, std::optional<std::string> shellDirectory) {
    return Session(Uuid::random(), kind, "/home/ada/app", std::nullopt, false, std::nullopt, std::nullopt,
                   std::move(shellDirectory));
}

} // namespace

TEST(LaunchDirectoryTests, PicksTheRememberedShellFolderOnlyInsideHome) {
    // Maps a path to where it leads; one that is not listed, such as /home/ada/gone or /nowhere,
    // does not resolve. /home/adam begins with the text /home/ada, so a bare prefix comparison
    // would take it for a folder inside home.
    const std::map<std::string, std::string> links = {
        {"/home/ada", "/home/ada"},       {"/home/ada/src", "/home/ada/src"}, {"/home/ada/link", "/home/ada/real"},
        {"/home/ada/out", "/srv/out"},    {"/home/adam", "/home/adam"},       {"/home/ada/locked", "/home/ada/locked"},
        {"/", "/"},                       {"/srv", "/srv"}};
    const auto resolve = [&](const std::string& path) -> std::optional<std::string> {
        const auto found = links.find(path);
        return found == links.end() ? std::nullopt : std::optional(found->second);
    };
    // The locked folder resolves inside home, so this check alone can rule it out.
    const auto enterable = [](const std::string& path) { return path != "/home/ada/locked"; };
    struct Case { const char* name; SessionKind kind; std::optional<std::string> remembered; const char* home; const char* picked; };
    // Containment is judged on the resolved path, but the answer keeps the remembered spelling:
    // /home/ada/link leads to /home/ada/real and comes back as /home/ada/link, while /home/ada/out
    // leads to /srv/out and gives /home/ada/app.
    const Case cases[] = {
        {"inside home", SessionKind::terminal, "/home/ada/src", "/home/ada", "/home/ada/src"},
        {"home itself", SessionKind::terminal, "/home/ada", "/home/ada", "/home/ada"},
        {"a link into home, as remembered", SessionKind::terminal, "/home/ada/link", "/home/ada", "/home/ada/link"},
        {"a link out of home", SessionKind::terminal, "/home/ada/out", "/home/ada", "/home/ada/app"},
        {"a neighbour of home", SessionKind::terminal, "/home/adam", "/home/ada", "/home/ada/app"},
        {"cannot be entered", SessionKind::terminal, "/home/ada/locked", "/home/ada", "/home/ada/app"},
        {"no longer resolves", SessionKind::terminal, "/home/ada/gone", "/home/ada", "/home/ada/app"},
        {"home does not resolve", SessionKind::terminal, "/home/ada/src", "/nowhere", "/home/ada/app"},
        {"home is the root", SessionKind::terminal, "/srv", "/", "/srv"},
        {"nothing remembered", SessionKind::terminal, std::nullopt, "/home/ada", "/home/ada/app"},
        {"an agent", SessionKind::codex, "/home/ada/src", "/home/ada", "/home/ada/app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaunchDirectory::pick(session(c.kind, c.remembered), c.home, enterable, resolve), c.picked);
    }
}

TEST(LaunchDirectoryTests, ReadsTheRealDisk) {
    namespace fs = std::filesystem;
    lumvane::testing::TemporaryFolder folder;
    // canonical removes any links in the temporary path itself, so the home handed to pick is
    // already resolved.
    const auto home = fs::canonical(folder.path()) / "home";
    fs::create_directories(home / "src");
    fs::create_directories(folder.path() / "outside");
    fs::create_directory_symlink(home / "src", home / "into");
    // The link lies in home but its target is a sibling of home, so pick must fall back.
    fs::create_directory_symlink(folder.path() / "outside", home / "away");
    std::ofstream(home / "file") << "x";
    EXPECT_TRUE(LaunchDirectory::isEnterable((home / "src").string()));
    EXPECT_FALSE(LaunchDirectory::isEnterable((home / "file").string()));
    EXPECT_FALSE(LaunchDirectory::isEnterable((home / "missing").string()));
    EXPECT_EQ(LaunchDirectory::pick(session(SessionKind::terminal, (home / "into").string()), home.string()),
              (home / "into").string());
    EXPECT_EQ(LaunchDirectory::pick(session(SessionKind::terminal, (home / "away").string()), home.string()),
              "/home/ada/app");
    // A plain file resolves inside home as well; it is turned down because it cannot be entered.
    EXPECT_EQ(LaunchDirectory::pick(session(SessionKind::terminal, (home / "file").string()), home.string()),
              "/home/ada/app");
}
