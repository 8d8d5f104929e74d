/*
 * Checks the census that decides which sessions still run, by matching the root process recorded
 * for a session against a reading of the process table. Activity records and the process group in
 * front of a pseudo-terminal then refine that into states, quit counts, counts per project or
 * workspace, and the rows of the quit question. Most tests use a made-up table whose reads are
 * counted, since answering many rows from one read is part of what is checked. The last census
 * test runs against a real child process instead.
 */
#include "LumvaneCore/Sessions/SessionCensus.h"

#include <gtest/gtest.h>

#include "Support/ProcessRows.h"

#include <unistd.h>

#include "Support/ChildProcess.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using State = ProgramStatus::State;
using Table = ProcessTable::Table;

using testing::processRow;

// A root is known by its pid and its start time together. The default of 1000 agrees with most
// rows in the tables below, so a row with the same pid and another start time stands for a pid
// that was taken again.
SessionRoot rootAt(pid_t pid, std::uint64_t startedAt = 1000) { return {processRow(pid, startedAt), true}; }

ProgramStatus::Report report(State state, std::optional<ProgramStatus::Blocker> kind = std::nullopt) {
    return {.state = state, .id = {}, .kind = kind, .title = "T", .app = "claude"};
}

// The process table of the tests, and how often the census read it.
struct Reader {
    // An empty optional is a table that couldn't be read, which differs from a table without rows.
    std::optional<Table> table;
    int reads = 0;
    // The closure points back at this reader, so the reader must outlive the census and stay where
    // it is. In return a test can swap the table or reset the count after the census is built.
    ProcessTable::Reading reading() {
        return [this] {
            ++reads;
            return table;
        };
    }
};

// pid 300 is the background job of the session that defunct shell 200 led; every other process
// leads its own session.
std::optional<pid_t> sessionOf(pid_t pid) { return pid == 300 ? 200 : pid; }

// Whatever descriptor: the group in front is 901, a program started from the shell of pid 900.
std::optional<pid_t> front(int) { return 901; }

// A new random id on each call keeps the rows apart, because the census merges rows of the same
// session. Without a pty there is no descriptor for which to look up the group in front.
SessionCensus::Row row(SessionKind kind, std::optional<SessionRoot> root, std::optional<int> pty = std::nullopt,
                       bool stopped = false) {
    return {Session(Uuid::random(), kind, "/src", std::nullopt, stopped), root, pty};
}

TEST(SessionCensusTests, CountsRunningRootsAndStatesFromOneRead) {
    Reader reader{Table{processRow(1, 1), processRow(100, 1000), processRow(200, 1000, true), processRow(300, 2000),
                        processRow(400, 1000, true), processRow(500, 9999), processRow(900, 1000), processRow(901, 3000)}};
    struct Case {
        const char* name;
        SessionCensus::Row row;
        bool running;
        SessionState state;
    };
    // Running and state are separate answers: the defunct root 400 has no job left and doesn't
    // run, yet it reads idle and not ended, as the table still lists it. Pid 500 is listed too,
    // but started at 9999 and not 1000, so its session has ended.
    const Case cases[] = {
        {"live root", row(SessionKind::claude, rootAt(100)), true, SessionState::idle},
        {"defunct root, its job lives on", row(SessionKind::terminal, rootAt(200)), true, SessionState::idle},
        {"defunct root alone", row(SessionKind::terminal, rootAt(400)), false, SessionState::idle},
        {"root gone, its pid taken again", row(SessionKind::codex, rootAt(500)), false, SessionState::ended},
        {"root gone from the table", row(SessionKind::codex, rootAt(600)), false, SessionState::ended},
        {"nothing started", row(SessionKind::terminal, std::nullopt), false, SessionState::ended},
        {"a program in front of the shell", row(SessionKind::terminal, rootAt(900), 5), true, SessionState::working},
        {"stopped", row(SessionKind::terminal, rootAt(100), std::nullopt, true), true, SessionState::stopped},
    };
    std::vector<SessionCensus::Row> rows;
    for (const auto& c : cases)
        rows.push_back(c.row);
    const SessionCensus census(rows, reader.reading(), sessionOf);
    const SessionActivity activity;

    const auto states = census.states(activity, front);
    // One read covers all eight rows, and building the census added none.
    EXPECT_EQ(reader.reads, 1);
    EXPECT_EQ(states.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(states.at(c.row.session.id), c.state);
        // A census of one row names the case that is wrong, which the total further down can't do.
        // It reads the table again, which is why the count is reset after the loop.
        EXPECT_EQ(SessionCensus({c.row}, reader.reading(), sessionOf).quitLoss(activity, front).running,
                  c.running ? 1u : 0u);
    }
    reader.reads = 0;
    // The four that run are the live root 100, the defunct 200 through its job 300, the shell 900
    // and the stopped session, which shares root 100. The one working is shell 900 with 901 in
    // front.
    EXPECT_EQ(census.quitLoss(activity, front), (SessionCensus::QuitLoss{4, 1, 0}));
    EXPECT_EQ(reader.reads, 1);
}

