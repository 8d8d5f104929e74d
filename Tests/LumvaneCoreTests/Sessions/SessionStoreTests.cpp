/*
 * Checks how sessions, the current one and the joined rows are kept in a JSON file. A store reads
 * its file when opened, record takes in new values and tells whether any stored fact changed, and
 * writeIfNeeded saves only when something is pending. The tests hold the store to three levels of
 * damage: a broken required part sets the whole file aside, a bad row is dropped alone and the
 * file rewritten, and a harmless extra is ignored without a write. Reopening the same file is how
 * most results are confirmed.
 */
#include "LumvaneCore/Sessions/SessionStore.h"

#include <functional>

#include <gtest/gtest.h>

#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/WorkspaceStore.h"
#include "Support/StoreFolder.h"

namespace lumvane {
namespace {

constexpr const char* fileName = "sessions.json";
const std::string& idA = testing::storedIdA;
const std::string& idB = testing::storedIdB;
const std::string& idC = testing::storedIdC;

// The extra text goes in just before the closing brace, so it can add a key or repeat one already
// there. A repeated key is meant to override the earlier one, as the bad "kind" case below relies
// on.
std::string entry(const std::string& id, const std::string& more = "") {
    return R"({"id": ")" + id + R"(", "kind": "terminal", "directory": "/work/app", "title": "T")" + more + "}";
}

// Here the extra text lands after the sessions array, at the top level, and must bring its own
// leading comma.
std::string document(const std::vector<std::string>& entries, const std::string& more = "") {
    std::string joined;
    for (const auto& e : entries) joined += (joined.empty() ? "" : ", ") + e;
    return R"({"sessions": [)" + joined + "]" + more + "}";
}

// Makes one row of two panes split in half, with the focus on the second. The tree gets a fresh
// random id on each call, so two rows with the same panes still differ in that id.
JoinedRows rowOf(const Uuid& first, const Uuid& second) {
    return JoinedRows({PaneTree(Uuid::random(),
                                PaneTree::Node::branch(PaneTree::Direction::right, 0.5, PaneTree::Node::pane(first),
                                                       PaneTree::Node::pane(second)),
                                second)});
}

class SessionStoreTests : public ::testing::Test {
protected:
    testing::StoreFolder folder;
    // Each call builds a new store from the file as it is now, which is how the tests see what was
    // really saved.
    SessionStore open() const { return SessionStore(folder.file(fileName).string()); }
    std::vector<std::string> ids(const SessionStore& store) const {
        std::vector<std::string> found;
        for (const auto& session : store.sessions()) found.push_back(session.id.uuidString());
        return found;
    }
};

TEST_F(SessionStoreTests, AMissingFileIsNoSessionsAndWritesNothing) {
    SessionStore store = open();
    EXPECT_TRUE(store.sessions().empty());
    EXPECT_EQ(store.current(), std::nullopt);
    EXPECT_TRUE(store.joined().trees.empty());
    // Recording emptiness over emptiness is no change, so nothing becomes pending and no file is
    // created.
    EXPECT_FALSE(store.record({}, std::nullopt, JoinedRows()));
    EXPECT_FALSE(store.writeIfNeeded());
    EXPECT_TRUE(folder.names().empty());
}

TEST_F(SessionStoreTests, OneBadEntryOrKeySetsTheWholeFileAside) {
    // The cases cover an empty file, text that is not JSON, wrong outer shapes, a kind in the
    // wrong case, a missing title, a malformed id, wrongly typed fields and an entry that is no
    // object. Several have a good entry beside the bad one, which must not be kept on its own.
    for (const std::string& bytes :
         std::vector<std::string>{std::string(), std::string("garbage"), std::string("[]"), std::string("{}"),
          std::string(R"({"sessions": {}})"), document({entry(idA), entry(idB, R"(, "kind": "Claude")")}),
          document({R"({"id": ")" + idA + R"(", "kind": "claude", "directory": "/a"})"}),
          document({entry("not-a-uuid")}), document({entry(idA, R"(, "stopped": 1)")}),
          document({entry(idA, R"(, "givenName": 3)")}), document({entry(idA, R"(, "title": null)")}),
          document({entry(idA)}, R"(, "current": 5)"), document({entry(idA)}, R"(, "current": "x")"),
          document({entry(idA), "7"})}) {
        // The last argument is the document of a store without sessions, since nothing from the
        // refused bytes may be carried over.
        folder.expectSetAside(
            fileName, "sessions-broken.json", bytes,
            [](const std::string& path) {
                SessionStore store(path);
                EXPECT_TRUE(store.sessions().empty());
                return store;
            },
            nlohmann::json{{"sessions", nlohmann::json::array()}});
    }
}

TEST_F(SessionStoreTests, ReadsLenientlyWhatCanBeDroppedAlone) {
    // The first entry has the same id as the second, and the earlier one wins. Fields that do not
    // fit a kind are dropped: the vorel id and program title of the claude session, and the shell
    // folder of the codex one. A null given name, an unknown key and a current id that matches no
    // session are accepted too.
    folder.put(fileName, document({
        R"({"id": "6f9619ff-8b86-d011-b42d-00cf4fc964ff", "kind": "claude", "directory": "\/work\/app",
            "title": "Chat", "stopped": false, "programTitle": "guest", "vorelSession": "v1", "givenName": null,
            "unknown": [1, 2]})",
        entry(idA, R"(, "title": "second with the same id")"),
        R"({"id": ")" + idB + R"(", "kind": "codex", "directory": "/b", "title": "C", "shellDirectory": "/tmp",
            "programTitle": "  codex   run ", "stopped": true, "givenName": "  "})"},
        R"(, "current": ")" + idC + R"(")"));
    SessionStore store = open();
    ASSERT_EQ(ids(store), (std::vector<std::string>{idA, idB}));
    const Session& first = store.sessions()[0];
    EXPECT_EQ(first.kind, SessionKind::claude);
    EXPECT_EQ(first.directory, "/work/app");
    EXPECT_EQ(first.title, "Chat");
    EXPECT_FALSE(first.isStopped);
    EXPECT_EQ(first.programTitle, std::nullopt);
    EXPECT_EQ(first.vorelSession, std::nullopt);
    const Session& second = store.sessions()[1];
    EXPECT_TRUE(second.isStopped);
    EXPECT_EQ(second.shellDirectory, std::nullopt);
    // Outer spaces are trimmed and inner runs collapse to one, so "  codex   run " is read as
    // "codex run".
    EXPECT_EQ(second.programTitle, "codex run");
    // A name made only of spaces counts as no name.
    EXPECT_EQ(second.givenName, std::nullopt);
    EXPECT_EQ(store.current(), std::nullopt);
    // These small losses do not make the file pending; it stays as it is until a stored fact
    // changes.
    EXPECT_FALSE(store.needsWriting());
}

