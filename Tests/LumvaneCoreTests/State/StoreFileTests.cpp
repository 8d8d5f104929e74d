#include "LumvaneCore/State/StoreFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LumvaneCore/SessionList/CollapseMemory.h"
#include "LumvaneCore/SessionList/SidebarMemory.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/Sessions/WorkspaceStore.h"
#include "LumvaneCore/State/SettingsStore.h"
#include "LumvaneCore/State/WindowFrames.h"
#include "Support/CapturedErrors.h"
#include "Support/FileContents.h"
#include "Support/StoreFolder.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;
using Opening = StoreFile::Opening;

// A store as every real store is built: its data beside a StoreFile, a decoder that refuses
// what it cannot use, and a change that marks the file only when the data really changed.
struct Note {
    std::string title = "untitled";
    int count = 0;
    friend bool operator==(const Note&, const Note&) = default;
};

class NoteStore {
public:
    explicit NoteStore(std::string path) : file(std::move(path)) {
        if (auto decoded = file.open(decode)) note = *decoded;
    }

    [[nodiscard]] bool change(Note changed) {
        if (changed == note) return false;
        note = std::move(changed);
        file.markChanged();
        return true;
    }

    [[nodiscard]] bool writeIfNeeded() {
        return file.writeIfNeeded([this] { return nlohmann::json{{"title", note.title}, {"count", note.count}}; });
    }

    static std::optional<Note> decode(const nlohmann::json& json) {
        Note decoded{json.at("title").get<std::string>(), json.at("count").get<int>()};
        if (decoded.count < 0) return std::nullopt;
        return decoded;
    }

    Note note;
    StoreFile file;
};

using testing::contents;
using testing::namesIn;
using testing::put;

nlohmann::json parsed(const fs::path& path) { return nlohmann::json::parse(contents(path), nullptr, false); }

const nlohmann::json defaultsJson = {{"title", "untitled"}, {"count", 0}};

TEST(StoreFileTests, AMissingFileGivesDefaultsAndWritesNothing) {
    testing::TemporaryFolder folder;
    put(folder.path() / "plain", "");
    for (const fs::path& path : {folder.path() / "notes.json", folder.path() / "gone" / "notes.json",
                                 folder.path() / "plain" / "notes.json"}) {
        SCOPED_TRACE(path.string());
        NoteStore store(path.string());
        EXPECT_EQ(store.note, Note{});
        EXPECT_EQ(store.file.opening(), Opening::missing);
        EXPECT_FALSE(store.file.needsWriting());
        EXPECT_FALSE(store.file.unpreserved());
        EXPECT_EQ(store.file.path(), path.string());
        EXPECT_FALSE(store.writeIfNeeded());
    }
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"plain"});
}

TEST(StoreFileTests, AReadableFileIsDecodedAndWrittenOnlyAfterAChange) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.path() / "notes.json";
    put(path, R"({"title": "plan", "count": 3, "unknown": [1]})");
    NoteStore store(path.string());
    EXPECT_EQ(store.file.opening(), Opening::decoded);
    EXPECT_EQ(store.note, (Note{"plan", 3}));
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_FALSE(store.change(Note{"plan", 3}));
    EXPECT_FALSE(store.file.needsWriting());

    EXPECT_TRUE(store.change(Note{"path/to", 4}));
    EXPECT_TRUE(store.writeIfNeeded());
    EXPECT_FALSE(store.file.needsWriting());
    EXPECT_EQ(parsed(path), (nlohmann::json{{"title", "path/to"}, {"count", 4}}));
    EXPECT_EQ(contents(path), "{\n  \"count\": 4,\n  \"title\": \"path\\/to\"\n}") << "pretty, sorted, escaped";
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_EQ(NoteStore(path.string()).note, (Note{"path/to", 4}));
}

TEST(StoreFileTests, PlainSlashesWhenTheStoreAsksForThem) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.path() / "projects.json";
    StoreFile file(path.string(), StateFile::Slashes::plain);
    file.markChanged();
    ASSERT_TRUE(file.writeIfNeeded([] { return nlohmann::json{{"folder", "/home/a"}}; }));
    EXPECT_EQ(contents(path), "{\n  \"folder\": \"/home/a\"\n}");
}

