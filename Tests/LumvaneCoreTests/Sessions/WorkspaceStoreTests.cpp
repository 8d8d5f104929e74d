/*
 * Checks how the workspace list is read from its JSON file, set aside when unreadable, changed and
 * written back. Each test starts from its own folder, puts a file there or none, and opens a store
 * on it. Opening only reads a missing or good file; writing waits for writeIfNeeded, which acts
 * once a change has been made. Opening a second store on the same path shows what a later start
 * would find.
 */
#include "LumvaneCore/Sessions/WorkspaceStore.h"

#include <gtest/gtest.h>

#include "Support/StoreFolder.h"

namespace lumvane {
namespace {

constexpr const char* fileName = "workspaces.json";
const std::string& idA = testing::storedIdA;
const std::string& idB = testing::storedIdB;
const std::string& idP = testing::storedIdC;

class WorkspaceStoreTests : public ::testing::Test {
protected:
    testing::StoreFolder folder;
    const std::vector<Uuid> projects{Uuid::random(), Uuid::random()};

    WorkspaceStore open() const { return WorkspaceStore(folder.file(fileName).string(), projects); }
    // An ASSERT that fails in here returns from this helper only, so the calling test goes on.
    void expectFreshList(const WorkspaceStore& store) const {
        ASSERT_EQ(store.list().workspaces().size(), 1u);
        EXPECT_EQ(store.list().current().name, "");
        EXPECT_EQ(store.list().current().projects, projects);
    }
};

TEST_F(WorkspaceStoreTests, AFirstStartIsOneUnnamedWorkspaceHoldingEveryProject) {
    WorkspaceStore store = open();
    expectFreshList(store);
    // The fresh list is not written by itself, and the folder stays empty until something changes.
    EXPECT_FALSE(store.needsWriting());
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_TRUE(folder.names().empty());
    // The fresh workspace's id is random and was never saved, so a second opening makes a
    // different one.
    EXPECT_NE(open().list().currentID(), store.list().currentID());
}

TEST_F(WorkspaceStoreTests, AnUnreadableFileIsSetAsideAndTheFreshListWritten) {
    const std::string workspace = R"({"id": ")" + idA + R"(", "name": "", "projects": []})";
    // One bad part refuses the whole file: text that is not JSON, a root or workspaces of the
    // wrong type, no workspaces, a missing or null current, a missing or numeric name. In the case
    // with id "x" a good workspace stands beside the bad one and is not rescued.
    for (const std::string& bytes :
         std::vector<std::string>{std::string(), std::string("garbage"), std::string("[]"), R"({"current": ")" + idA + R"(", "workspaces": []})",
          R"({"workspaces": [)" + workspace + "]}", R"({"current": null, "workspaces": [)" + workspace + "]}",
          R"({"current": ")" + idA + R"(", "workspaces": [{"id": ")" + idA + R"(", "projects": []}]})",
          R"({"current": ")" + idA + R"(", "workspaces": [{"id": ")" + idA + R"(", "name": 1, "projects": []}]})",
          R"({"current": ")" + idA + R"(", "workspaces": [)" + workspace + R"(, {"id": "x", "name": "", "projects": []}]})",
          R"({"current": ")" + idA + R"(", "workspaces": {}})"}) {
        folder.expectSetAside(
            fileName, "workspaces-broken.json", bytes,
            [this](const std::string& path) {
                WorkspaceStore store(path, projects);
                expectFreshList(store);
                return store;
            },
            [](const WorkspaceStore& store, const nlohmann::json& written) {
                // The expected JSON is built from the store's own list, since the fresh id cannot
                // be known beforehand.
                EXPECT_EQ(written, nlohmann::json({{"current", store.list().currentID()},
                                                   {"workspaces", store.list().workspaces()}}));
            });
    }
}

TEST_F(WorkspaceStoreTests, ReadsEitherSlashAndEitherCaseAndWritesEscapedSlashes) {
    folder.put(fileName, R"({"current": ")" + idB + R"(", "extra": 1, "workspaces": [
        {"id": ")" + idA + R"(", "name": "a\/b", "projects": [")" + idP + R"("]},
        {"id": "7f9619ff-8b86-d011-b42d-00cf4fc964ff", "name": "c/d", "projects": [], "more": null}]})");
    WorkspaceStore store = open();
    ASSERT_EQ(store.list().workspaces().size(), 2u);
    EXPECT_EQ(store.list().workspaces()[0].name, "a/b");
    EXPECT_EQ(store.list().workspaces()[0].projects, (std::vector<Uuid>{*Uuid::parse(idP)}));
    // The file gives this workspace's id in lower case and names it as current through idB, so the
    // title matches only if case is ignored when ids are compared.
    EXPECT_EQ(store.list().currentTitle(), "c/d");
    // Unknown keys and lower-case ids do not by themselves call for a rewrite.
    EXPECT_FALSE(store.needsWriting());

    // The rename finds no workspace, and change passes its false on, but the store is marked for
    // writing all the same.
    EXPECT_FALSE(store.change([](WorkspaceList& list) { return list.rename(Uuid::random(), "x"); }));
    EXPECT_TRUE(store.needsWriting());
    ASSERT_TRUE(store.writeIfNeeded());
    const std::string bytes = folder.contents(fileName);
    // The raw bytes are searched because parsing would turn \/ back into / and hide the
    // difference.
    EXPECT_NE(bytes.find(R"("name": "a\/b")"), std::string::npos);
    EXPECT_NE(bytes.find(R"("name": "c\/d")"), std::string::npos);
    EXPECT_EQ(bytes.find("\"c/d\""), std::string::npos);
    // The unknown keys extra and more are gone after writing.
    EXPECT_EQ(folder.json(fileName), nlohmann::json::parse(R"({"current": ")" + idB + R"(", "workspaces": [
        {"id": ")" + idA + R"(", "name": "a/b", "projects": [")" + idP + R"("]},
        {"id": ")" + idB + R"(", "name": "c/d", "projects": []}]})"));
    EXPECT_EQ(open().list(), store.list());
}

TEST_F(WorkspaceStoreTests, RestoresWithoutRepeatsAndTheFirstCurrentForAnUnknownOne) {
    folder.put(fileName, R"({"current": ")" + idP + R"(", "workspaces": [
        {"id": ")" + idA + R"(", "name": "one", "projects": [")" + idP + R"(", ")" + idP + R"("]},
        {"id": ")" + idA + R"(", "name": "two", "projects": []}]})");
    // idP names no workspace here, so the first one becomes current. The second entry repeats idA
    // and is dropped, and the doubled project is kept once.
    WorkspaceStore store = open();
    ASSERT_EQ(store.list().workspaces().size(), 1u);
    EXPECT_EQ(store.list().current(), Workspace(*Uuid::parse(idA), "one", {*Uuid::parse(idP)}));
    // Mending the list while reading does not mark it for writing.
    EXPECT_FALSE(store.needsWriting());
}

} // namespace
} // namespace lumvane