// Without a table no root can be shown to have gone, so the two sessions with a root count as
// running and the one without is ended. The row with a pty reads idle although front() names
// another process.
TEST(SessionCensusTests, AnUnreadableTableLeavesEveryRootRunning) {
    Reader reader{std::nullopt};
    const SessionCensus census({row(SessionKind::claude, rootAt(100)), row(SessionKind::terminal, rootAt(200), 5),
                                row(SessionKind::terminal, std::nullopt)},
                               reader.reading(), sessionOf);
    const SessionActivity activity;
    EXPECT_EQ(census.quitLoss(activity, front), (SessionCensus::QuitLoss{2, 0, 0}));
    const auto states = census.states(activity, front);
    EXPECT_EQ(states.at(census.rows[0].session.id), SessionState::idle);
    EXPECT_EQ(states.at(census.rows[1].session.id), SessionState::idle);
    EXPECT_EQ(states.at(census.rows[2].session.id), SessionState::ended);
    // The two calls read once each; a failed read isn't remembered.
    EXPECT_EQ(reader.reads, 2);
}

TEST(SessionCensusTests, WaitingOnABlockedProgramCountsApart) {
    Reader reader{Table{processRow(100, 1000), processRow(101, 1000), processRow(102, 1000), processRow(103, 1000)}};
    const SessionCensus census({row(SessionKind::claude, rootAt(100)), row(SessionKind::claude, rootAt(101)),
                                row(SessionKind::claude, rootAt(102)),
                                row(SessionKind::claude, rootAt(103), std::nullopt, true)},
                               reader.reading(), sessionOf);
    SessionActivity activity;
    // The answer of heard() is asserted because a report that changed nothing would leave the
    // counts below checking the wrong records.
    ASSERT_TRUE(activity.heard(report(State::blocked, ProgramStatus::Blocker::question), census.rows[0].session));
    ASSERT_TRUE(activity.heard(report(State::blocked), census.rows[1].session));
    ASSERT_TRUE(activity.heard(report(State::done), census.rows[2].session));
    // A session stopped after its records began waiting still reads waiting.
    Session waitingThenStopped = census.rows[3].session;
    // The copy keeps the session's id, so the reports heard through it land in the records of row
    // 3, whose own stopped flag stays set.
    waitingThenStopped.stopped(false);
    ASSERT_TRUE(activity.heard(report(State::working), waitingThenStopped));
    ASSERT_TRUE(activity.heard(report(State::error), waitingThenStopped));

    // All four run, but two count as waiting: the blocked ones. A finished or failed program isn't
    // blocked, so it stays out of this number even where states() calls its session waiting, as
    // for row 3.
    EXPECT_EQ(census.quitLoss(activity, front), (SessionCensus::QuitLoss{4, 0, 2}));
    const auto states = census.states(activity, front);
    EXPECT_EQ(states.at(census.rows[3].session.id), SessionState::waiting);
}

// With nothing to look up, all three calls give empty answers and leave the table unread.
TEST(SessionCensusTests, NoRowsAnswerAtOnceWithoutReading) {
    Reader reader{Table{processRow(100, 1000)}};
    const SessionCensus census({}, reader.reading(), sessionOf);
    SessionActivity activity;
    EXPECT_EQ(census.quitLoss(activity, front), SessionCensus::QuitLoss::none());
    EXPECT_TRUE(census.states(activity, front).empty());
    const auto settled = census.statesSettling(activity, true, front);
    EXPECT_TRUE(settled.states.empty());
    EXPECT_TRUE(settled.moved.empty());
    EXPECT_EQ(reader.reads, 0);
}

TEST(SessionCensusTests, ASessionGivenTwiceCountsOnceAsItsFirstRow) {
    Reader reader{Table{processRow(100, 1000)}};
    const auto first = row(SessionKind::claude, rootAt(100));
    auto again = first;
    // The repeat has the same id but no root. Had it replaced the first row, the running count
    // would be 0 and the state ended.
    again.root = std::nullopt;
    const SessionCensus census({first, again}, reader.reading(), sessionOf);
    EXPECT_EQ(census.rows.size(), 1u);
    EXPECT_EQ(census.quitLoss(SessionActivity(), front).running, 1u);
    EXPECT_EQ(census.states(SessionActivity(), front).at(first.session.id), SessionState::idle);
}

