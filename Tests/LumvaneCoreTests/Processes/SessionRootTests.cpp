/*
 * Checks how a SessionRoot judges its shell and that shell's session from a process table and a
 * lookup that gives the session of a pid. The first two tests feed hand-made tables and sessions,
 * so each verdict follows from the rows alone; the last one forks a real session and uses the
 * system's own table and lookup. Throughout, a pid counts as the shell only together with its
 * start time, and a table that could not be had (nullopt) is kept apart from an empty one.
 */
#include "LumvaneCore/Processes/SessionRoot.h"

#include "Support/ChildProcess.h"

#include <gtest/gtest.h>

#include <map>

using lumvane::ProcessIdentity;
using lumvane::ProcessTable;
using lumvane::SessionRoot;
using lumvane::testing::ChildProcess;
using lumvane::testing::eventually;

namespace {

ProcessIdentity row(pid_t pid, std::uint64_t startedAt, bool defunct = false) {
    return ProcessIdentity{pid, 1, startedAt, std::nullopt, defunct, false};
}

// The shell is pid 300 started at 1000 in each root made here, so row(300, 1000) matches it while
// row(300, 999) is a stranger with the same number.
SessionRoot root(bool leads, bool free) {
    ProcessIdentity shell = row(300, 1000);
    if (leads)
        shell.leads = 300;
    return SessionRoot{shell, free};
}

// A pid that is not in the map answers nullopt, meaning no session is known for it. The map is
// captured by value, so the callable stays valid after the argument is gone.
ProcessTable::Asking sessions(std::map<pid_t, pid_t> table) {
    return [table](pid_t pid) -> std::optional<pid_t> {
        const auto found = table.find(pid);
        return found == table.end() ? std::nullopt : std::optional<pid_t>(found->second);
    };
}

} // namespace

TEST(SessionRootTests, StandingAndWorkFollowTheRootByPidAndStartTime) {
    const SessionRoot shell = root(true, false);
    struct Case { std::optional<ProcessTable::Table> table; std::map<pid_t, pid_t> sessions;
                  SessionRoot::Standing standing; SessionRoot::Work work; };
    using S = SessionRoot::Standing;
    using W = SessionRoot::Work;
    // The four zombie cases share the shell row and vary the other process. Only a live 301 in
    // session 300 gives running; putting it in session 7, making it defunct too, or having just
    // pid 1 as the member gives idle.
    const Case cases[] = {
        {std::nullopt, {}, S::unknown, W::running},                        // unknown counts as running
        {ProcessTable::Table{row(300, 999)}, {}, S::gone, W::gone},         // the number was reused
        {ProcessTable::Table{}, {}, S::gone, W::gone},
        {ProcessTable::Table{row(300, 1000)}, {}, S::running, W::running},
        // A zombie shell: running while a job of its session outlives it, else idle.
        {ProcessTable::Table{row(300, 1000, true), row(301, 1001)}, {{301, 300}}, S::defunct, W::running},
        {ProcessTable::Table{row(300, 1000, true), row(301, 1001)}, {{301, 7}}, S::defunct, W::idle},
        {ProcessTable::Table{row(300, 1000, true), row(301, 1001, true)}, {{301, 300}}, S::defunct, W::idle},
        {ProcessTable::Table{row(300, 1000, true), row(1, 1)}, {{1, 300}}, S::defunct, W::idle},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const auto& c = cases[index];
        EXPECT_EQ(shell.standing(c.table), c.standing);
        // The table goes in as a callable here, while standing() takes it directly. isRunning()
        // must agree with work() in each case, including the unreadable table that counts as
        // running.
        EXPECT_EQ(shell.work([&] { return c.table; }, sessions(c.sessions)), c.work);
        EXPECT_EQ(shell.isRunning([&] { return c.table; }, sessions(c.sessions)), c.work == W::running);
    }
}

TEST(SessionRootTests, ClaimsTheSessionOnlyWhenItIsAnchored) {
    using Claim = SessionRoot::Claim;
    // Pid 1 is listed in session 300 and started long before the shell, yet a free root still gets
    // its claim from this table. In the next table pid 250, started at 999 against the shell's
    // 1000, is enough to lose it.
    const ProcessTable::Table members{row(300, 1000), row(301, 1001), row(302, 1002, true), row(1, 1)};
    const ProcessTable::Table older{row(300, 1000), row(301, 1001), row(250, 999)};
    const ProcessTable::Table alone{row(300, 1000), row(400, 5)};
    const auto asking = sessions({{301, 300}, {302, 300}, {250, 300}, {1, 300}, {400, 400}});
    struct Case { SessionRoot root; std::optional<ProcessTable::Table> table; Claim claim; };
    const Case cases[] = {
        {root(true, false), members, Claim::named(300)},
        {root(true, false), alone, Claim::named(300)},            // a leader needs no members
        {root(true, false), std::nullopt, Claim::unknown()},
        {root(true, false), ProcessTable::Table{row(300, 7)}, Claim::relinquished()},  // its pid is gone
        {root(false, true), members, Claim::named(300)},
        {root(false, true), older, Claim::relinquished()},        // the session id belongs to something older
        {root(false, true), alone, Claim::relinquished()},        // no member at all
        {root(false, true), std::nullopt, Claim::unknown()},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const auto& c = cases[index];
        EXPECT_EQ(c.root.claim([&] { return c.table; }, asking), c.claim);
    }

    // Neither leading nor free: relinquished without reading the table.
    int reads = 0;
    EXPECT_EQ(root(false, false).claim([&] { ++reads; return members; }, asking), Claim::relinquished());
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(root(false, false).isAnchored(members, asking));
}

TEST(SessionRootTests, AZombieShellWithALiveJobStillRuns) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The job inherits the session made by setsid(). The byte is written after both setsid() and
    // fork(), so once the parent has read it the session and its job exist.
    ChildProcess shell([ready] {
        ::setsid();
        if (::fork() == 0) {
            for (;;)
                ::pause();
        }
        (void)!::write(ready[1], "x", 1);
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // The shell exits some time after writing the byte, so its zombie state has to be polled for.
    ASSERT_TRUE(eventually([&] { const auto s = ProcessTable::stat(shell.pid()); return s && s->isDefunct(); }));
    const auto table = ProcessTable::snapshot();
    ASSERT_TRUE(table);
    const auto found = std::find_if(table->begin(), table->end(), [&](const auto& p) { return p.pid == shell.pid(); });
    ASSERT_NE(found, table->end());
    ProcessIdentity identity = *found;
    identity.leads = shell.pid();
    const SessionRoot session{identity, false};
    EXPECT_EQ(session.standing(table), SessionRoot::Standing::defunct);
    EXPECT_EQ(session.work(ProcessTable::snapshot, ProcessTable::session), SessionRoot::Work::running);

    // Killing the job but leaving the shell unreaped keeps the zombie in the table, which moves
    // work() from running to idle. Only after reap() frees the pid can it become gone.
    for (const pid_t member : ChildProcess::membersOf(shell.pid()))
        if (member != shell.pid())
            ::kill(member, SIGKILL);
    EXPECT_TRUE(eventually([&] { return session.work(ProcessTable::snapshot, ProcessTable::session) == SessionRoot::Work::idle; }));
    shell.reap(true);
    EXPECT_EQ(session.work(ProcessTable::snapshot, ProcessTable::session), SessionRoot::Work::gone);
}