// Every kind of unreadable file is kept under its set-aside name, and the store goes on from
// defaults and writes them at the next state write.
TEST(StoreFileTests, AnUnreadableFileIsSetAsideAndReplacedByDefaults) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::optional<std::string> keptBytes; // what the set-aside file holds, for a regular file
    };
    const std::string huge(StateFile::readLimit + 1, ' ');
    const Case cases[] = {
        {"empty", [](const fs::path& p) { put(p, ""); }, ""},
        {"garbage", [](const fs::path& p) { put(p, "{\"title\": \"pl"); }, "{\"title\": \"pl"},
        {"not UTF-8", [](const fs::path& p) { put(p, "{\"title\": \"\xff\", \"count\": 1}"); },
         "{\"title\": \"\xff\", \"count\": 1}"},
        {"wrong types", [](const fs::path& p) { put(p, R"({"title": 5, "count": "3"})"); }, R"({"title": 5, "count": "3"})"},
        {"missing key", [](const fs::path& p) { put(p, R"({"title": "a"})"); }, R"({"title": "a"})"},
        {"refused value", [](const fs::path& p) { put(p, R"({"title": "a", "count": -1})"); },
         R"({"title": "a", "count": -1})"},
        {"not an object", [](const fs::path& p) { put(p, "[]"); }, "[]"},
        {"too large", [&](const fs::path& p) { put(p, huge); }, huge},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, std::nullopt},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, std::nullopt},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const fs::path path = folder.path() / "notes.json";
        const fs::path broken = folder.path() / "notes-broken.json";
        c.make(path);
        const auto kind = fs::symlink_status(path).type();

        NoteStore store(path.string());
        EXPECT_EQ(store.note, Note{});
        EXPECT_EQ(store.file.opening(), Opening::setAside);
        EXPECT_TRUE(store.file.needsWriting());
        EXPECT_FALSE(store.file.unpreserved());
        EXPECT_EQ(fs::symlink_status(broken).type(), kind) << "the same file, moved";
        if (c.keptBytes) {
            EXPECT_EQ(contents(broken), *c.keptBytes);
        }

        EXPECT_TRUE(store.writeIfNeeded());
        EXPECT_EQ(parsed(path), defaultsJson);
        EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"notes.json", "notes-broken.json"}));
    }
}

// Arrays nested `levels` deep, the innermost empty.
std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The file's bytes with one more key put first in its first object.
std::string withKey(const std::string& bytes, const std::string& key, const std::string& value) {
    std::string changed = bytes;
    changed.insert(changed.find('{') + 1, "\"" + key + "\": " + value + ", ");
    return changed;
}

TEST(StoreFileTests, AFileNestedDeeperThanTheBoundIsSetAsideWhole) {
    const std::string plan = R"({"title": "plan", "count": 3})";
    std::string deepObjects;
    for (int level = 0; level < 100000; ++level) deepObjects += "{\"title\": ";
    deepObjects += "1" + std::string(100000, '}');
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
    };
    // The top object is the first level: arrays within it reach the bound one level earlier.
    const Case cases[] = {
        {"at the bound", withKey(plan, "deep", nested(StateFile::deepestNesting)), true},
        {"one level past it", withKey(plan, "deep", nested(StateFile::deepestNesting + 1)), false},
        {"endless arrays", withKey(plan, "deep", nested(100000)), false},
        {"endless objects", deepObjects, false},
        {"endless brackets never closed", std::string(100000, '['), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const fs::path path = folder.path() / "notes.json";
        put(path, c.bytes);
        NoteStore store(path.string());
        EXPECT_EQ(store.file.opening(), c.read ? Opening::decoded : Opening::setAside);
        EXPECT_EQ(store.note, c.read ? (Note{"plan", 3}) : Note{});
        // Compared whole, so that a failure does not print the brackets.
        if (!c.read) {
            EXPECT_TRUE(contents(folder.path() / "notes-broken.json") == c.bytes);
        }
    }
}

// Every store of the state folder, its file holding data other than the defaults, and whether an
// opened store holds those data.
struct StateFolderStore {
    const char* file;
    std::string bytes;
    std::function<bool(const std::string& path)> keeps;
};