TEST_F(SessionStoreTests, WritesEveryStoredFieldWithPlainSlashesAndReadsItBack) {
    const Session terminal(Uuid::random(), SessionKind::terminal, "/work/app", "Shell", true, std::nullopt,
                           "vim notes", "/work/app/src", "Mine");
    const Session vorel(Uuid::random(), SessionKind::vorel, "/work/other", "Agent", false, "abc-123");
    const Session claude(Uuid::random(), SessionKind::claude, "/work/app");
    SessionStore store = open();
    EXPECT_TRUE(store.record({terminal, vorel, claude}, vorel.id, rowOf(terminal.id, claude.id)));
    ASSERT_TRUE(store.writeIfNeeded());

    const std::string bytes = folder.contents(fileName);
    // The raw bytes are searched because a parsed value would look the same with escaped slashes.
    EXPECT_NE(bytes.find(R"("shellDirectory": "/work/app/src")"), std::string::npos);
    EXPECT_EQ(bytes.find("\\/"), std::string::npos);
    const auto written = folder.json(fileName);
    EXPECT_EQ(written["current"], vorel.id.uuidString());
    // The whole object is compared, so an unexpected extra key would fail as well. Key order does
    // not matter to the comparison.
    EXPECT_EQ(written["sessions"][0],
              nlohmann::json::parse(R"({"directory": "/work/app", "givenName": "Mine", "id": ")" +
                                    terminal.id.uuidString() + R"(", "kind": "terminal", "programTitle": "vim notes",
                                    "shellDirectory": "/work/app/src", "stopped": true, "title": "Shell"})"));
    EXPECT_EQ(written["sessions"][1]["vorelSession"], "abc-123");
    // A session with nothing special keeps four keys only; neither "stopped": false nor an empty
    // name is written. The title is the kind's initial one.
    EXPECT_EQ(written["sessions"][2], nlohmann::json::parse(R"({"directory": "/work/app", "id": ")" +
                                                            claude.id.uuidString() +
                                                            R"(", "kind": "claude", "title": "New session"})"));
    EXPECT_EQ(written["joined"].size(), 1u);

    SessionStore again = open();
    EXPECT_FALSE(again.needsWriting());
    EXPECT_EQ(again.current(), vorel.id);
    EXPECT_EQ(again.joined().trees.size(), 1u);
    // Recording the same values after a reread is no change, even though this row was built with a
    // new tree id.
    EXPECT_FALSE(again.record({terminal, vorel, claude}, vorel.id, rowOf(terminal.id, claude.id)));
}

