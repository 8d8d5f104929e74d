#include "LumvaneCore/Foundation/StandardPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include <pwd.h>
#include <unistd.h>

#include "Support/TemporaryFolder.h"

using lumvane::StandardPath;

TEST(StandardPathTests, StandardizesOneSpellingPerFolder) {
    struct Case { const char* path; const char* standard; };
    const Case cases[] = {
        {"~", "/home/ada"},
        {"~/src/", "/home/ada/src"},
        {"~ada/src", "~ada/src"},
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/../..", "/"},
        {"/", "/"},
        {"a/../../b", "../b"},
        {"./", "."},
        {"", ""},
        {"/a/b/..", "/a"},
        {"/a/b", "/a/b"},
        {"/a/.b/..c/...", "/a/.b/..c/..."},
        {"/a/b/.", "/a/b"},
        {"/a/", "/a"},
        {"//", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(StandardPath::standardized(c.path, "/home/ada"), c.standard);
    }
}

TEST(StandardPathTests, InsideMeansEqualOrBelowAtAPartBoundary) {
    struct Case { const char* path; const char* folder; bool inside; };
    const Case cases[] = {
        {"/a/b", "/a/b", true},
        {"/a/b/c", "/a/b", true},
        {"/a/bc", "/a/b", false},
        {"/a", "/a/b", false},
        {"/a", "/", true},
        {"/a", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(StandardPath::isInside(c.path, c.folder), c.inside);
    }
}

TEST(StandardPathTests, WritesTheHomeFolderAsATildeOnlyAtAPartBoundary) {
    struct Case { const char* path; const char* home; const char* abbreviated; };
    const Case cases[] = {
        {"/home/me", "/home/me", "~"},       {"/home/me/src", "/home/me/", "~/src"},
        {"/home/me2", "/home/me", "/home/me2"}, {"/srv", "/home/me", "/srv"},
        {"/home/me", "/", "/home/me"},       {"/home/me", "", "/home/me"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " under " + c.home);
        EXPECT_EQ(StandardPath::abbreviatingHome(c.path, c.home), c.abbreviated);
    }
    EXPECT_EQ(StandardPath::parts("//a/b//c/"), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_TRUE(StandardPath::parts("/").empty());
}

// Only an absolute HOME names the home folder; anything else falls back to the account's own.
TEST(StandardPathTests, TheHomeFolderIsAnAbsoluteHomeOrTheAccountsOwn) {
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string account = entry->pw_dir;
    const char* saved = std::getenv("HOME");
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"/srv/someone", "/srv/someone"}, {"", account}, {"relative/home", account}, {"~", account}, {std::nullopt, account},
    };
    for (const auto& [home, expected] : cases) {
        SCOPED_TRACE(home.value_or("unset"));
        home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
        EXPECT_EQ(StandardPath::homeFolder(), expected);
    }
    before ? ::setenv("HOME", before->c_str(), 1) : ::unsetenv("HOME");
}

TEST(StandardPathTests, ResolvedFollowsLinksOnTheRealDisk) {
    lumvane::testing::TemporaryFolder folder;
    const auto root = std::filesystem::canonical(folder.path());
    std::filesystem::create_directories(root / "real" / "inner");
    std::filesystem::create_directory_symlink(root / "real", root / "link");
    EXPECT_EQ(StandardPath::resolved((root / "link" / "inner" / ".." / "." / "inner").string()),
              (root / "real" / "inner").string());
    EXPECT_EQ(StandardPath::resolved((root / "missing").string()), std::nullopt);
    EXPECT_EQ(StandardPath::resolved(""), std::nullopt);
}
