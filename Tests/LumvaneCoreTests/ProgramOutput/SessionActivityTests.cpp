/*
 * Checks the bookkeeping that ties program status reports to sessions and derives one state per
 * session from it. Reports enter through heard(), notices through noticed(), and both are filed
 * under the session's id. settle() then removes what a vanished root process left behind, and
 * state() combines the remaining records with the process table and the terminal's foreground
 * group. The boolean results tell whether the session's reading changed, apart from forget(),
 * which tells whether there was an entry. The process rows and the foreground answer are made up,
 * so no real process is involved.
 */
#include "LumvaneCore/ProgramOutput/SessionActivity.h"

#include <gtest/gtest.h>

#include "Support/ProcessRows.h"

using lumvane::ProcessIdentity;
using lumvane::ProcessTable;
using lumvane::ProgramStatus;
using lumvane::Session;
using lumvane::SessionActivity;
using lumvane::SessionKind;
using lumvane::SessionRoot;
using lumvane::SessionState;
using lumvane::StatusRecords;
using lumvane::Uuid;
using State = ProgramStatus::State;

namespace {

constexpr pid_t shell = 100;
constexpr int pty = 7;

using lumvane::testing::processRow;

// A process is identified by its pid together with its start, here 42. A row with the same pid and
// another start stands for a different process that reuses the number.
const ProcessIdentity started = processRow(shell, 42);
const SessionRoot root{started, true};
const ProcessTable::Table running{processRow(1, 1), started};

// Stands in for asking the terminal which process group is in front. The descriptor check runs
// just when the code under test asks, so cases that never get that far pass it unnoticed.
Session::Asking fronting(std::optional<pid_t> group) {
    return [group](int descriptor) {
        EXPECT_EQ(descriptor, pty);
        return group;
    };
}

// An empty path reports for the root program of the session, and a path such as {"a"} for
// something running below it.
ProgramStatus::Report report(State state, std::vector<std::string> path = {}) {
    return {.state = state, .id = std::move(path), .title = "T", .app = "claude"};
}

} // namespace

TEST(SessionActivityTests, ReadsEachSessionsRecords) {
    SessionActivity activity;
    const Session session(Uuid::random(), SessionKind::claude, "/p");
    const Session other(Uuid::random(), SessionKind::claude, "/p");
    // Each query and each change on an unknown session has to leave the map untouched, or merely
    // asking about sessions would fill it with empty entries.
    EXPECT_EQ(activity.reading(session.id), std::nullopt);
    EXPECT_EQ(activity.episodes(session.id), 0u);
    EXPECT_FALSE(activity.isWaiting(session.id));
    EXPECT_FALSE(activity.reset(session.id));
    EXPECT_FALSE(activity.promptBegan(session.id));
    EXPECT_FALSE(activity.answered(session.id));
    EXPECT_TRUE(activity.records.empty()) << "asking makes no entry";

    EXPECT_TRUE(activity.heard(report(State::done), session));
    EXPECT_TRUE(activity.isWaiting(session.id));
    EXPECT_EQ(activity.episodes(session.id), 1u);
    EXPECT_EQ(activity.rootTitle(session.id), "T");
    EXPECT_EQ(activity.rootApp(session.id), "claude");
    // The second session has the same kind and folder, so this shows that records are kept apart
    // by id.
    EXPECT_FALSE(activity.isWaiting(other.id));
    EXPECT_TRUE(activity.answered(session.id));
    EXPECT_EQ(activity.reading(session.id), StatusRecords::Reading::idle());
    // The root record is idle after the answer and outranks a working record below it, so the
    // reading does not change. A blocked record below does get through, which starts the second
    // waiting episode.
    EXPECT_FALSE(activity.heard(report(State::working, {"a"}), session));
    EXPECT_TRUE(activity.heard(report(State::blocked, {"a"}), session));
    // A new prompt drops the working and blocked records, so the reading falls back to the idle
    // root.
    EXPECT_TRUE(activity.promptBegan(session.id));
    EXPECT_TRUE(activity.reset(session.id));
    EXPECT_EQ(activity.reading(session.id), std::nullopt);
    EXPECT_EQ(activity.episodes(session.id), 2u) << "the entry keeps its count";
    // Unlike reset(), forget() removes the entry with its count, so a second call finds nothing
    // and the episodes start from 0 again.
    EXPECT_TRUE(activity.forget(session.id));
    EXPECT_FALSE(activity.forget(session.id));
    EXPECT_EQ(activity.episodes(session.id), 0u);
}

