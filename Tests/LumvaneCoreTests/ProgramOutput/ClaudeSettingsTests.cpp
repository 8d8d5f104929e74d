/*
 * Checks the removal of seven old hook commands from a JSON settings file while the user's own
 * content stays as it was. The first tests work on strings: removingHooks() gives the edited text,
 * nullopt when there is nothing to remove, or throws Unreadable. The fixture tests then go through
 * real files in a temporary home, where rewrite() and cleanUp() have to respect permissions, links
 * and who owns the home. A direct replacement needs the identity obtained by read(), so that an
 * edit never lands on a file that has changed in between. The last test covers deleting the old
 * waiting folder.
 */
#include "LumvaneCore/ProgramOutput/ClaudeSettings.h"

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LumvaneCore/State/ApplicationIdentifier.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;
using lumvane::testing::TemporaryFolder;

const auto& commands = ClaudeSettings::historicCommands();

// A command as it stands in the file, JSON-escaped and quoted.
std::string stored(const std::string& command) { return nlohmann::json(command).dump(); }

// Builds a group with a single command and no matcher. The command goes in through stored(), so
// its quotes and backslashes are escaped once more than in the C++ string.
std::string group(const std::string& command) {
    return "{\"hooks\": [{\"type\": \"command\", \"command\": " + stored(command) + "}]}";
}

// The order matters: events[i] is the event paired with commands[i], and the tests below index
// both lists together.
std::string events[] = {"Stop", "StopFailure", "PermissionRequest", "UserPromptSubmit",
                        "PreToolUse", "PostToolUse", "PostToolUseFailure"};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next call reads them. An existing file is truncated in place, which keeps its mode and follows a
// link.
void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string fixture(const char* name) { return readFile(fs::path(LUMVANE_FIXTURES) / "ClaudeSettings" / name); }

TEST(ClaudeSettingsTests, TheSevenOldCommandsAndTheirEvents) {
    // The command holds a backslash and an n as two characters; it is printf in the shell that
    // turns them into a newline. Stored as JSON the backslash is doubled, as the check of
    // commands[3] shows.
    EXPECT_EQ(commands[0], "[ -n \"$LUMVANE_WAITING\" ] && printf 'Stop\\n' > \"$LUMVANE_WAITING\" || true");
    EXPECT_EQ(commands[6],
              "[ -n \"$LUMVANE_TURN\" ] && printf 'PostToolUseFailure\\n' > \"$LUMVANE_TURN\" || true");
    EXPECT_EQ(stored(commands[3]),
              R"("[ -n \"$LUMVANE_TURN\" ] && printf 'UserPromptSubmit\\n' > \"$LUMVANE_TURN\" || true")");
    EXPECT_EQ(ClaudeSettings::historicEvents(), (std::set<std::string, std::less<>>(std::begin(events), std::end(events))));
    EXPECT_TRUE(ClaudeSettings::path().ends_with("/.claude/settings.json"));
}

TEST(ClaudeSettingsTests, EachOldCommandGoesAloneAndEveryOtherByteStays) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(events[i]);
        // The user's entry shares the list with the old command, so the group and its event must
        // survive and just one entry is cut. The newline and ten spaces that separate the two
        // entries have to go with the comma.
        const std::string user = R"({ "type": "command", "command": "say done" })";
        const std::string old = R"({ "type": "command", "command": )" + stored(commands[i]) + " }";
        const std::string head = "{\n  \"model\": \"opus\",\n  \"hooks\": {\n    \"" + events[i] +
                                 "\": [\n      {\n        \"matcher\": \"\",\n        \"hooks\": [\n          ";
        const std::string tail = "\n        ]\n      }\n    ]\n  },\n  \"permissions\": {\"allow\": []}\n}\n";
        // Last in its list it goes with the comma before it; first, with the comma after it.
        EXPECT_EQ(ClaudeSettings::removingHooks(head + user + ",\n          " + old + tail), head + user + tail);
        EXPECT_EQ(ClaudeSettings::removingHooks(head + old + ",\n          " + user + tail), head + user + tail);
    }
}

