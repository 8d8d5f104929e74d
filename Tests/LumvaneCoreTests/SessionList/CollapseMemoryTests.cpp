/*
 * Drives the store of shut groups through real files in a temporary folder. Opening reads the file
 * or moves an unreadable one aside; remember then writes a changed set, or one that earlier failed
 * to reach the disk. Tests reopen the same path to prove that the folds were saved and not just
 * held in memory.
 */
#include "LumvaneCore/SessionList/CollapseMemory.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"
#include "Support/StoreFolder.h"

namespace lumvane {
namespace {

using testing::id;
namespace fs = std::filesystem;

constexpr const char* fileName = "collapsed.json";

class CollapseMemoryTests : public ::testing::Test {
protected:
    testing::StoreFolder folder;
    // Listed out of order on purpose: the file must come out sorted by project and then workspace,
    // with no workspace key where there is none.
    const ShutGroups::Folds some{{id(2), id(9)}, {id(1), std::nullopt}, {id(2), id(8)}};
    CollapseMemory open() const { return CollapseMemory(folder.file(fileName).string()); }
};

TEST_F(CollapseMemoryTests, AMissingFileIsNoFoldsAndTheFirstFoldWritesIt) {
    CollapseMemory memory = open();
    EXPECT_TRUE(memory.shut().empty());
    // An empty set equals what a missing file stands for, so this succeeds without creating
    // anything.
    EXPECT_TRUE(memory.remember({}));
    EXPECT_TRUE(folder.names().empty());
    EXPECT_TRUE(memory.remember(some));
    const std::string a = id(1).uuidString(), b = id(2).uuidString(), w8 = id(8).uuidString(), w9 = id(9).uuidString();
    EXPECT_EQ(folder.json(fileName), nlohmann::json::parse(R"({"shut": [{"project": ")" + a + R"("},
        {"project": ")" + b + R"(", "workspace": ")" + w8 + R"("},
        {"project": ")" + b + R"(", "workspace": ")" + w9 + R"("}]})"));
    EXPECT_EQ(open().shut(), some);
}

TEST_F(CollapseMemoryTests, AnUnreadableFileIsSetAsideAndReplacedOnlyByTheNextChange) {
    // Takes the first set-aside name, so each broken file below must go to the name ending in -2
    // and leave this one intact.
    folder.put("collapsed-broken.json", "older");
    for (const std::string& bytes : std::vector<std::string>{"", "garbage", R"({"shut": 3})", "[]",
                                                             R"({"shut": [{"workspace": null}]})", "fifo"}) {
        SCOPED_TRACE(bytes);
        if (bytes == "fifo") {
            // Opening a fifo to read normally blocks until a writer comes, so the store must set
            // it aside without waiting for bytes.
            ASSERT_EQ(::mkfifo(folder.file(fileName).c_str(), 0600), 0);
        } else {
            folder.put(fileName, bytes);
        }
        CollapseMemory memory = open();
        EXPECT_TRUE(memory.shut().empty());
        EXPECT_FALSE(fs::exists(folder.file(fileName)));
        if (bytes != "fifo") {
            EXPECT_EQ(folder.contents("collapsed-broken-2.json"), bytes);
        }
        EXPECT_TRUE(memory.remember({}));
        EXPECT_FALSE(fs::exists(folder.file(fileName)));
        // Frees the name again, so the next pass expects the same -2 file.
        fs::remove(folder.file("collapsed-broken-2.json"));
    }
    EXPECT_EQ(folder.contents("collapsed-broken.json"), "older");
}

// A set-aside name past the file system's name limit cannot be made, for root too.
TEST_F(CollapseMemoryTests, AFileThatCannotBeSetAsideIsNeverWrittenOver) {
    // The name is 255 bytes long, the usual limit, so any suffix makes it too long.
    const fs::path path = folder.file(std::string(250, 'c') + ".json");
    folder.put(path.filename(), "broken");
    CollapseMemory memory(path.string());
    EXPECT_FALSE(memory.remember(some));
    EXPECT_EQ(memory.shut(), some);
    EXPECT_EQ(folder.contents(path.filename()), "broken");
    fs::rename(path, folder.file("kept.json"));
    // The set is the same as before, but it never reached the file, so it must still be written
    // now that the path is free.
    EXPECT_TRUE(memory.remember(some));
    EXPECT_EQ(CollapseMemory(path.string()).shut(), some);
}

TEST_F(CollapseMemoryTests, AFailedWriteIsTriedAgainWithAnUnchangedSet) {
    folder.put("blocker", "a file where the folder should be");
    const std::string path = (folder.file("blocker") / fileName).string();
    CollapseMemory memory(path);
    EXPECT_FALSE(memory.remember(some));
    // With the blocker gone the parent folder does not exist at all, so the next remember has to
    // create it.
    fs::remove(folder.file("blocker"));
    EXPECT_TRUE(memory.remember(some));
    EXPECT_EQ(CollapseMemory(path).shut(), some);
    EXPECT_TRUE(memory.remember(some));
}

} // namespace
} // namespace lumvane
