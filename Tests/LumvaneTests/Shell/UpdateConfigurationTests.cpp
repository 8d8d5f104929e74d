/*
 * Builds a small install tree in a temporary folder and checks when an update configuration is
 * made from an information list and a program path, and when it is withheld. The first test starts
 * with the accepted pair, then spoils one argument at a time, and only at the end spoils the tree
 * itself, so its order matters. The second test takes write permission away and asks from a child
 * process, which can give up its user for good without affecting the test run.
 */
#include "Lumvane/Shell/UpdateConfiguration.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "LumvaneCore/Foundation/Base64.h"
#include "Support/ChildProcess.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;

// The key is put in as given, so a test can pass one of the wrong length or encoding.
nlohmann::json information(nlohmann::json key) {
    return {{"CFBundleIdentifier", "app.lumvane.Lumvane"},
            {"CFBundleVersion", "1"},
            {UpdateFeed::feedKey, "https://updates.example.com/feed.json"},
            {UpdateFeed::publicKeyKey, std::move(key)}};
}

// The key is 32 bytes before encoding; the table below has one of 31 bytes refused.
const std::string goodKey = Base64::encode(std::string(32, 'k'));

// A program installed as P/bin/lumvane with its information list in P/share/lumvane.
struct Prefix {
    // The members are initialised in this order, each from the one before it, so they must not be
    // rearranged.
    testing::TemporaryFolder root;
    fs::path prefix = root.path() / "prefix";
    std::string program = (prefix / "bin/lumvane").string();
    Prefix() {
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share/lumvane");
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before anything reads them.
        std::ofstream(program) << "program";
        std::ofstream(prefix / "share/lumvane/Info.json") << information(goodKey).dump();
    }
};

TEST(UpdateConfigurationTests, IsMadeOnlyForAFeedAKeyAndAnInstallPrefix) {
    Prefix installed;
    std::optional<std::string> notice;
    const auto made = UpdateConfiguration::make(information(goodKey), installed.program, notice);
    ASSERT_TRUE(made);
    EXPECT_EQ(notice, std::nullopt);
    // The configuration holds the resolved path, so the expected one is resolved too in case the
    // temporary folder lies behind a link.
    EXPECT_EQ(made->prefix, fs::canonical(installed.prefix).string());
    EXPECT_EQ(made->publicKey, std::string(32, 'k'));
    EXPECT_EQ(made->trustStore, std::nullopt);

    struct Case { const char* name; nlohmann::json information; std::string program; bool notices; };
    // The last field tells whether a notice is due: a missing feed is silent, the other refusals
    // are not.
    const Case cases[] = {
        {"no feed: a build from source", {{"CFBundleIdentifier", "app.lumvane.Lumvane"}}, installed.program, false},
        {"a key of 31 bytes", information(Base64::encode(std::string(31, 'k'))), installed.program, true},
        {"a key that is no base64", information("not a key"), installed.program, true},
        {"a program outside bin", information(goodKey), (installed.prefix / "share/lumvane/Info.json").string(), true},
        {"no program there", information(goodKey), (installed.prefix / "bin/other").string(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateConfiguration::make(c.information, c.program, notice), std::nullopt);
        EXPECT_EQ(notice.has_value(), c.notices);
    }

    // An information list beside the program makes the arguments accepted above fail. This comes
    // last because the tree stays spoiled.
    std::ofstream(installed.prefix / "bin/Info.json") << "{}";
    EXPECT_EQ(UpdateConfiguration::make(information(goodKey), installed.program, notice), std::nullopt);
    EXPECT_TRUE(notice);
}

// The superuser may write anything, so a read-only prefix is tried as an ordinary user there.
TEST(UpdateConfigurationTests, AReadOnlyPrefixGetsNoUpdater) {
    Prefix installed;
    // Others get the execute bit so that the child can still pass through to the prefix once it is
    // another user.
    fs::permissions(installed.root.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(installed.prefix / "bin", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_exec |
                                                  fs::perms::others_exec | fs::perms::others_read);
    testing::ChildProcess child([&] {
        if (::geteuid() == 0) {
            // The group is changed first, because after setuid the process would no longer have
            // the right to do it. Exit code 2 keeps a failed setup apart from a failed check.
            const passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
        }
        std::optional<std::string> notice;
        // The notice is compared word for word, so a refusal for another reason, such as a program
        // that cannot be reached, exits with 1.
        const bool made = UpdateConfiguration::make(information(goodKey), installed.program, notice).has_value();
        ::_exit(!made && notice == "the install prefix cannot be written" ? 0 : 1);
    });
    const int status = child.reap(true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace lumvane
