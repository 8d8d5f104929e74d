/*
 * Checks how state files are named, read, written, replaced and moved out of the way, using real
 * files in temporary folders wherever the file system decides the outcome. A folder name comes
 * from the program's information list and is joined to the data folder; the naming rules are
 * tested as plain functions on strings. Reads sort a path into contents, nothing or unreadable,
 * and writes must leave either the old content or the new, which the last test probes by killing
 * child processes in mid-write. The environment variable and the file mode mask belong to the
 * whole process, so the tests that change them put them back.
 */
#include "LumvaneCore/State/StateFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LumvaneCore/State/InformationList.h"
#include "Support/FileContents.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;
using Found = StateFile::Reading::Found;

using testing::contents;
using testing::namesIn;
using testing::put;

// An explicit folder key wins if it is usable as a single folder name; otherwise the bundle
// identifier decides. The main identifier gives the bare name, and others add their last non-empty
// part: "app..preview.." skips the empty parts and gives "Lumvane-preview".
TEST(StateFileTests, FolderNameFollowsTheKeyAndTheBundleIdentifier) {
    struct Case { const char* information; std::string name; };
    // The main identifier is matched with case, so "APP.lumvane.Lumvane" gets a suffix. The folder
    // key is guarded without regard to case: a program with another identifier, or with none,
    // cannot claim "LUMVANE" or "lumvane", since on a file system that ignores case this would be
    // the main program's folder. A slash, ".", "..", an empty string or a number makes the key
    // count as absent.
    const Case cases[] = {
        {nullptr, "Lumvane-unbundled"},
        {"[]", "Lumvane-unbundled"},
        {"{}", "Lumvane-unbundled"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane"})", "Lumvane"},
        {R"({"CFBundleIdentifier": "APP.lumvane.Lumvane"})", "Lumvane-Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane.fixture"})", "Lumvane-fixture"},
        {R"({"CFBundleIdentifier": "app.lumvane.preview"})", "Lumvane-preview"},
        {R"({"CFBundleIdentifier": "preview"})", "Lumvane-preview"},
        {R"({"CFBundleIdentifier": "app..preview.."})", "Lumvane-preview"},
        {R"({"CFBundleIdentifier": "..."})", "Lumvane-unbundled"},
        {R"({"CFBundleIdentifier": ""})", "Lumvane-unbundled"},
        {R"({"CFBundleIdentifier": "a.b/c"})", "Lumvane-unbundled"},
        {R"({"CFBundleIdentifier": 7})", "Lumvane-unbundled"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane", "LumvaneStateFolder": "Lumvane Test"})", "Lumvane Test"},
        {R"({"CFBundleIdentifier": "other.preview", "LumvaneStateFolder": "Lumvane Test"})", "Lumvane Test"},
        {R"({"LumvaneStateFolder": "Lumvane Test"})", "Lumvane Test"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane", "LumvaneStateFolder": "a/b"})", "Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane", "LumvaneStateFolder": "."})", "Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane", "LumvaneStateFolder": ".."})", "Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane", "LumvaneStateFolder": ""})", "Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane", "LumvaneStateFolder": 3})", "Lumvane"},
        {R"({"CFBundleIdentifier": "app.lumvane.Lumvane", "LumvaneStateFolder": "LUMVANE"})", "LUMVANE"},
        {R"({"CFBundleIdentifier": "other.preview", "LumvaneStateFolder": "LUMVANE"})", "Lumvane-preview"},
        {R"({"LumvaneStateFolder": "lumvane"})", "Lumvane-unbundled"},
        {R"({"CFBundleIdentifier": "other.preview", "LumvaneStateFolder": "../x"})", "Lumvane-preview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.information == nullptr ? "no list" : c.information);
        // nullopt means there is no list at all, which is a different input from a list that is
        // empty or is not an object.
        const std::optional<nlohmann::json> information =
            c.information == nullptr ? std::nullopt : std::optional(nlohmann::json::parse(c.information));
        EXPECT_EQ(StateFile::folderName(information), c.name);
    }
}