TEST_F(SessionStoreTests, OnlyTheStoredFactsOfARecordCount) {
    const Session plain(Uuid::random(), SessionKind::terminal, "/work/app", "Shell");
    const Session other(Uuid::random(), SessionKind::codex, "/work/app");
    // Each case makes one edit to a saved state, and counts tells whether that edit must lead to a
    // write. Live details such as waiting, a guest title, the foreground program or a tree's id
    // are not stored; names, titles, order, the current session and focus are.
    struct Case { std::string change; std::function<void(std::vector<Session>&, std::optional<Uuid>&, JoinedRows&)> edit;
                  bool counts; };
    const Case cases[] = {
        {"waiting", [](auto& s, auto&, auto&) { (void)s[0].waiting(true); }, false},
        {"guest title", [](auto& s, auto&, auto&) { s[1].guestTitle = "htop"; }, false},
        {"foreground", [](auto& s, auto&, auto&) { s[0].foregroundProgram = "vim"; }, false},
        {"joined tree id", [&](auto&, auto&, auto& j) { j = rowOf(plain.id, other.id); }, false},
        {"rename", [](auto& s, auto&, auto&) { (void)s[0].rename("Named"); }, true},
        {"stop", [](auto& s, auto&, auto&) { s[1].stopped(true); }, true},
        {"title", [](auto& s, auto&, auto&) { s[1].title = "Codex 2"; }, true},
        {"shell folder", [](auto& s, auto&, auto&) { s[0].shellDirectory = "/tmp"; }, true},
        {"new session", [](auto& s, auto&, auto&) { s.emplace_back(Uuid::random(), SessionKind::fx, "/x"); }, true},
        {"order", [](auto& s, auto&, auto&) { std::swap(s[0], s[1]); }, true},
        {"current", [&](auto&, auto& c, auto&) { c = other.id; }, true},
        {"no current", [&](auto&, auto& c, auto&) { c.reset(); }, true},
        {"focus", [&](auto&, auto&, auto& j) { j.trees[0].focus = plain.id; }, true},
        {"no rows", [](auto&, auto&, auto& j) { j = JoinedRows(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A file for each case keeps one case's saved state from being the starting point of the
        // next.
        SessionStore store(folder.file(c.change + ".json").string());
        std::vector<Session> sessions{plain, other};
        std::optional<Uuid> current = plain.id;
        JoinedRows joined = rowOf(plain.id, other.id);
        ASSERT_TRUE(store.record(sessions, current, joined));
        // Saving first clears the pending mark, so whatever is seen after the edit comes from the
        // edit alone.
        ASSERT_TRUE(store.writeIfNeeded());
        c.edit(sessions, current, joined);
        EXPECT_EQ(store.record(sessions, current, joined), c.counts);
        // The return value and the pending mark must agree: an edit that does not count must not
        // cause a write later either.
        EXPECT_EQ(store.needsWriting(), c.counts);
    }
}

TEST_F(SessionStoreTests, KeysAreWrittenOnlyWhenThereIsSomethingToKeep) {
    SessionStore store = open();
    EXPECT_TRUE(store.record({Session(Uuid::random(), SessionKind::terminal, "/a")}, std::nullopt, JoinedRows()));
    ASSERT_TRUE(store.writeIfNeeded());
    const auto written = folder.json(fileName);
    EXPECT_FALSE(written.contains("current"));
    EXPECT_FALSE(written.contains("joined"));
    EXPECT_FALSE(written["sessions"][0].contains("stopped"));
    EXPECT_FALSE(written["sessions"][0].contains("givenName"));
    // Going from one session to none is a change and has to reach the disk.
    EXPECT_TRUE(store.record({}, std::nullopt, JoinedRows()));
    ASSERT_TRUE(store.writeIfNeeded());
    // The empty array stays even without sessions, because a file lacking the "sessions" key would
    // be set aside at the next start.
    EXPECT_EQ(folder.json(fileName), (nlohmann::json{{"sessions", nlohmann::json::array()}}));
}

TEST_F(SessionStoreTests, ABadJoinedRowIsDroppedAloneAndTheFileRewritten) {
    // The panes form a flat list in which a split comes before its two sides: {"right": 0.4}, then
    // the left session, then the right one.
    const std::string good = R"({"focus": ")" + idB + R"(", "panes": [{"right": 0.4}, {"session": ")" + idA +
                             R"("}, {"session": ")" + idB + R"("}]})";
    // This row has a single pane and no split, which is not a joined row.
    const std::string bad = R"({"focus": ")" + idA + R"(", "panes": [{"session": ")" + idA + R"("}]})";
    folder.put(fileName, document({entry(idA), entry(idB)}, R"(, "joined": [)" + good + ", " + bad + "]"));
    SessionStore store = open();
    EXPECT_EQ(ids(store), (std::vector<std::string>{idA, idB}));
    ASSERT_EQ(store.joined().trees.size(), 1u);
    EXPECT_EQ(store.joined().trees[0].panes(), (std::vector<Uuid>{*Uuid::parse(idA), *Uuid::parse(idB)}));
    // Unlike the small losses above, a dropped row marks the file as pending, so the next write
    // removes it from disk.
    EXPECT_TRUE(store.needsWriting());
    ASSERT_TRUE(store.writeIfNeeded());
    EXPECT_EQ(folder.json(fileName)["joined"].size(), 1u);

    // A "joined" value of the wrong type costs the rows but not the sessions, whereas a wrongly
    // typed "current" sets the whole file aside.
    folder.put(fileName, document({entry(idA)}, R"(, "joined": 7)"));
    SessionStore unusable = open();
    EXPECT_EQ(unusable.sessions().size(), 1u);
    EXPECT_TRUE(unusable.needsWriting());
}