TEST(ClaudeSettingsTests, AllSevenTogetherLeaveAnEmptyHooksObject) {
    std::string hooks;
    for (std::size_t i = 0; i < commands.size(); ++i)
        hooks += (i == 0 ? "" : ",\n    ") + ("\"" + events[i] + "\": [" + group(commands[i]) + "]");
    const std::string before = "{\n  \"a\": 1,\n  \"hooks\": {\n    " + hooks + "\n  },\n  \"z\": [true, null]\n}";
    // Each group held nothing but an old command, so the group, its list and the event key all go,
    // but the "hooks" key stays. The whitespace before the first event and after the last one is
    // left standing, which explains the line of four spaces.
    EXPECT_EQ(ClaudeSettings::removingHooks(before), "{\n  \"a\": 1,\n  \"hooks\": {\n    \n  },\n  \"z\": [true, null]\n}");

    // Under an event of its own choosing a user's group stays, and so does an event the old
    // commands never used once it is left with groups.
    const std::string mixed = R"({"hooks":{"Stop":[)" + group(commands[0]) + "," + group("say stop") + R"(],"Custom":[)" +
                              group(commands[4]) + R"(],"Other":[)" + group(commands[5]) + "," + group("x") + "]}}";
    // A command is recognised by its text and not by its event: commands[4] belongs to PreToolUse
    // but is removed under "Custom" as well. That event is left without groups and disappears,
    // whereas "Stop" and "Other" each keep the user's group.
    EXPECT_EQ(ClaudeSettings::removingHooks(mixed),
              R"({"hooks":{"Stop":[)" + group("say stop") + R"(],"Other":[)" + group("x") + "]}}");
}

TEST(ClaudeSettingsTests, AUsersFileWithOddFormattingAndEscapesIsCutInPlace) {
    EXPECT_EQ(ClaudeSettings::removingHooks(fixture("user-hooks.json")), fixture("user-hooks-cleaned.json"));
}

TEST(ClaudeSettingsTests, NothingToRemoveGivesNothing) {
    // Each of these differs from commands[0] by very little: a variable name one letter short, a
    // real newline instead of backslash and n, and a trailing space. The whole decoded command
    // must match, or the hook is taken for the user's.
    const std::string nearMisses[] = {
        "[ -n \"$LUMVANE_WAITIN\" ] && printf 'Stop\\n' > \"$LUMVANE_WAITIN\" || true",
        "[ -n \"$LUMVANE_WAITING\" ] && printf 'Stop\n' > \"$LUMVANE_WAITING\" || true",
        commands[0] + " ",
    };
    for (const auto& command : nearMisses) {
        SCOPED_TRACE(command);
        EXPECT_EQ(ClaudeSettings::removingHooks(R"({"hooks": {"Stop": [)" + group(command) + "]}}"), std::nullopt);
    }
    // Empty input counts as having nothing to remove, not as unreadable. Odd values inside a group
    // are passed over, and so is a string under "Notification", although a string under "Stop" is
    // refused in the next test.
    const std::string untouched[] = {
        "",
        "{}",
        R"({"model": "opus"})",
        R"({"hooks": {}})",
        R"({"hooks": {"Notification": "say hi", "Stop": []}})",
        R"({"hooks": {"Stop": [{}, {"hooks": "x"}, {"matcher": "*"}, {"hooks": [1, {}, {"command": 2}]}]}})",
    };
    for (const auto& bytes : untouched) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ClaudeSettings::removingHooks(bytes), std::nullopt);
    }
}

TEST(ClaudeSettingsTests, AFileNotShapedAsSettingsIsUnreadable) {
    // The text must be one complete JSON object whose hooks are an object, and the old events must
    // hold lists of objects. Trailing text is refused even though a removable command precedes it.
    const std::string unreadable[] = {
        "not json",
        "[]",
        "\"hooks\"",
        R"({"hooks": []})",
        R"({"hooks": {"Stop": "say done"}})",
        R"({"hooks": {"PreToolUse": [1]}})",
        R"({"hooks": {"Stop": [)" + group(commands[0]) + "]}} trailing",
        std::string(300, '[') + std::string(300, ']'),
    };
    for (const auto& bytes : unreadable) {
        // Shortened so that the 600 brackets of the last case do not fill the trace.
        SCOPED_TRACE(bytes.substr(0, 40));
        EXPECT_THROW(ClaudeSettings::removingHooks(bytes), ClaudeSettings::Unreadable);
    }
}