std::vector<StateFolderStore> stateFolderStores() {
    const std::string& id = testing::storedIdA;
    const auto project = *Uuid::parse(testing::storedIdB);
    return {
        {"settings.json", R"({"textSize": 15})",
         [](const std::string& path) { return SettingsStore(path).settings() != AppSettings(); }},
        {"sessions.json",
         R"({"sessions": [{"id": ")" + id + R"(", "kind": "terminal", "directory": "/work", "title": "T"}]})",
         [](const std::string& path) { return SessionStore(path).sessions().size() == 1; }},
        {"session-kind.json", R"({"kind": "codex"})",
         [](const std::string& path) { return LastSessionKind(path).kind() == SessionKind::codex; }},
        {"projects.json", R"([{"id": ")" + project.uuidString() + R"(", "directory": "/work", "name": "Work"}])",
         [](const std::string& path) { return ProjectStore(path).projects().size() == 1; }},
        {"workspaces.json",
         R"({"current": ")" + id + R"(", "workspaces": [{"id": ")" + id + R"(", "name": "Mine", "projects": []}]})",
         [project](const std::string& path) { return WorkspaceStore(path, {project}).list().currentTitle() == "Mine"; }},
        {"window-frames.json", R"({"MainWindow": {"width": 800, "height": 600}})",
         [](const std::string& path) { return WindowFrames(path).frame("MainWindow").has_value(); }},
        {"sidebar.json", R"({"showing": true, "width": 250})",
         [](const std::string& path) {
             return SidebarMemory(path, SidebarMemory::ownersCarriedOver).width() == 250.0;
         }},
        {"collapsed.json", R"({"shut": [{"project": ")" + id + R"("}]})",
         [](const std::string& path) { return !CollapseMemory(path).shut().empty(); }},
    };
}

// A valid file with one value nested endlessly deep, under a key the store reads or under one it
// does not know, is set aside byte for byte and costs only that store: the others read theirs.
TEST(StoreFileTests, EveryStoreSetsAsideAFileWithAValueNestedEndlesslyDeep) {
    const auto stores = stateFolderStores();
    for (const StateFolderStore& deep : stores) {
        for (const char* key : {"joined", "unknown"}) {
            SCOPED_TRACE(std::string(deep.file) + " under " + key);
            testing::StoreFolder folder;
            for (const StateFolderStore& store : stores) folder.put(store.file, store.bytes);
            const std::string bytes = withKey(deep.bytes, key, nested(100000));
            folder.put(deep.file, bytes);
            const std::string broken = fs::path(deep.file).stem().string() + "-broken.json";
            for (const StateFolderStore& store : stores) {
                SCOPED_TRACE(store.file);
                EXPECT_EQ(store.keeps(folder.file(store.file).string()), &store != &deep);
            }
            EXPECT_TRUE(folder.contents(broken) == bytes) << "set aside byte for byte";
            EXPECT_FALSE(fs::exists(folder.file(deep.file)));
            EXPECT_EQ(folder.names().size(), stores.size());
        }
    }
}

TEST(StoreFileTests, ATakenSetAsideNameIsNeverOverwritten) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.path() / "sessions.json";
    put(folder.path() / "sessions-broken.json", "first broken");
    put(path, "second broken");
    NoteStore second(path.string());
    EXPECT_EQ(contents(folder.path() / "sessions-broken.json"), "first broken");
    EXPECT_EQ(contents(folder.path() / "sessions-broken-2.json"), "second broken");

    put(path, "third broken");
    NoteStore third(path.string());
    EXPECT_EQ(contents(folder.path() / "sessions-broken-3.json"), "third broken");
    EXPECT_TRUE(third.writeIfNeeded());
    EXPECT_EQ(parsed(path), defaultsJson);
}

// Root ignores permission bits, and the tests run as root on CI. A child that gives up the
// capabilities behind that is held to the bits like any user who owns the folder, so the body
// runs there; failures show in its output and in its exit status.
bool withoutPermissionOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[capability / 32].effective &= ~(1u << (capability % 32));
    }
    return ::syscall(SYS_capset, &header, data) == 0;
}

