/*
 * Checks how a terminal title is shortened to what is worth showing beside a project: a path
 * inside it becomes relative, one under the home folder starts with "~", and a title that says
 * nothing new gives none. Most tests run on a made-up computer whose user, host, home folder and
 * symbolic links are fixed, so results do not depend on the machine. expectReadings feeds the
 * tables to reading; the other tests call the path and host helpers directly. Two tests touch the
 * real file system, through the resolver of thisMac.
 */
#include "LumvaneCore/ProgramOutput/PromptTitle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "LumvaneCore/Foundation/StandardPath.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

// A computer with a few symbolic links that resolve; every other path fails to resolve, the way
// realpath fails for a path that does not exist.
PromptTitle computer(std::map<std::string, std::string, std::less<>> links = {}) {
    // The links are captured by copy, because the resolver is called long after this function's
    // argument is gone.
    return {"me", "mac", "/Users/me", [links](std::string_view path) -> std::optional<std::string> {
                // std::less<> in the map type lets find take the string_view as it is, without
                // building a std::string.
                if (const auto found = links.find(path); found != links.end())
                    return found->second;
                return std::nullopt;
            }};
}

const std::string project = "/Users/me/dev/app";

// No reading and an empty reading differ: a title that only names the project gives none, while an
// empty title is handed back as "".
struct TitleCase {
    std::string title;
    std::optional<std::string> reading;
};

void expectReadings(const PromptTitle& on, std::string_view folder, const std::vector<TitleCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(on.reading(c.title, folder), c.reading);
    }
}

// The "me@mac:" prefix comes off only when both user and host match, and what remains is read like
// a title without a prefix. If nothing remains, or only the project folder itself, there is no
// reading.
TEST(PromptTitleTests, ReadsThisComputersPromptRelativeToTheProject) {
    expectReadings(computer(), project, {
        {"me@mac", std::nullopt},
        {"me@mac:", std::nullopt},
        {"me@mac: ", std::nullopt},
        {"me@mac:~/dev/app", std::nullopt},
        {"me@mac: ~/dev/app/src/ui", "src/ui"},
        {"me@mac:/Users/me/dev/app/../other", "~/dev/other"},
        {"me@mac:  ~/dev/app/src", " ~/dev/app/src"},        // only one space is dropped
        {"me@mac:vim ~/dev/app/x.c", "vim x.c"},
        {"you@mac:~/dev/app", "you@mac:~/dev/app"},          // another user's prompt is kept whole
        {"me@box:/tmp", "me@box:/tmp"},
    });
}

// Paths are tidied before they are compared, and compared by whole folder names, so "application"
// is not inside "app". In shortened prompts a parent may be cut to its beginning: "~/d/ap/src"
// matches since "d" begins "dev" and "ap" begins "app". The last folder must be whole, so "~/d/ap"
// stays as it is, and "x" begins nothing.
TEST(PromptTitleTests, ReadsPathsInsideAndOutsideTheProject) {
    expectReadings(computer(), project, {
        {"~/dev/app/src", "src"},
        {"/Users/me/dev/app/", std::nullopt},
        {"/Users/me/dev/app/./src//ui", "src/ui"},
        {"/Users/me/dev/app/../app/src", "src"},
        {"/Users/me/dev/application", "~/dev/application"},
        {"/Users/me/dev/app/../other", "~/dev/other"},
        {"/usr/local", "/usr/local"},
        {"~", "~"},
        {"/", "/"},
        // Prompts that cut every parent folder short.
        {"~/d/app/src", "src"},
        {"~/d/ap/src", "src"},
        {"~/d/ap", "~/d/ap"},
        {"/U/m/d/app", std::nullopt},
        {"~/x/app/src", "~/x/app/src"},
    });
}

// Only the last word is made relative, as the cp row shows: /etc/hosts stays and the second path
// becomes "etc". If that path is the project itself, the program stands alone, as with make.
// Titles that do not end in a path come back unchanged.
TEST(PromptTitleTests, ReadsAProgramFollowedByAPath) {
    expectReadings(computer(), project, {
        {"vim ~/dev/app/README.md", "vim README.md"},
        {"make /Users/me/dev/app", "make"},
        {"less /etc/hosts", "less /etc/hosts"},
        {"  vim \t ~/dev/app/x", "vim x"},
        {"\u00A0vim\u3000 ~/dev/app/x", "vim x"},  // every space separator around the program
        {"cp /etc/hosts ~/dev/app/etc", "cp /etc/hosts etc"},
        {"git log --oneline", "git log --oneline"},
        {"Claude Code", "Claude Code"},
        {"", ""},
    });
}

