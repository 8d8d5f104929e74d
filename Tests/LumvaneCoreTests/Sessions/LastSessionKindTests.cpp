/*
 * Drives a session-kind store over one JSON file in a scratch folder: what it answers with no
 * file, with a usable one and with bytes it cannot read, and what it writes back. Each open()
 * builds a new store on the same path, so a later one sees only what writeIfNeeded put on disk.
 */
#include "LumvaneCore/Sessions/LastSessionKind.h"

#include <gtest/gtest.h>

#include "Support/StoreFolder.h"

namespace lumvane {
namespace {

constexpr const char* fileName = "session-kind.json";

class LastSessionKindTests : public ::testing::Test {
protected:
    testing::StoreFolder folder;
    LastSessionKind open() const { return LastSessionKind(folder.file(fileName).string()); }
};

TEST_F(LastSessionKindTests, WithoutAFileTheKindIsClaudeAndNothingIsWritten) {
    LastSessionKind store = open();
    EXPECT_EQ(store.kind(), SessionKind::claude);
    EXPECT_FALSE(store.remembered());
    // Choosing the kind that already holds by default returns false, and the empty folder below
    // shows that no file was made for it.
    EXPECT_FALSE(store.choose(SessionKind::claude));
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(LastSessionKindTests, ReadsOnlyTheFiveRawValues) {
    folder.put(fileName, R"({"kind": "codex", "other": 1})");
    EXPECT_EQ(open().kind(), SessionKind::codex);
    EXPECT_TRUE(open().remembered());
    // Kinds match by exact case and type, so "Codex", 2 and null fail, as does a bare array; each
    // falls back to claude without counting as remembered.
    for (const std::string& bytes : std::vector<std::string>{"", "garbage", "{}", R"({"kind": "Codex"})", R"({"kind": 2})", R"({"kind": null})",
                                    R"(["codex"])"}) {
        folder.expectSetAside(
            fileName, "session-kind-broken.json", bytes,
            [](const std::string& path) {
                LastSessionKind store(path);
                EXPECT_EQ(store.kind(), SessionKind::claude);
                EXPECT_FALSE(store.remembered());
                return store;
            },
            nlohmann::json{{"kind", "claude"}});
    }
}

TEST_F(LastSessionKindTests, RemembersAChosenKindButNotABesideKindThatWasNotChosen) {
    LastSessionKind store = open();
    // With false the kind was not chosen, so going through each kind must leave the store
    // unmarked.
    for (const auto kind : allSessionKinds) EXPECT_FALSE(store.beside(kind, false));
    EXPECT_FALSE(store.needsWriting());
    EXPECT_TRUE(store.beside(SessionKind::vorel, true));
    EXPECT_TRUE(store.choose(SessionKind::fx));
    // Two changes come before this single write, so the file holds only the later one, fx.
    ASSERT_TRUE(store.writeIfNeeded());
    EXPECT_FALSE(store.needsWriting());
    EXPECT_EQ(folder.json(fileName), (nlohmann::json{{"kind", "fx"}}));
    EXPECT_EQ(open().kind(), SessionKind::fx);
}

} // namespace
} // namespace lumvane