void heldToPermissionBits(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool dropped = withoutPermissionOverride();
        if (dropped) body();
        std::fflush(stdout);
        ::_exit(!dropped ? 2 : ::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "the child could not give up its capabilities";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed: see its output above";
}

// Write permission taken from the folder, given back when the test ends.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& path) : path_(path) { fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec); }
    ~ReadOnlyFolder() { fs::permissions(path_, fs::perms::owner_all); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    fs::path path_;
};

TEST(StoreFileTests, InAReadOnlyFolderNothingIsLostAndTheWriteWaits) {
    testing::TemporaryFolder folder;
    heldToPermissionBits([&] {
        const fs::path path = folder.path() / "notes.json";
        put(path, R"({"title": "kept", "count": 1})");
        NoteStore store(path.string());
        ASSERT_TRUE(store.change(Note{"new", 2}));
        {
            ReadOnlyFolder readOnly(folder.path());
            EXPECT_FALSE(store.writeIfNeeded());
            EXPECT_TRUE(store.file.needsWriting());
            EXPECT_EQ(parsed(path), (nlohmann::json{{"title", "kept"}, {"count", 1}}));
        }
        EXPECT_TRUE(store.writeIfNeeded());
        EXPECT_EQ(parsed(path), (nlohmann::json{{"title", "new"}, {"count", 2}}));
    });
}

TEST(StoreFileTests, AnUnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
    testing::TemporaryFolder folder;
    heldToPermissionBits([&] {
        const fs::path path = folder.path() / "notes.json";
        put(path, "broken");
        std::optional<NoteStore> store;
        {
            ReadOnlyFolder readOnly(folder.path());
            store.emplace(path.string());
            EXPECT_EQ(store->note, Note{});
            EXPECT_TRUE(store->file.needsWriting());
            EXPECT_TRUE(store->file.unpreserved());
            EXPECT_FALSE(store->writeIfNeeded());
            EXPECT_TRUE(store->file.needsWriting());
            EXPECT_TRUE(store->file.unpreserved());
            EXPECT_EQ(contents(path), "broken");
        }
        EXPECT_TRUE(store->writeIfNeeded()) << "the retried set-aside succeeds, then the write";
        EXPECT_FALSE(store->file.unpreserved());
        EXPECT_EQ(contents(folder.path() / "notes-broken.json"), "broken");
        EXPECT_EQ(parsed(path), defaultsJson);
    });
}

// A set-aside name past the file system's name limit cannot be made, for root too; once the file
// is gone from the path, the retried set-aside has nothing in the way and the write goes ahead.
TEST(StoreFileTests, AnUnpreservedFileWaitsUntilItIsOutOfTheWay) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.path() / (std::string(250, 'n') + ".json");
    put(path, "broken");
    NoteStore store(path.string());
    EXPECT_TRUE(store.file.needsWriting());
    EXPECT_TRUE(store.file.unpreserved());
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_TRUE(store.file.unpreserved());
    EXPECT_EQ(contents(path), "broken");

    fs::rename(path, folder.path() / "kept.json");
    EXPECT_TRUE(store.writeIfNeeded());
    EXPECT_FALSE(store.file.unpreserved());
    EXPECT_FALSE(store.file.needsWriting());
    EXPECT_EQ(parsed(path), defaultsJson);
    EXPECT_EQ(contents(folder.path() / "kept.json"), "broken");
}

// Root ignores permission bits, so these failures come from elsewhere: a folder that cannot be
// made, and a file-size limit that cuts the write short.
TEST(StoreFileTests, AFailedWriteKeepsNeedsWritingAndTheOldFile) {
    testing::TemporaryFolder folder;
    put(folder.path() / "plain", "not a folder");
    NoteStore homeless((folder.path() / "plain" / "notes.json").string());
    ASSERT_TRUE(homeless.change(Note{"new", 1}));
    EXPECT_FALSE(homeless.writeIfNeeded());
    EXPECT_TRUE(homeless.file.needsWriting());
    EXPECT_EQ(contents(folder.path() / "plain"), "not a folder");

    const fs::path path = folder.path() / "notes.json";
    put(path, R"({"title": "kept", "count": 1})");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The new file is larger than the limit allows, so its write fails part of the way.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        NoteStore store(path.string());
        const bool changed = store.change(Note{"a title too long for the limit", 2});
        const bool wrote = store.writeIfNeeded();
        ::_exit(changed && !wrote && store.file.needsWriting() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write must fail and keep needsWriting";
    EXPECT_EQ(parsed(path), (nlohmann::json{{"title", "kept"}, {"count", 1}}));
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"plain", "notes.json"})) << "no temporary file left";
}