// This computer resolves no path at all, so the match of /var with /private/var cannot come from
// the resolver.
TEST(PromptTitleTests, FollowsPrivateFoldersAndSymbolicLinks) {
    expectReadings(computer(), "/private/var/folders/x/app", {
        {"/var/folders/x/app/src", "src"},
        {"/var/folders/x/app", std::nullopt},
        {"/var/folders/x/other", "/var/folders/x/other"},
    });
    // The project is opened through app-link, yet titles may name its real path.
    // "~/dev/app/src/ui" has no entry here and still reads as "src/ui", since its text lies under
    // the resolved project. The vendor entry shows the reverse: a path that looks inside but
    // resolves to /opt/vendor is kept whole.
    const PromptTitle linked = computer({{"/Users/me/app-link", project},
                                         {"/Users/me/app-link/src", project + "/src"},
                                         {project + "/vendor", "/opt/vendor"}});
    expectReadings(linked, "/Users/me/app-link", {
        {"/Users/me/app-link/src", "src"},
        {"~/dev/app/src/ui", "src/ui"},
        {"~/dev/app", std::nullopt},
        {"~/dev/app/vendor", "~/dev/app/vendor"},  // a link inside that leads out of the project
    });
}

TEST(PromptTitleTests, ResolvesRealSymbolicLinksIntoTheProject) {
    testing::TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "real/app/src");
    std::filesystem::create_directory_symlink(folder.path() / "real/app", folder.path() / "link");
    // The temporary folder may itself be reached through a link, as /var is on macOS, so the
    // expected paths start from its resolved form.
    const std::string real = std::filesystem::canonical(folder.path()).string();
    // A home folder that is not above the temporary one keeps "~" out of the results, while the
    // real resolver follows the link just made.
    const PromptTitle here{"me", "mac", "/nowhere", PromptTitle::thisMac().resolve};
    expectReadings(here, real + "/link", {
        {real + "/real/app/src", "src"},
        {real + "/link/src", "src"},
        {real + "/real/app", std::nullopt},
        {real + "/real", real + "/real"},
    });
}

TEST(PromptTitleTests, TellsPlacesAndBareHosts) {
    const PromptTitle on = computer();
    // Hides the TitleCase above. In these rows a bare host is also a place. One space after the
    // colon is allowed, but with two the rest is neither empty nor a path, so both answers are
    // false.
    struct TitleCase { std::string title; bool place, bareHost; };
    const TitleCase cases[] = {
        {"me@mac", true, true},
        {"me@mac:", true, true},
        {"me@mac: ", true, true},
        {"me@mac:  ", false, false},
        {"me@mac:~/x", true, false},
        {"me@mac: /x", true, false},
        {"me@mac:vim", false, false},
        {"~", true, false},
        {"~/x", true, false},
        {"/x", true, false},
        {"~x", false, false},
        {"vim /x", false, false},
        {"you@mac:~", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(on.isPlace(c.title), c.place);
        EXPECT_EQ(on.isBareHost(c.title), c.bareHost);
    }
}

// pathFromHome tidies every path, while homeAsTilde changes only those in the home folder.
// "/Users/meme" shares letters with the home folder but not a whole name, so it gets no "~".
TEST(PromptTitleTests, WritesPathsFromHome) {
    const PromptTitle on = computer();
    struct TitleCase { std::string path, fromHome, asTilde; };
    const TitleCase cases[] = {
        {"~/dev/../x", "~/x", "~/x"},
        {"/Users/me", "~", "~"},
        {"/Users/me/dev/", "~/dev", "~/dev"},
        {"/Users/meme", "/Users/meme", "/Users/meme"},
        {"/usr/./bin//", "/usr/bin", "/usr/./bin//"},  // outside the home folder it stays as given
        {"~", "~", "~"},
        {"", "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(on.pathFromHome(c.path), c.fromHome);
        EXPECT_EQ(on.homeAsTilde(c.path), c.asTilde);
    }
}

// Relative paths are set under "/", and "~" is an ordinary name here. Without collapsing, ".."
// stays, because behind a symbolic link it need not lead back to the folder written before it; "."
// and doubled slashes go either way.
TEST(PromptTitleTests, StandardizesToAnAbsolutePath) {
    struct TitleCase { std::string path; bool collapsing; std::string standard; };
    const TitleCase cases[] = {
        {"a/./b/../c", true, "/a/c"},
        {"a/./b/../c", false, "/a/b/../c"},
        {"", true, "/"},
        {"", false, "/"},
        {"/..", true, "/"},
        {"/a/../../b", true, "/b"},
        {"//x//", false, "/x"},
        {"~/x", true, "/~/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PromptTitle::standardized(c.path, c.collapsing), c.standard);
    }
}

TEST(PromptTitleTests, ThisComputer) {
    const PromptTitle& here = PromptTitle::thisMac();
    // Equal addresses show that one shared instance is handed out, not a fresh one for each call.
    EXPECT_EQ(&here, &PromptTitle::thisMac());
    EXPECT_FALSE(here.user.empty());
    EXPECT_EQ(here.host.find('.'), std::string::npos);
    EXPECT_EQ(here.home, StandardPath::homeFolder());
    EXPECT_EQ(here.resolve("/"), "/");
    EXPECT_EQ(here.resolve("/no/such/folder/at/all"), std::nullopt);
}

} // namespace
} // namespace lumvane