// An empty or relative value counts as unset. An accepted one is normalised, so "/data/ann/" loses
// its last slash and a name can be joined on with exactly one.
TEST(StateFileTests, DataFolderIsXdgDataHomeElseBelowHome) {
    struct Case { const char* xdg; std::string folder; };
    const Case cases[] = {
        {nullptr, "/home/ann/.local/share"},
        {"", "/home/ann/.local/share"},
        {"relative/data", "/home/ann/.local/share"},
        {"/data/ann/", "/data/ann"},
        {"/data/./ann", "/data/ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg == nullptr ? "unset" : c.xdg);
        EXPECT_EQ(StateFile::dataFolder(c.xdg, "/home/ann"), c.folder);
    }
}

TEST(StateFileTests, TheRunningProgramsFolderIsTheDataFolderPlusItsName) {
    testing::TemporaryFolder data;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the environment changes.
    const std::optional<std::string> before = saved == nullptr ? std::nullopt : std::optional<std::string>(saved);
    ::setenv("XDG_DATA_HOME", data.string().c_str(), 1);
    // The expected name is worked out from the test program's own list, so the test holds whatever
    // that program is called.
    const std::string expected = data.string() + "/" + StateFile::folderName(InformationList::main());
    EXPECT_EQ(StateFile::folder(), expected);
    EXPECT_EQ(StateFile::path("settings.json"), expected + "/settings.json");
    EXPECT_FALSE(fs::exists(expected)) << "naming the folder does not create it";
    // An unset variable has to be unset again, not left empty. The checks above are non-fatal, so
    // a failing one does not return before this point.
    if (before) ::setenv("XDG_DATA_HOME", before->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

// Numbering starts at 2 and the lowest free name is taken: with only "-2" in use, the plain broken
// name is still chosen.
TEST(StateFileTests, UnusedNameIsTheFirstFreeBrokenName) {
    struct Case { std::set<std::string> taken; std::string expected; };
    const Case cases[] = {
        {{}, "/s/sessions-broken.json"},
        {{"/s/sessions-broken.json"}, "/s/sessions-broken-2.json"},
        {{"/s/sessions-broken.json", "/s/sessions-broken-2.json"}, "/s/sessions-broken-3.json"},
        {{"/s/sessions-broken-2.json"}, "/s/sessions-broken.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The test for a taken name is passed in, so the numbering can be checked without touching
        // a disk.
        EXPECT_EQ(StateFile::unused("/s/sessions", [&](const std::string& path) { return c.taken.count(path) > 0; }),
                  c.expected);
    }
}

TEST(StateFileTests, BrokenFileDropsTheExtensionAndAsksTheFileSystem) {
    testing::TemporaryFolder folder;
    const std::string base = folder.string();
    EXPECT_EQ(StateFile::brokenFile(base + "/sessions.json"), base + "/sessions-broken.json");
    // Only the last extension goes. A name that merely begins with a dot has none and is kept
    // whole.
    EXPECT_EQ(StateFile::brokenFile(base + "/a.b.json"), base + "/a.b-broken.json");
    EXPECT_EQ(StateFile::brokenFile(base + "/.hidden"), base + "/.hidden-broken.json");
    // A check that follows links would find no target and call this name free, so the link itself
    // has to be looked at.
    fs::create_symlink(base + "/nowhere", base + "/sessions-broken.json");
    EXPECT_EQ(StateFile::brokenFile(base + "/sessions.json"), base + "/sessions-broken-2.json")
        << "a link to nothing still takes the name";
}

TEST(StateFileTests, SetAsideMovesWithoutOverwritingAndIsTrueWhenNothingIsThere) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "projects.json";
    put(file, "garbage");
    // The first broken name is occupied, so the move has to go to the second one and leave the
    // older garbage as it was.
    put(folder.path() / "projects-broken.json", "older garbage");
    EXPECT_TRUE(StateFile::setAside(file.string()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(contents(folder.path() / "projects-broken.json"), "older garbage");
    EXPECT_EQ(contents(folder.path() / "projects-broken-2.json"), "garbage");

    // True means the path is clear for a new file, not that something was moved. A missing file, a
    // missing folder and a parent that is a plain file all count as clear.
    EXPECT_TRUE(StateFile::setAside(file.string())) << "nothing left in the way";
    EXPECT_TRUE(StateFile::setAside((folder.path() / "no-folder" / "x.json").string()));
    put(folder.path() / "plain", "");
    EXPECT_TRUE(StateFile::setAside((folder.path() / "plain" / "x.json").string())) << "a part is not a folder";
    // The full listing also shows that "no-folder" was not created along the way.
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"projects-broken.json", "projects-broken-2.json", "plain"}));
}

TEST(StateFileTests, ReadsOnlyRegularFilesWithinTheLimit) {
    testing::TemporaryFolder folder;
    const fs::path base = folder.path();
    put(base / "ok.json", "{\"a\": 1}");
    put(base / "empty.json", "");
    fs::create_directory(base / "folder.json");
    fs::create_symlink(base / "nowhere", base / "dangling.json");
    fs::create_symlink(base / "ok.json", base / "link.json");
    // Opening a fifo for reading normally waits for a writer, and there is none here. A read that
    // opened it in the ordinary way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((base / "fifo.json").c_str(), 0600), 0);
    put(base / "plain", "");
    {
        std::ofstream huge(base / "huge.json");
    }
    // One byte over the limit is refused, while the file below, filled exactly to the limit, is
    // still read.
    fs::resize_file(base / "huge.json", StateFile::readLimit + 1);
    put(base / "limit.json", std::string(StateFile::readLimit, ' '));

    struct Case { fs::path path; Found found; };
    // Nothing means that no entry exists at the path; unreadable means that something is there but
    // cannot be used. A dangling link is therefore unreadable, since the link itself exists. An
    // empty file still counts as contents. /dev/zero has no end, so reading it until it ran out
    // would not finish.
    const Case cases[] = {
        {base / "ok.json", Found::contents},       {base / "link.json", Found::contents},
        {base / "empty.json", Found::contents},    {base / "limit.json", Found::contents},
        {base / "missing.json", Found::nothing},   {base / "plain" / "x.json", Found::nothing},
        {base / "gone" / "x.json", Found::nothing}, {base / "folder.json", Found::unreadable},
        {base / "dangling.json", Found::unreadable}, {base / "fifo.json", Found::unreadable},
        {base / "huge.json", Found::unreadable},   {"/dev/zero", Found::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(StateFile::read(c.path.string()).found, c.found);
    }
    EXPECT_EQ(StateFile::read((base / "ok.json").string()).bytes, "{\"a\": 1}");
    // Checks that a file at the limit comes back whole and is not cut short.
    EXPECT_EQ(StateFile::read((base / "limit.json").string()).bytes.size(), StateFile::readLimit);
}

TEST(StateFileTests, WriteCreatesFoldersAndReplacesTheFileLeavingNoTemporaryFile) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "Lumvane" / "deeper" / "settings.json";
    // Two levels of folders are missing here, and write has to create both.
    ASSERT_TRUE(StateFile::write("first", file.string()));
    EXPECT_EQ(contents(file), "first");
    ASSERT_TRUE(StateFile::write("second", file.string()));
    EXPECT_EQ(contents(file), "second");
    EXPECT_EQ(namesIn(file.parent_path()), std::set<std::string>{"settings.json"});
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "state files are the user's own";
}

TEST(StateFileTests, AReplacementTakesTheGivenPermissionsAndOnlyAnUnchangedFile) {
    testing::TemporaryFolder folder;
    const fs::path file = folder.path() / "settings.json";
    put(file, "old");
    const StateFile::Reading reading = StateFile::read(file.string());
    ASSERT_TRUE(reading.identity);
    // The identity delivered with the bytes equals one looked up by path, so a caller can compare
    // the two later to notice that the file was changed in between.
    EXPECT_EQ(reading.identity, StateFile::identity(file.string()));

    // With this mask a file created with mode 0644 would end up as 0600. Getting 0644 below shows
    // that the permissions are set in a way the mask does not reduce. The mask is restored before
    // the first fatal check, which could otherwise leave it in place for later tests.
    const mode_t before = ::umask(077);
    const bool replaced = StateFile::replace("new", file.string(), {0644, nullptr});
    ::umask(before);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(StateFile::identity(file.string())->permissions, 0644u);
    EXPECT_NE(StateFile::identity(file.string()), reading.identity);

    // The second option is asked whether the replacement may go ahead, and a null one, as above,
    // sets no condition. Answering false makes replace fail with the old content intact.
    EXPECT_FALSE(StateFile::replace("newer", file.string(), {std::nullopt, [] { return false; }}));
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"settings.json"}) << "no temporary file left";
    EXPECT_EQ(StateFile::identity((folder.path() / "missing").string()), std::nullopt);
}