// A store that cannot be written is written again on every state write: the log says so once,
// with the file, the reason and the path, and again only once a write has succeeded in between.
TEST(StoreFileTests, AFailedWriteIsLoggedOnceUntilAWriteSucceeds) {
    if (fs::exists("/run/systemd/journal/socket")) GTEST_SKIP() << "the log goes to the journal";
    testing::TemporaryFolder folder;
    const fs::path blocked = folder.path() / "state";
    const fs::path path = blocked / "notes.json";
    const std::string line = "app.lumvane.Lumvane state error: could not write notes.json: Not a directory: " +
                             path.string() + "\n";
    const char* shown = std::getenv("LUMVANE_LOG_PRIVATE");
    const std::optional<std::string> saved = shown ? std::optional<std::string>(shown) : std::nullopt;
    ::setenv("LUMVANE_LOG_PRIVATE", "1", 1);
    std::string logged;
    {
        const testing::CapturedErrors errors(folder.path() / "log");
        NoteStore store(path.string());
        // Root writes through permission bits, but not through a file where the folder should be.
        put(blocked, "a file where the folder should be");
        int changes = 0;
        const auto writeNew = [&] { return store.change(Note{"new", ++changes}) && store.writeIfNeeded(); };
        EXPECT_FALSE(writeNew());
        EXPECT_FALSE(writeNew());
        EXPECT_FALSE(store.writeIfNeeded());
        fs::remove(blocked);
        EXPECT_TRUE(writeNew());
        EXPECT_TRUE(writeNew());
        fs::remove_all(blocked);
        put(blocked, "a file again");
        EXPECT_FALSE(writeNew());
        EXPECT_FALSE(writeNew());
        logged = errors.text();
    }
    saved ? ::setenv("LUMVANE_LOG_PRIVATE", saved->c_str(), 1) : ::unsetenv("LUMVANE_LOG_PRIVATE");
    EXPECT_EQ(logged, line + line);
}

// A write killed before its rename leaves its temporary file behind. Opening a store removes
// those of its own file that no write can still be using, and nothing else.
TEST(StoreFileTests, OpeningRemovesWhatKilledWritesOfItsFileLeft) {
    testing::TemporaryFolder folder;
    const fs::path base = folder.path();
    const std::string longName = std::string(100, 'n') + ".json";
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case { std::string name; bool old; bool stays; };
    const Case cases[] = {
        {".notes.json.Ab12Cd", true, false},
        {".notes.json.zz0099", true, false},
        {"." + longName.substr(0, 64) + ".Q1w2E3", true, false},
        {".notes.json.Fresh1", false, true},  // a write may still be using it
        {".notes.json.Ab12C", true, true},    // no name a write makes
        {".notes.json.Ab12Cde", true, true},
        {".notes.json.Ab-2Cd", true, true},
        {"notes.json.Ab12Cd", true, true},
        {".other.json.Ab12Cd", true, true},   // another file's
        {".notes.json", true, true},
        {"." + longName + ".Q1w2E3", true, true},
    };
    std::set<std::string> staying;
    for (const Case& c : cases) {
        put(base / c.name, "{\"title\": \"half");
        if (c.old) fs::last_write_time(base / c.name, anHourAgo);
        if (c.stays) staying.insert(c.name);
    }
    // Only regular files go: not a folder, and not a link nor what it leads to.
    fs::create_directory(base / ".notes.json.Dir123");
    put(base / "target", "kept");
    fs::create_symlink(base / "target", base / ".notes.json.Lnk123");
    fs::last_write_time(base / ".notes.json.Dir123", anHourAgo);
    fs::last_write_time(base / "target", anHourAgo);
    staying.insert({".notes.json.Dir123", "target", ".notes.json.Lnk123"});

    NoteStore store((base / "notes.json").string());
    NoteStore longStore((base / longName).string());
    EXPECT_EQ(store.file.opening(), Opening::missing) << "what a killed write left is no file of the store";
    EXPECT_FALSE(store.file.needsWriting());
    EXPECT_EQ(namesIn(base), staying);
    EXPECT_EQ(contents(base / "target"), "kept");
}

TEST(StoreFileTests, AnEncodingFailureWritesNothing) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.path() / "notes.json";
    NoteStore store(path.string());
    ASSERT_TRUE(store.change(Note{"\xff", 1}));
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_TRUE(store.file.needsWriting());
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
} // namespace lumvane