TEST(SessionCensusTests, SettlesTheRecordsOnTheBeat) {
    Reader reader{Table{processRow(100, 1000), processRow(900, 1000)}};
    // 100 runs, 600 has gone, 900 is a shell back in front of its pseudo-terminal.
    const SessionCensus census({row(SessionKind::claude, rootAt(100)), row(SessionKind::claude, rootAt(600)),
                                row(SessionKind::terminal, rootAt(900), 5)},
                               reader.reading(), sessionOf);
    // Answers the root's own pid, unlike front() with its 901, so the third session has no other
    // program before its shell.
    const auto shellInFront = [](int) { return std::optional<pid_t>(900); };
    // The lambda returns nothing, as ASSERT_TRUE requires; a failed one leaves the lambda and not
    // the whole test.
    const auto fill = [&](SessionActivity& activity) {
        for (const auto& each : census.rows)
            ASSERT_TRUE(activity.heard(report(State::working), each.session));
    };

    SessionActivity activity;
    fill(activity);
    // Off the beat, the session whose process has gone is settled at once, while the shell back at
    // its prompt still reads working. That second step waits for a beat.
    const auto offBeat = census.statesSettling(activity, false, shellInFront);
    EXPECT_EQ(offBeat.moved, std::unordered_set<Uuid>{census.rows[1].session.id});
    EXPECT_EQ(offBeat.states.at(census.rows[1].session.id), SessionState::ended);
    EXPECT_EQ(offBeat.states.at(census.rows[2].session.id), SessionState::working);
    EXPECT_EQ(reader.reads, 1);

    // Runs on the records the first call has already changed, so the order matters: the ended
    // session isn't reported as moved again, and the shell now turns idle. The live claude session
    // keeps working, since nothing shows that its program has stopped.
    const auto onBeat = census.statesSettling(activity, true, shellInFront);
    EXPECT_EQ(onBeat.moved, std::unordered_set<Uuid>{census.rows[2].session.id});
    EXPECT_EQ(onBeat.states.at(census.rows[0].session.id), SessionState::working);
    EXPECT_EQ(onBeat.states.at(census.rows[2].session.id), SessionState::idle);
    EXPECT_EQ(reader.reads, 2);

    // Without a table nothing is settled.
    SessionActivity unsettled;
    fill(unsettled);
    // The whole records are compared with this copy, because an empty moved set alone wouldn't
    // show that they were left untouched.
    const SessionActivity before = unsettled;
    // The census was built earlier, yet sees this change, since its reading goes through the
    // reader.
    reader.table = std::nullopt;
    EXPECT_TRUE(census.statesSettling(unsettled, true, shellInFront).moved.empty());
    EXPECT_EQ(unsettled, before);
}

TEST(SessionCensusTests, CountsTheRootsTheEngineKnowsWithoutReadingTheTable) {
    // 100 lives and 200 is a zombie alone; the engine's knowledge of a row is taken over the table's.
    Reader reader{Table{processRow(100, 1000), processRow(200, 1000, true)}};
    // Makes a row with a live-looking root and then sets what the engine knows of its child, so
    // that the two sources can disagree.
    const auto known = [](pid_t pid, SessionCensus::Child child) {
        auto made = row(SessionKind::terminal, rootAt(pid));
        made.child = child;
        return made;
    };
    using Child = SessionCensus::Child;
    struct Case {
        const char* name;
        SessionCensus::Row row;
        std::size_t running;
        int reads;
    };
    // A child known to be running or reaped is decided without the table, as is a row with no
    // root. The unknown ones cost a read, and there the zombie alone doesn't count.
    const Case cases[] = {
        {"running child", known(100, Child::running), 1, 0},
        {"running child not yet reaped", known(200, Child::running), 1, 0},
        {"reaped child, though the table still lists it", known(100, Child::reaped), 0, 0},
        {"nothing started", row(SessionKind::terminal, std::nullopt), 0, 0},
        {"unknown, live", known(100, Child::unknown), 1, 1},
        {"unknown, a zombie alone", known(200, Child::unknown), 0, 1},
    };
    testing::TemporaryFolder folder;
    ProjectStore projects{(folder.path() / "projects.json").string()};
    // Its folder is the /src that row() gives its sessions, which is what places them all in this
    // project.
    const Project project = *projects.add("/src", Project::Icon::folder, Project::Colour::graphite);
    std::vector<SessionCensus::Row> rows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reader.reads = 0;
        EXPECT_EQ(SessionCensus({c.row}, reader.reading(), sessionOf).runningSessions(project.id, projects), c.running);
        EXPECT_EQ(reader.reads, c.reads);
        rows.push_back(c.row);
    }
    reader.reads = 0;
    // The three are the two children known to run and the live unknown one.
    EXPECT_EQ(SessionCensus(rows, reader.reading(), sessionOf).runningSessions(project.id, projects), 3u);
    EXPECT_EQ(reader.reads, 1) << "the unknown rows share one read";
}