TEST(StateFileTests, AFailedWriteReportsFailureAndLeavesWhatWasThere) {
    testing::TemporaryFolder folder;
    put(folder.path() / "plain", "keep");
    // The parent is a plain file, so the folder for the target cannot be created.
    EXPECT_FALSE(StateFile::write("x", (folder.path() / "plain" / "settings.json").string()));
    EXPECT_EQ(contents(folder.path() / "plain"), "keep");

    const fs::path occupied = folder.path() / "occupied.json";
    // A file cannot be renamed over a folder, so this write fails at its target rather than at the
    // parent. The listing at the end shows that the temporary file is cleaned up on that path too.
    fs::create_directory(occupied);
    put(occupied / "inside", "kept");
    EXPECT_FALSE(StateFile::write("x", occupied.string()));
    EXPECT_EQ(contents(occupied / "inside"), "kept");
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"plain", "occupied.json"})) << "no temporary file left";
}

TEST(StateFileTests, EncodesPrettyPrintedWithSortedKeysAndChosenSlashes) {
    const nlohmann::json value = {{"zeta", 1}, {"alpha", {{"path", "/home/a"}, {"b", true}}}};
    const std::optional<std::string> plain = StateFile::encoded(value, StateFile::Slashes::plain);
    const std::optional<std::string> escaped = StateFile::encoded(value, StateFile::Slashes::escaped);
    ASSERT_TRUE(plain && escaped);
    // Two spaces of indent, sorted keys at both levels and no newline at the end; any change here
    // alters the bytes of stored files.
    EXPECT_EQ(*plain, "{\n  \"alpha\": {\n    \"b\": true,\n    \"path\": \"/home/a\"\n  },\n  \"zeta\": 1\n}");
    EXPECT_NE(escaped->find(R"("\/home\/a")"), std::string::npos) << *escaped;
    // An escaped slash is the same character to a JSON parser, so both forms read back as the same
    // value.
    EXPECT_EQ(nlohmann::json::parse(*escaped), value);
    EXPECT_EQ(nlohmann::json::parse(*plain), value);
    // A lone 0xff byte is not valid UTF-8. The failure comes back as nullopt, with no exception
    // for the caller to catch and no replacement character in the output.
    EXPECT_EQ(StateFile::encoded(nlohmann::json{{"bad", "\xff"}}, StateFile::Slashes::plain), std::nullopt);
}