TEST_F(SessionStoreTests, RestoringTheRowsRepairsThemAgainstTheirProjects) {
    const Project app(Uuid::random(), "/work/app", "app", Project::defaultIcon, Project::defaultColour);
    const Session one(Uuid::random(), SessionKind::terminal, "/work/app");
    const Session two(Uuid::random(), SessionKind::terminal, "/work/app");
    const Session loose(Uuid::random(), SessionKind::terminal, "/elsewhere");
    SessionStore store = open();
    // The third session belongs to no project and is in no row, so it must not affect the repair.
    ASSERT_TRUE(store.record({one, two, loose}, std::nullopt, rowOf(one.id, two.id)));
    ASSERT_TRUE(store.writeIfNeeded());

    // Both panes are in the same project, so there is nothing to repair: the result is empty and
    // the saved file stays current.
    EXPECT_TRUE(store.restoreJoined({ProjectSessions(app, {one, two})}).empty());
    EXPECT_FALSE(store.needsWriting());
    EXPECT_EQ(store.joined().trees.size(), 1u);
    // With the second session missing from the project, the row would be left with one pane. It is
    // removed whole, the result is no longer empty and the change waits to be written.
    EXPECT_FALSE(store.restoreJoined({ProjectSessions(app, {one})}).empty());
    EXPECT_TRUE(store.joined().trees.empty());
    EXPECT_TRUE(store.needsWriting());
}