// Projects a, b, c and d; the first workspace lists a then b, the second b then d; c is in none.
class SessionCensusProjectTests : public ::testing::Test {
protected:
    // Stands before the store because members are built in the order they are declared, and the
    // store's file path comes from this folder. It is also destroyed after the store.
    testing::TemporaryFolder folder;
    ProjectStore projects{(folder.path() / "projects.json").string()};
    Project a = *projects.add("/src/a", Project::Icon::folder, Project::Colour::graphite);
    Project b = *projects.add("/src/b", Project::Icon::folder, Project::Colour::graphite);
    Project c = *projects.add("/src/c", Project::Icon::folder, Project::Colour::graphite);
    Project d = *projects.add("/src/d", Project::Icon::folder, Project::Colour::graphite);
    WorkspaceList workspaces{Workspace(Uuid::random(), "One", {a.id, b.id})};
    // Empty but readable: running() appends to this table, which an empty optional wouldn't allow.
    Reader reader{Table{}};
    SessionActivity activity;
    // The function hands back the path it is given, so it looks nothing up on the disk of the
    // machine running the tests.
    const PromptTitle on{"kim", "desk", "/home/kim", [](std::string_view path) { return std::string(path); }};

    // Puts b in both workspaces, so that its sessions count towards either. A failed assertion
    // here keeps the test body from running.
    void SetUp() override {
        const Uuid second = workspaces.add("Two").id;
        ASSERT_TRUE(workspaces.addProject(b.id, second));
        ASSERT_TRUE(workspaces.addProject(d.id, second));
    }

    // A running claude session in the folder, its records reading as the report leaves them.
    SessionCensus::Row running(const std::string& directory, const std::string& title,
                               std::optional<ProgramStatus::Report> heard = std::nullopt) {
        // The table grows by one row per call, so the pids run 100, 101, 102 and so on without a
        // clash.
        const pid_t pid = 100 + static_cast<pid_t>(reader.table->size());
        reader.table->push_back(processRow(pid, 1000));
        SessionCensus::Row made{Session(Uuid::random(), SessionKind::claude, directory, title), rootAt(pid), std::nullopt};
        // Uses EXPECT_TRUE because ASSERT_TRUE can't stand in a function that returns a value.
        if (heard) {
            EXPECT_TRUE(activity.heard(*heard, made.session));
        }
        return made;
    }
    // Takes its own copy of the rows; a test that compares ids has to keep the originals, as they
    // are random.
    QuitQuestion question(std::vector<SessionCensus::Row> rows) {
        return SessionCensus(std::move(rows), reader.reading(), sessionOf)
            .quitQuestion(activity, projects, workspaces, "Quitting", front, on);
    }
};

TEST_F(SessionCensusProjectTests, CountsTheRunningSessionsOfProjectsAndWorkspaces) {
    // The table row added for it stays, but the root is pointed at pid 999, which isn't listed.
    // The session therefore belongs to project a without running.
    auto gone = running("/src/a/lib", "gone");
    gone.root = rootAt(999);
    const SessionCensus census({running("/src/a", "a"), running("/src/a/lib", "a lib"), gone, running("/src/b", "b"),
                                running("/src/d", "d"), running("/elsewhere", "outside")},
                               reader.reading(), sessionOf);
    // Sessions in a folder below the project count as well: /src/a once and /src/a/lib twice, one
    // of those being the session that has gone.
    EXPECT_EQ(census.rowsInProject(a.id, projects).size(), 3u);
    EXPECT_EQ(census.rowsInProject(c.id, projects).size(), 0u);
    EXPECT_EQ(reader.reads, 0) << "finding rows reads no table";

    EXPECT_EQ(census.runningSessions(a.id, projects), 2u);
    EXPECT_EQ(reader.reads, 1);
    EXPECT_EQ(census.runningSessions(c.id, projects), 0u);
    EXPECT_EQ(reader.reads, 1) << "a project without rows reads nothing";

    // The first workspace adds two from a and one from b, the second one each from b and d. The
    // session in /elsewhere is in neither sum.
    EXPECT_EQ(census.runningSessions(workspaces.workspaces()[0], projects), 3u);
    EXPECT_EQ(census.runningSessions(workspaces.workspaces()[1].id, workspaces, projects), 2u);
    // An unknown workspace id gives zero without a read, so the count below goes up by two and not
    // three.
    EXPECT_EQ(census.runningSessions(Uuid::random(), workspaces, projects), 0u);
    EXPECT_EQ(reader.reads, 3);
}