// The content of one generation: several pages, so that a torn write would show.
std::string generation(int number) {
    // The padding letter follows the number, 'b' for 1 and 'c' for 2, so a mix of two neighbouring
    // generations differs from both. The letters repeat after 26, and the number at the front
    // tells those generations apart.
    return "{\"generation\": " + std::to_string(number) + ", \"padding\": \"" +
           std::string(16 * 1024, char('a' + number % 26)) + "\"}";
}

// A child writes the next generation and is killed at a random moment of its write; whatever the
// moment, the file then parses as the generation before or the one being written.
TEST(StateFileTests, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewContent) {
    testing::TemporaryFolder folder;
    const std::string file = (folder.path() / "sessions.json").string();
    ASSERT_TRUE(StateFile::write(generation(0), file));

    // Averages five writes, so that the kill times can be scaled to the speed of this disk.
    const auto started = std::chrono::steady_clock::now();
    for (int probe = 1; probe <= 5; ++probe) ASSERT_TRUE(StateFile::write(generation(0), file));
    const auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(
        (std::chrono::steady_clock::now() - started) / 5);

    // The seed is new on each run and is shown with any failure, so that the same sequence of
    // delays can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", one write " << oneWrite.count() << " us");
    std::mt19937 random(seed);
    // The delay reaches past the end of a typical write. If one takes 200 microseconds the range
    // is 0 to 350, so some kills come early and some after the child is done. The added 50 keeps a
    // range even if the measured time rounds to zero.
    std::uniform_int_distribution<long> moment(0, oneWrite.count() * 3 / 2 + 50);
    int current = 0;
    int completed = 0;
    for (int round = 1; round <= 1000; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child reports through its exit status and leaves by _exit, which skips the exit
            // handlers and output buffers it inherited from the test program.
            const bool wrote = StateFile::write(generation(round), file);
            ::_exit(wrote ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child makes sure that no writer is left when the file is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // An ordinary exit means that the child finished before the signal, so its write must have
        // succeeded. Death by the signal is expected and is not checked further.
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the write itself failed";
        }

        const StateFile::Reading reading = StateFile::read(file);
        ASSERT_EQ(reading.found, Found::contents) << "round " << round;
        // The last argument turns parse exceptions off, so a torn file shows up as a discarded
        // value and fails with its round number.
        const nlohmann::json parsed = nlohmann::json::parse(reading.bytes, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "round " << round << ": the file does not parse";
        // The fallback of -1 matches no generation, so valid JSON without the number fails the
        // next check.
        const int found = parsed.value("generation", -1);
        ASSERT_TRUE(found == current || found == round) << "round " << round << " found generation " << found;
        ASSERT_EQ(reading.bytes, generation(found)) << "round " << round;
        // Counted by what the file holds, not by exit status: a child killed after its content was
        // in place counts as completed.
        if (found == round) ++completed;
        // A killed write leaves the older generation as the one to expect. If round 5 is lost and
        // the file still holds 4, round 6 may find 4 or 6 but not 5.
        current = found;
    }
    // Both outcomes must have happened, or the kills did not land where they were meant to.
    EXPECT_GT(completed, 0);
    EXPECT_LT(completed, 1000);
    std::cout << "[          ] writes completed before the kill: " << completed << " of 1000\n";

    // Writes killed before their rename left their temporary files. They stay while a write could
    // still be using them, and go once none can; the file itself stays.
    const std::set<std::string> left = namesIn(folder.path());
    // Sets the time on the state file as well as on the leftovers, so the second removal also
    // shows that age alone does not get the real file deleted.
    const auto setAllChanged = [&](fs::file_time_type when) {
        for (const std::string& name : left) fs::last_write_time(folder.path() / name, when);
    };
    setAllChanged(fs::file_time_type::clock::now());
    StateFile::removeLeftovers(file);
    EXPECT_EQ(namesIn(folder.path()), left);
    // An hour counts as old enough and the present moment does not; where the border lies between
    // them is not fixed here.
    setAllChanged(fs::file_time_type::clock::now() - std::chrono::hours(1));
    StateFile::removeLeftovers(file);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"sessions.json"});
    EXPECT_EQ(StateFile::read(file).bytes, generation(current));
    // One is subtracted for sessions.json, which is in the listing too.
    std::cout << "[          ] temporary files left by killed writes: " << left.size() - 1 << "\n";
}

} // namespace
} // namespace lumvane