TEST_F(SessionStoreTests, TextThatIsNotUtf8NeverCostsTheOtherSessions) {
    // The byte 0xff never occurs in UTF-8. Here it sits in the shell folder, which a session can
    // do without, so only that field is lost.
    const Session kept(Uuid::random(), SessionKind::terminal, "/work/app", "Shell", false, std::nullopt, std::nullopt,
                       "/work/\xff");
    // Here the bad byte is in the required directory, so the session itself cannot be stored. It
    // is recorded first, to show that it does not stop the one after it.
    const Session lost(Uuid::random(), SessionKind::terminal, "/work/\xfe");
    SessionStore store = open();
    ASSERT_TRUE(store.record({lost, kept}, kept.id, JoinedRows()));
    ASSERT_TRUE(store.writeIfNeeded());
    const auto written = folder.json(fileName);
    ASSERT_EQ(written["sessions"].size(), 1u);
    EXPECT_EQ(written["sessions"][0]["id"], kept.id.uuidString());
    EXPECT_FALSE(written["sessions"][0].contains("shellDirectory"));
    // What was written must open again as a usable file, not as one to be set aside.
    EXPECT_EQ(open().sessions().size(), 1u);
}

// projects.json unreadable beside a good sessions.json: every stored folder is covered afresh, so
// the next writes keep all sessions and the broken file keeps its bytes.
TEST_F(SessionStoreTests, AProjectsFileSetAsideCostsNoSession) {
    folder.put("projects.json", "{ not json");
    folder.put(fileName, document({
        R"({"id": ")" + idA + R"(", "kind": "terminal", "directory": "/work/app", "title": "T", "givenName": "One"})",
        R"({"id": ")" + idB + R"(", "kind": "vorel", "directory": "/work/app/src", "title": "V",
            "vorelSession": "vorel-7"})",
        R"({"id": ")" + idC + R"(", "kind": "claude", "directory": "/work/other", "title": "C", "givenName": "Three"})"},
        R"(, "current": ")" + idB + R"(")"));

    // Both stores read their files on opening, before anything is written, so the session folders
    // are available while the projects start out empty.
    ProjectStore projects(folder.file("projects.json").string());
    SessionStore sessions = open();
    ASSERT_TRUE(projects.wasSetAside());
    ASSERT_EQ(sessions.sessions().size(), 3u);
    WorkspaceStore workspaces(folder.file("workspaces.json").string(), {});
    for (const Session& session : sessions.sessions()) {
        // Folders are taken in stored order, so /work/app is handled before /work/app/src, which
        // lies inside it. The project's id then goes into the workspace list, which the grouping
        // below reads.
        const Project project = projects.projectCovering(session.directory);
        (void)workspaces.change([&](WorkspaceList& list) { return list.addProject(project.id); });
    }
    const auto grouped = projects.grouped(sessions.sessions(), workspaces.list().current());
    std::vector<Session> shown;
    for (const auto& group : grouped) shown.insert(shown.end(), group.sessions.begin(), group.sessions.end());
    // Each session must turn up in a group of the current workspace; one that was saved but not
    // shown would be lost to the user.
    EXPECT_EQ(shown.size(), 3u);
    (void)sessions.record(sessions.sessions(), sessions.current(), sessions.joined());
    // The rebuilt projects are pending and must be saved. The session write just after it has its
    // result ignored, since the test cares about the content found afterwards.
    EXPECT_TRUE(projects.writeIfNeeded());
    (void)sessions.writeIfNeeded();
    EXPECT_TRUE(workspaces.writeIfNeeded());

    // Writing the new projects file must leave the set-aside copy untouched, byte for byte.
    EXPECT_EQ(folder.contents("projects-broken.json"), "{ not json");
    EXPECT_EQ(folder.json("projects.json").size(), 2u);
    // Opened afresh after all the writes, the file must still hold the three sessions in order,
    // with their given names, the vorel id and the current session.
    const SessionStore reread = open();
    EXPECT_EQ(ids(reread), (std::vector<std::string>{idA, idB, idC}));
    EXPECT_EQ(reread.sessions()[0].givenName, "One");
    EXPECT_EQ(reread.sessions()[1].vorelSession, "vorel-7");
    EXPECT_EQ(reread.sessions()[2].givenName, "Three");
    EXPECT_EQ(reread.current(), *Uuid::parse(idB));
}

} // namespace
} // namespace lumvane