TEST(SessionActivityTests, StoppedSessionsHearNothing) {
    SessionActivity activity;
    Session session(Uuid::random(), SessionKind::codex, "/p");
    session.stopped(true);
    // A blocked report would normally start a wait. While the session is stopped it is ignored and
    // makes no entry.
    EXPECT_FALSE(activity.heard(report(State::blocked), session));
    EXPECT_FALSE(activity.noticed(session));
    EXPECT_TRUE(activity.records.empty());
    session.stopped(false);
    EXPECT_TRUE(activity.heard(report(State::idle), session));
    EXPECT_FALSE(activity.noticed(session)) << "a record exists";
    // A notice is accepted just when there are no records, so the idle record has to be cleared
    // before the next line can succeed.
    EXPECT_TRUE(activity.reset(session.id));
    EXPECT_TRUE(activity.noticed(session));
    EXPECT_EQ(activity.reading(session.id), StatusRecords::Reading::waiting(StatusRecords::Attention::notice()));

    const Session fresh(Uuid::random(), SessionKind::codex, "/p");
    (void)activity.heard(report(State::idle), fresh);
    EXPECT_FALSE(activity.noticed(fresh));
    const Session noticing(Uuid::random(), SessionKind::codex, "/p");
    EXPECT_TRUE(activity.noticed(noticing));
    // The first notice is still standing, so a second one changes nothing.
    EXPECT_FALSE(activity.noticed(noticing));
    EXPECT_TRUE(activity.records.contains(noticing.id));
}