TEST(ClaudeSettingsTests, DepthIsBoundedBothForTheEditAndForTheRewrite) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string hooks = R"("hooks": {"Stop": [)" + group(commands[0]) + "]}";
    // Both inputs hold the same removable hook and differ only in depth: 200 nested lists are kept
    // byte for byte, 400 are refused. The hook alone could have been cut in either.
    EXPECT_EQ(ClaudeSettings::removingHooks("{" + hooks + ", \"deep\": " + nested(200) + "}"),
              "{\"hooks\": {}, \"deep\": " + nested(200) + "}");
    EXPECT_THROW(ClaudeSettings::removingHooks("{" + hooks + ", \"deep\": " + nested(400) + "}"),
                 ClaudeSettings::Unreadable);
}

TEST(ClaudeSettingsTests, AnEditThatCannotBeMadeInPlaceRewritesTheWholeDocument) {
    // A reader takes the last of two equal keys; cutting the second "Stop" would leave the first
    // one standing, so the in-place result is not the edited document.
    const std::string twice = R"({"z": "a/b", "hooks": {"Stop": [)" + group("say stop") + R"(], "Stop": [)" +
                              group(commands[0]) + R"(]}, "a": 1.5})";
    // After parsing, only the second "Stop" is left, and removing its command empties "hooks". The
    // output is a fresh serialisation: keys sorted, so "a" comes first although it was written
    // last, two spaces of indent and a final newline. The original layout is not kept on this
    // path.
    EXPECT_EQ(ClaudeSettings::removingHooks(twice), "{\n  \"a\": 1.5,\n  \"hooks\": {},\n  \"z\": \"a/b\"\n}\n");
}

TEST(ClaudeSettingsTests, OnlyATestBuildWhoseHomeIsTheAccountsOwnKeepsOff) {
    TemporaryFolder folder;
    const fs::path account = folder.path() / "account";
    const fs::path redirected = folder.path() / "redirected";
    fs::create_directories(account);
    fs::create_directories(redirected);
    fs::create_directory_symlink(account, folder.path() / "link");
    const std::string fixtureBuild = std::string(applicationIdentifier) + ".fixture";
    struct Case { std::optional<std::string> bundle; fs::path home; bool may; };
    // The second field is the current home, compared with the account's home. Both "account/." and
    // the link name the same folder with different text, so a plain string comparison would
    // wrongly let the fixture build edit there.
    const Case cases[] = {{std::nullopt, account, true},
                          {std::string(applicationIdentifier), account, true},
                          {fixtureBuild, account, false},
                          {fixtureBuild, account / ".", false},
                          {fixtureBuild, folder.path() / "link", false},
                          {fixtureBuild, redirected, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle.value_or("none") + " " + c.home.string());
        EXPECT_EQ(ClaudeSettings::mayEdit(c.bundle, c.home.string(), account.string()), c.may);
    }
}

// Gives each test a temporary home of its own, with a settings file that holds one old hook next
// to a user's setting.
class ClaudeSettingsFileTests : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(agent);
        writeFile(settings, withOldHooks);
    }

    // What is in the agent's folder besides the settings file: no temporary file may be left.
    std::size_t entries() const {
        // The settings file itself is counted, so a result of 1 means that nothing else lies in
        // the folder.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(agent), fs::directory_iterator()));
    }

    // Must be declared before agent and settings, whose initialisers use it; members are
    // initialised in the order of declaration.
    TemporaryFolder home;
    fs::path agent = home.path() / ".claude";
    fs::path settings = agent / "settings.json";
    std::string withOldHooks = R"({"model": "opus", "hooks": {"Stop": [)" + group(commands[0]) + "]}}\n";
    std::string cleaned = "{\"model\": \"opus\", \"hooks\": {}}\n";
};

TEST_F(ClaudeSettingsFileTests, RewritesTheFileKeepingItsPermissionsUnderAnyUmask) {
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}}) {
        // A new file asked for with mode 0640 under mask 077 would come out as 0600, so the old
        // mode must be set explicitly for this combination to pass.
        for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
            SCOPED_TRACE(::testing::Message() << std::oct << mode << " under " << mask);
            writeFile(settings, withOldHooks);
            ASSERT_EQ(::chmod(settings.c_str(), mode), 0);
            // The mask belongs to the whole process. The result is kept in a variable so that the
            // mask is put back before any check runs.
            const mode_t before = ::umask(mask);
            const bool rewritten = ClaudeSettings::rewrite(settings.string(), agent.string());
            ::umask(before);
            EXPECT_TRUE(rewritten);
            EXPECT_EQ(readFile(settings), cleaned);
            struct stat status {};
            ASSERT_EQ(::stat(settings.c_str(), &status), 0);
            // 07777 strips the file type from st_mode and leaves the permission bits along with
            // setuid, setgid and sticky.
            EXPECT_EQ(status.st_mode & 07777, mode);
            EXPECT_EQ(entries(), 1u);
        }
    }
}