TEST_F(SessionCensusProjectTests, ListsWorkingAndBlockedSessionsFirstInTheWorkspacesProjectOrder) {
    const auto rows = std::vector{running("/src/b", "b idle"),
                                  running("/elsewhere", "outside blocked", report(State::blocked)),
                                  running("/src/a", "a working", report(State::working)),
                                  running("/src/b/x", "b question", report(State::blocked, ProgramStatus::Blocker::question))};
    const auto asked = question(rows);
    EXPECT_EQ(asked.count, 4u);
    EXPECT_EQ(reader.reads, 1);
    // Working and blocked sessions come before the idle one, even when they lie outside all
    // projects. Among them a comes before b as in the workspace, then the one without a project,
    // whose project name is empty. The idle b was given first and is listed last.
    const std::vector<QuitQuestion::Row> expected = {
        {rows[2].session.id, SessionState::working, "a working", "a"},
        {rows[3].session.id, SessionState::waiting, "b question", "b"},
        {rows[1].session.id, SessionState::waiting, "outside blocked", ""},
        {rows[0].session.id, SessionState::idle, "b idle", "b"},
    };
    EXPECT_EQ(asked.rows, expected);
}

TEST_F(SessionCensusProjectTests, ListsTheOtherSessionsByProjectWithUnlistedProjectsLast) {
    auto named = running("/src/a", "a idle");
    ASSERT_TRUE(named.session.rename("Named"));
    auto gone = running("/src/a", "gone");
    gone.root = rootAt(999);
    const auto rows = std::vector{running("/src/c", "c idle"), running("/src/d", "d done", report(State::done)),
                                  named, running("/src/b", "b idle"), gone};
    const auto asked = question(rows);
    EXPECT_EQ(asked.count, 4u);
    // The order follows the workspaces: a and b from the first, d from the second, then c, which
    // is in none, although it was given first. The finished session reads waiting but isn't lifted
    // to the top like a blocked one. The session that has gone is left out, and a renamed one
    // shows its new name.
    const std::vector<QuitQuestion::Row> expected = {
        {rows[2].session.id, SessionState::idle, "Named", "a"},
        {rows[3].session.id, SessionState::idle, "b idle", "b"},
        {rows[1].session.id, SessionState::waiting, "d done", "d"},
        {rows[0].session.id, SessionState::idle, "c idle", "c"},
    };
    EXPECT_EQ(asked.rows, expected);
    EXPECT_EQ(question({}).heading, "Nothing is running now.");
    EXPECT_EQ(reader.reads, 1) << "no rows read nothing";
}

TEST(SessionCensusTests, CountsARealChildSessionUntilItEnds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child leads its own session before it writes the byte, then sleeps until it is ended.
    testing::ChildProcess child([&] {
        ::setsid();
        (void)!::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    });
    char byte = 0;
    // Blocks until that byte arrives. Without the wait the census could look at the child before
    // setsid() has taken effect.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // Taken while the child lives, since the census needs its start time as well as its pid.
    const auto identity = ProcessTable::identity(child.pid());
    ASSERT_TRUE(identity);
    // No reading or session lookup is passed, so the defaults are put to work on real processes.
    const SessionCensus census({{Session(Uuid::random(), SessionKind::codex, "/src"), SessionRoot{*identity, true},
                                 std::nullopt}});
    EXPECT_EQ(census.quitLoss(SessionActivity()).running, 1u);
    EXPECT_EQ(census.states(SessionActivity()).at(census.rows[0].session.id), SessionState::idle);

    child.end();
    // The same census object now answers differently, so the earlier result wasn't kept.
    EXPECT_EQ(census.quitLoss(SessionActivity()), SessionCensus::QuitLoss::none());
    EXPECT_EQ(census.states(SessionActivity()).at(census.rows[0].session.id), SessionState::ended);
}

} // namespace
} // namespace lumvane