// Each row starts with a finished root and a working record "a" below it. If the root process is
// missing, replaced or defunct, everything is dropped and the reading becomes nullopt. An
// unreadable table proves nothing about the process, so the records stay.
TEST(SessionActivityTests, SettlingDropsRecordsOfEndedRoots) {
    const ProcessTable::Table gone{processRow(shell, 43)};
    // The third argument marks the row as defunct: pid and start still match, but settling treats
    // the root as ended.
    const ProcessTable::Table defunct{processRow(shell, 42, true)};
    struct Case {
        const char* name;
        SessionKind kind;
        std::optional<SessionRoot> root;
        std::optional<ProcessTable::Table> table;
        std::optional<int> descriptor;
        bool beat;
        std::optional<pid_t> front;
        bool changed;
        std::optional<StatusRecords::Reading> reading;
    };
    const auto done = StatusRecords::Reading::waiting(StatusRecords::Attention::done());
    const Case cases[] = {
        {"no root", SessionKind::terminal, std::nullopt, running, pty, true, shell, true, std::nullopt},
        {"root gone (same pid, another start)", SessionKind::terminal, root, gone, pty, true, shell, true, std::nullopt},
        {"root defunct", SessionKind::codex, root, defunct, pty, false, shell, true, std::nullopt},
        {"table unreadable", SessionKind::terminal, root, std::nullopt, pty, true, shell, false, done},
        {"shell in front on a beat", SessionKind::terminal, root, running, pty, true, shell, false, done},
        {"guest in front", SessionKind::terminal, root, running, pty, true, 200, false, done},
        {"not a beat", SessionKind::terminal, root, running, pty, false, shell, false, done},
        {"not a terminal", SessionKind::codex, root, running, pty, true, shell, false, done},
        {"no descriptor", SessionKind::terminal, root, running, std::nullopt, true, shell, false, done},
        {"foreground unknown", SessionKind::terminal, root, running, pty, true, std::nullopt, false, done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionActivity activity;
        const Session session(Uuid::random(), c.kind, "/p");
        (void)activity.heard(report(State::done), session);
        (void)activity.heard(report(State::working, {"a"}), session);
        // With the shell in front on a beat, the record "a" is dropped, yet the result is false
        // because the finished root still sets the reading. The table cannot show that removal, so
        // the steps after the loop look at the records directly.
        EXPECT_EQ(activity.settle(session, c.root, c.table, c.descriptor, c.beat, fronting(c.front)), c.changed);
        EXPECT_EQ(activity.reading(session.id), c.reading);
    }

    SessionActivity activity;
    const Session session(Uuid::random(), SessionKind::terminal, "/p");
    (void)activity.heard(report(State::done), session);
    (void)activity.heard(report(State::working, {"a"}), session);
    EXPECT_FALSE(activity.settle(session, root, running, pty, true, fronting(shell)));
    EXPECT_EQ(activity.records.at(session.id).count(), 1u) << "only the finished root stays";
    // The shell being back in front means the program has gone, so its app is no longer given
    // while its finished state waits to be answered.
    EXPECT_EQ(activity.rootApp(session.id), std::nullopt) << "latched";
    // Answering a latched root removes it instead of turning it idle. The entry stays in the map
    // without records, which is the situation the next call needs.
    EXPECT_TRUE(activity.answered(session.id));
    EXPECT_FALSE(activity.settle(session, std::nullopt, running, pty, true, fronting(shell))) << "empty entry";
    const Session unknown(Uuid::random(), SessionKind::terminal, "/p");
    EXPECT_FALSE(activity.settle(unknown, std::nullopt, running, pty, true, fronting(shell)));
    EXPECT_FALSE(activity.records.contains(unknown.id));
}

// The rows follow an order of precedence: waiting, stopped, no root, then the process table, then
// the records, and last the foreground group. A missing table gives idle, but a readable table
// without the root gives ended. The foreground counts just for a terminal without records: group
// 200 differs from the shell's 100, so a guest is running and the state is working.
TEST(SessionActivityTests, StateOfASession) {
    const ProcessTable::Table defunct{processRow(shell, 42, true)};
    const ProcessTable::Table otherStart{processRow(shell, 43)};
    enum class Records { none, waiting, working, idle };
    struct Case {
        const char* name;
        SessionKind kind;
        bool stopped;
        Records records;
        std::optional<SessionRoot> root;
        std::optional<ProcessTable::Table> table;
        std::optional<int> descriptor;
        std::optional<pid_t> front;
        SessionState state;
    };
    const Case cases[] = {
        {"waiting though stopped", SessionKind::claude, true, Records::waiting, std::nullopt, std::nullopt, pty, shell,
         SessionState::waiting},
        {"stopped", SessionKind::claude, true, Records::working, root, running, pty, shell, SessionState::stopped},
        {"no root", SessionKind::claude, false, Records::working, std::nullopt, running, pty, shell, SessionState::ended},
        {"no table", SessionKind::terminal, false, Records::working, root, std::nullopt, pty, 200, SessionState::idle},
        {"empty table", SessionKind::claude, false, Records::working, root, ProcessTable::Table{}, pty, shell,
         SessionState::ended},
        {"root missing from the table", SessionKind::claude, false, Records::working, root, otherStart, pty, shell,
         SessionState::ended},
        {"root defunct", SessionKind::claude, false, Records::working, root, defunct, pty, shell, SessionState::idle},
        {"working records", SessionKind::claude, false, Records::working, root, running, pty, shell,
         SessionState::working},
        {"idle records over a guest", SessionKind::terminal, false, Records::idle, root, running, pty, 200,
         SessionState::idle},
        {"terminal with a guest in front", SessionKind::terminal, false, Records::none, root, running, pty, 200,
         SessionState::working},
        {"terminal with its shell in front", SessionKind::terminal, false, Records::none, root, running, pty, shell,
         SessionState::idle},
        {"terminal, foreground unknown", SessionKind::terminal, false, Records::none, root, running, pty, std::nullopt,
         SessionState::idle},
        {"terminal without a descriptor", SessionKind::terminal, false, Records::none, root, running, std::nullopt, 200,
         SessionState::idle},
        {"codex with a guest in front", SessionKind::codex, false, Records::none, root, running, pty, 200,
         SessionState::idle},
        {"fx", SessionKind::fx, false, Records::none, root, running, pty, 200, SessionState::idle},
        {"claude", SessionKind::claude, false, Records::none, root, running, pty, 200, SessionState::idle},
        {"vorel", SessionKind::vorel, false, Records::none, root, running, pty, 200, SessionState::idle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionActivity activity;
        Session session(Uuid::random(), c.kind, "/p");
        // Without a report there is no reading at all, which differs from an idle one: idle
        // records keep a terminal idle even with a guest in front.
        if (c.records != Records::none) {
            const auto state = c.records == Records::waiting ? State::blocked
                               : c.records == Records::working ? State::working
                                                              : State::idle;
            (void)activity.heard(report(state), session);
        }
        // The session is stopped after the report because a stopped session hears nothing. In the
        // other order the rows that are both stopped and reported would have no records.
        session.stopped(c.stopped);
        EXPECT_EQ(activity.state(session, c.root, c.table, c.descriptor, fronting(c.front)), c.state);
    }
}