TEST_F(ClaudeSettingsFileTests, AFileWithoutOldHooksIsNotTouched) {
    writeFile(settings, cleaned);
    const auto before = StateFile::identity(settings.string());
    EXPECT_FALSE(ClaudeSettings::rewrite(settings.string(), agent.string()));
    // Equal bytes would not show whether the file had been replaced by a copy of itself; an equal
    // identity does.
    EXPECT_EQ(StateFile::identity(settings.string()), before);
    fs::remove(settings);
    // A missing file is treated like one without old hooks: rewrite() returns false and creates
    // nothing, and read() gives empty bytes instead of throwing.
    EXPECT_FALSE(ClaudeSettings::rewrite(settings.string(), agent.string()));
    EXPECT_FALSE(fs::exists(settings));
    EXPECT_EQ(ClaudeSettings::read(settings.string()).bytes, "");
}

// The start-up clean-up reads the home folder from the environment; the account's is given.
TEST_F(ClaudeSettingsFileTests, TheStartUpCleanUpSparesOnlyATestBuildAtTheAccountsOwnHome) {
    // The environment is shared by the whole process, so both variables are put back at the end.
    // The values are copied, as setenv() may invalidate what getenv() returned, and nullopt marks
    // a variable that was not set and must be unset again.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
        const char* value = std::getenv(name);
        saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    ::setenv("HOME", home.string().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    const std::string fixtureBuild = std::string(applicationIdentifier) + ".fixture";
    // With HOME equal to the account's home the fixture build leaves the file alone. Given another
    // account home, the same build sees HOME as redirected and cleans it.
    ClaudeSettings::cleanUp(fixtureBuild, home.string());
    EXPECT_EQ(readFile(settings), withOldHooks);
    ClaudeSettings::cleanUp(fixtureBuild, (home.path() / "elsewhere").string());
    EXPECT_EQ(readFile(settings), cleaned);
    writeFile(settings, withOldHooks);
    ClaudeSettings::cleanUp(std::string(applicationIdentifier), home.string());
    EXPECT_EQ(readFile(settings), cleaned);
    // An account without a record: nobody can tell whether this home is the real one.
    writeFile(settings, withOldHooks);
    // Even the regular build, which cleaned this same home just above, holds back when the
    // account's home is empty.
    ClaudeSettings::cleanUp(std::string(applicationIdentifier), "");
    EXPECT_EQ(readFile(settings), withOldHooks);
    for (const auto& [name, value] : saved) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

TEST_F(ClaudeSettingsFileTests, ALinkIntoTheAgentsFolderIsRewrittenAtItsTarget) {
    const fs::path target = agent / "profiles" / "main.json";
    fs::create_directories(target.parent_path());
    fs::rename(settings, target);
    fs::create_symlink("profiles/main.json", settings);
    // The link is relative, so it resolves from the agent's folder and its target lies inside. The
    // new bytes must reach main.json; putting a regular file in place of the link would leave the
    // target with the old hooks.
    EXPECT_TRUE(ClaudeSettings::rewrite(settings.string(), agent.string()));
    EXPECT_TRUE(fs::is_symlink(settings));
    EXPECT_EQ(readFile(target), cleaned);
}

TEST_F(ClaudeSettingsFileTests, ALinkOutOfTheAgentsFolderIsLeftAlone) {
    const fs::path dotfiles = home.path() / "dotfiles" / "claude-settings.json";
    fs::create_directories(dotfiles.parent_path());
    fs::rename(settings, dotfiles);
    fs::create_symlink(dotfiles, settings);
    // The file still holds an old hook, so false here means that the edit was refused because of
    // where the link leads, not that there was nothing to do.
    EXPECT_FALSE(ClaudeSettings::rewrite(settings.string(), agent.string()));
    EXPECT_TRUE(fs::is_symlink(settings));
    EXPECT_EQ(readFile(dotfiles), withOldHooks);
}

TEST_F(ClaudeSettingsFileTests, ALinkedAgentFolderCountsAsTheAgentsFolder) {
    const fs::path real = home.path() / "dotfiles" / "claude";
    fs::create_directories(real.parent_path());
    fs::rename(agent, real);
    fs::create_directory_symlink(real, agent);
    // The file now really lies under dotfiles, as in the test before, but the agent's folder
    // resolves to the same place. The folder must therefore be resolved as well before asking
    // whether the file is inside it.
    EXPECT_TRUE(ClaudeSettings::rewrite(settings.string(), agent.string()));
    EXPECT_EQ(readFile(real / "settings.json"), cleaned);
}

TEST_F(ClaudeSettingsFileTests, AFifoAtThePathIsNeitherWaitedOnNorReplaced) {
    fs::remove(settings);
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    // Nothing ever opens the other end, so an ordinary blocking open for reading would hang here.
    // read() reports the fifo by throwing, while rewrite() turns the same condition into a plain
    // false.
    EXPECT_THROW(ClaudeSettings::read(settings.string()), ClaudeSettings::Unreadable);
    EXPECT_FALSE(ClaudeSettings::rewrite(settings.string(), agent.string()));
    EXPECT_TRUE(fs::is_fifo(settings));
}

TEST_F(ClaudeSettingsFileTests, AFileChangedSinceItWasReadIsNotReplaced) {
    const ClaudeSettings::Contents contents = ClaudeSettings::read(settings.string());
    ASSERT_EQ(contents.bytes, withOldHooks);
    ASSERT_TRUE(contents.identity);
    // Worked out once from the first read and used for all three replacements below, so their
    // outcomes differ only through the identity passed in.
    const std::string rewritten = *ClaudeSettings::removingHooks(contents.bytes);

    // The agent appends to the file in place.
    std::ofstream(settings, std::ios::binary | std::ios::app) << " ";
    EXPECT_FALSE(ClaudeSettings::replace(settings.string(), rewritten, *contents.identity));
    EXPECT_EQ(readFile(settings), withOldHooks + " ");
    EXPECT_EQ(entries(), 1u);

    // The agent replaces the file with one of its own.
    const ClaudeSettings::Contents again = ClaudeSettings::read(settings.string());
    const fs::path other = home.path() / "other.json";
    // The new file has exactly the bytes that were just read, so a comparison of contents would
    // miss the exchange; the identity has to tell the two files apart.
    writeFile(other, withOldHooks + " ");
    fs::rename(other, settings);
    EXPECT_FALSE(ClaudeSettings::replace(settings.string(), rewritten, *again.identity));
    EXPECT_EQ(entries(), 1u);

    const ClaudeSettings::Contents current = ClaudeSettings::read(settings.string());
    // A fresh identity is accepted although the text came from an earlier read. replace() vouches
    // only for the file being unchanged since that identity was taken, so the caller must pair it
    // with text made from the same read.
    EXPECT_TRUE(ClaudeSettings::replace(settings.string(), rewritten, *current.identity));
    EXPECT_EQ(readFile(settings), rewritten);
}

TEST(ClaudeSettingsWaitingTests, TheOldFolderGoesButNothingOutsideTheStateFolder) {
    TemporaryFolder folder;
    const fs::path state = folder.path() / "state";
    const fs::path outside = folder.path() / "outside";
    fs::create_directories(outside);
    writeFile(outside / "keep.txt", "keep");

    fs::create_directories(state / "waiting" / "sub");
    writeFile(state / "waiting" / "sub" / "a", "a");
    // A link to an outside folder deep inside the tree: the deletion must remove the link itself
    // and not descend through it to keep.txt.
    fs::create_directory_symlink(outside, state / "waiting" / "sub" / "outside");
    writeFile(state / "sessions.json", "{}");
    ClaudeSettings::removeWaitingFolder(state.string());
    // symlink_status() does not follow links, so even a link left dangling would be noticed here.
    EXPECT_FALSE(fs::exists(fs::symlink_status(state / "waiting")));
    EXPECT_TRUE(fs::exists(state / "sessions.json"));
    EXPECT_EQ(readFile(outside / "keep.txt"), "keep");

    // Now the waiting folder is itself a link to the outside folder; again only the link may go.
    fs::create_directory_symlink(outside, state / "waiting");
    ClaudeSettings::removeWaitingFolder(state.string());
    EXPECT_FALSE(fs::exists(fs::symlink_status(state / "waiting")));
    EXPECT_EQ(readFile(outside / "keep.txt"), "keep");

    // With nothing left to remove the call must simply return and leave the rest of the state
    // folder as it is.
    ClaudeSettings::removeWaitingFolder(state.string());
    EXPECT_TRUE(fs::exists(state / "sessions.json"));
}

} // namespace
} // namespace lumvane
