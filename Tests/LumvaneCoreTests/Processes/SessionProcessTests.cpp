/*
 * Checks how SessionProcess signals process trees, collects them and decides what to spare, mostly
 * against a simulated process table. A World supplies the table reads, session lookups, signal
 * delivery and clock, so the signal and collect helpers drive both phases with exact times and an
 * exact log of what was sent. What signal returns is handed to collect on the same World, because
 * the second phase continues from the processes, anchors, unsettled roots and spared entries the
 * first one recorded. The started and sparingRule tests feed in fixed tables and looks instead.
 * Only the last test uses a real child process and real signals.
 */
#include "LumvaneCore/Processes/SessionProcess.h"

#include "Support/ChildProcess.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using lumvane::ProcessIdentity;
using lumvane::ProcessTable;
using lumvane::SessionProcess;
using lumvane::SessionRoot;
using lumvane::testing::ChildProcess;
using lumvane::testing::eventually;

namespace {

// A small process table that answers signals as processes do, on a clock that moves only when a
// collection pauses (20 ms a pause), so collections are followed step by step without sleeping.
struct World {
    // Filled by position in add, forkAt and one test, so the order of the fields matters.
    struct Process {
        ProcessIdentity row;
        pid_t session = 0;
        bool ignoresTerm = false; // hang-up and terminate
        bool ignoresKill = false; // stuck in the kernel
    };
    // Table order is the order of insertion, and the tests that check the order of listed
    // processes depend on it.
    std::vector<Process> processes;
    std::vector<std::pair<double, Process>> forks; // appear at a time
    // Each attempted signal in order, including one to a process that is already a zombie or not
    // in the table.
    std::vector<std::pair<pid_t, int>> sent;
    double clock = 0;
    // Counts unreadable attempts too, since the count goes up before readable is checked.
    int reads = 0;
    int pauses = 0;
    bool readable = true;

    // A start time of 0 means "use the pid", so by default a higher pid is also a younger process:
    // 50 started before 100, and 102 after it.
    static ProcessIdentity row(pid_t pid, pid_t parent, std::uint64_t startedAt = 0, bool defunct = false) {
        return ProcessIdentity{pid, parent, startedAt == 0 ? static_cast<std::uint64_t>(pid) : startedAt, std::nullopt, defunct, false};
    }
    void add(pid_t pid, pid_t parent, pid_t session, bool ignoresTerm = false, bool ignoresKill = false) {
        processes.push_back({row(pid, parent), session, ignoresTerm, ignoresKill});
    }
    void forkAt(double time, pid_t pid, pid_t parent, pid_t session, bool ignoresTerm = false) {
        forks.push_back({time, {row(pid, parent), session, ignoresTerm, false}});
    }
    // Runs only as part of a table read, so a fork cannot be asked about or signalled before some
    // read has passed its time. The small tolerance absorbs the rounding of a clock summed from
    // steps of 0.02: a fork due at 0.3 appears at the fifteenth pause even if the sum falls a hair
    // short.
    void advance() {
        for (auto fork = forks.begin(); fork != forks.end();)
            if (fork->first <= clock + 1e-9) {
                processes.push_back(fork->second);
                // erase returns the next element, so the iterator advances only in the other
                // branch.
                fork = forks.erase(fork);
            } else {
                ++fork;
            }
    }
    // The returned function keeps a pointer to this World, as do the ones from asking, sending and
    // pace, so the World has to outlive their use.
    ProcessTable::Reading reading() {
        return [this]() -> std::optional<ProcessTable::Table> {
            ++reads;
            advance();
            if (!readable)
                return std::nullopt;
            ProcessTable::Table table;
            for (const auto& process : processes)
                table.push_back(process.row);
            return table;
        };
    }
    // Zombies still answer with their session; a pid that is not in the table gives nullopt.
    ProcessTable::Asking asking() {
        return [this](pid_t pid) -> std::optional<pid_t> {
            for (const auto& process : processes)
                if (process.row.pid == pid)
                    return process.session;
            return std::nullopt;
        };
    }
    SessionProcess::Sending sending() {
        return [this](const ProcessIdentity& target, int signal) {
            sent.push_back({target.pid, signal});
            // The target is matched as a process and not by pid alone, and a zombie takes no
            // further effect. An ordinary process therefore becomes a zombie at SIGHUP, while the
            // SIGTERM that follows is still logged, which is why the expected lists show both.
            for (auto process = processes.begin(); process != processes.end(); ++process)
                if (process->row.isSameProcess(target) && !process->row.isDefunct) {
                    const bool dies = signal == SIGKILL ? !process->ignoresKill : !process->ignoresTerm;
                    if (dies)
                        process->row.isDefunct = true; // a zombie until its parent reaps it: collected
                    return;
                }
        };
    }
    // Time passes only in the pause function: a grace of 1.0 lasts about fifty pauses, however
    // fast the test runs.
    SessionProcess::Pace pace() {
        using Clock = SessionProcess::Pace::Clock;
        return {[this] { return Clock::time_point() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(clock)); },
                [this] { ++pauses; clock += 0.02; }};
    }
    std::vector<std::pair<pid_t, int>> sentTo(pid_t pid) const {
        std::vector<std::pair<pid_t, int>> answer;
        for (const auto& signal : sent)
            if (signal.first == pid)
                answer.push_back(signal);
        return answer;
    }
};

const ProcessTable::Sparing nothingSpared = [](const ProcessIdentity&) { return false; };

// A root known to lead its own session, which makes it eligible for anchoring.
SessionRoot leader(pid_t pid) {
    ProcessIdentity started = World::row(pid, 1);
    started.leads = pid;
    return SessionRoot{started, false};
}

// A root without a known session. It is eligible for anchoring only when numberWasFree is set, and
// then only if the session holds nobody older than it.
SessionRoot plain(pid_t pid, bool numberWasFree = false) { return SessionRoot{World::row(pid, 1), numberWasFree}; }

std::vector<pid_t> processIds(const std::vector<ProcessIdentity>& processes) {
    std::vector<pid_t> answer;
    for (const auto& process : processes)
        answer.push_back(process.pid);
    return answer;
}

// The first phase: reads the World's table, sends the first signals and returns what collect needs
// to go on.
SessionProcess::Signalled signal(World& world, const std::vector<SessionRoot>& roots,
                                 const ProcessTable::Sparing& sparing = nothingSpared) {
    return SessionProcess::signal(roots, world.reading(), world.asking(), sparing, world.sending());
}

// Passes nothingSpared whatever rule signal was given, so anything still spared here is spared
// because signalled carries it.
SessionProcess::Collection collect(World& world, const SessionProcess::Signalled& signalled, double grace) {
    return SessionProcess::collect(signalled, grace, world.reading(), world.asking(), world.pace(), nothingSpared,
                                   world.sending());
}

} // namespace

// The tree is listed level by level, in table order within a level: 100, then 101 and 104, then
// 102, then 103. Signals go out in the reverse of that order, children before parents, leaving out
// the zombie 104. Process 200 is in another session and below none of these, so it does not
// appear.
TEST(SessionProcessTests, SignalsTreesDeepestFirstAndSkipsZombies) {
    World world;
    world.add(100, 1, 100);
    world.add(103, 102, 100);  // listed before its parent
    world.add(101, 100, 100);
    world.processes.push_back({World::row(104, 100, 0, true), 100});
    world.add(102, 101, 100);
    world.add(200, 1, 200);
    const auto signalled = signal(world, {leader(100)});
    EXPECT_EQ(processIds(signalled.processes), (std::vector<pid_t>{100, 101, 104, 102, 103}));
    EXPECT_EQ(processIds(signalled.anchors), std::vector<pid_t>{100});
    EXPECT_EQ(signalled.sessions(), std::set<pid_t>{100});
    const std::vector<std::pair<pid_t, int>> expected{{103, SIGHUP}, {103, SIGTERM}, {102, SIGHUP}, {102, SIGTERM},
                                                      {101, SIGHUP}, {101, SIGTERM}, {100, SIGHUP}, {100, SIGTERM}};
    EXPECT_EQ(world.sent, expected);
    EXPECT_EQ(world.reads, 2);  // one for the anchoring, one for the trees
}

// An eligible root costs one extra read for the anchoring, hence 2 reads against 1. If the table
// cannot be read, an eligible root is kept as unsettled for the collection, while one that is not
// eligible is dropped. A leader missing from a readable table is simply gone and leaves nothing
// behind.
TEST(SessionProcessTests, AnchorsOnlyRootsThatOwnTheirSession) {
    struct Case { const char* name; SessionRoot root; bool readable; std::vector<pid_t> processes;
                  std::vector<pid_t> anchors; std::size_t unsettled; int reads; };
    const Case cases[] = {
        {"a leader", leader(100), true, {100, 101}, {100}, 0, 2},
        {"neither leading nor free: signalled, not anchored", plain(100), true, {100, 101}, {}, 0, 1},
        {"a free number whose session has an older member", plain(100, true), true, {100, 101}, {}, 0, 2},
        {"an unreadable table", leader(100), false, {}, {}, 1, 2},
        {"unreadable and not eligible", plain(100), false, {}, {}, 0, 1},
        {"a leader that is gone", leader(300), true, {}, {}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.add(100, 1, 100);
        world.add(101, 100, 100);
        // Its start time of 50 precedes the 100 of the root, so the session existed before the
        // root and the free number does not prove ownership. Even with a leader as root, 50 is not
        // among the signalled processes: this phase follows parent links, not session membership.
        world.add(50, 1, 100);  // older than 100, in its session
        world.readable = c.readable;
        const auto signalled = signal(world, {c.root});
        EXPECT_EQ(processIds(signalled.processes), c.processes);
        EXPECT_EQ(processIds(signalled.anchors), c.anchors);
        EXPECT_EQ(signalled.unsettled.size(), c.unsettled);
        EXPECT_EQ(world.reads, c.reads);
        EXPECT_EQ(signalled.isEmpty(), c.processes.empty() && c.anchors.empty() && c.unsettled == 0);
    }
    World world;
    world.add(100, 1, 100);
    world.add(101, 100, 100);
    world.add(102, 1, 100);  // younger than 100: the free number holds
    EXPECT_EQ(processIds(signal(world, {plain(100, true)}).anchors), std::vector<pid_t>{100});
    world.reads = 0;
    // Without roots the table is not read at all.
    EXPECT_TRUE(signal(world, {}).isEmpty());
    EXPECT_EQ(world.reads, 0);
}

// Only the top of the spared subtree, 110, is listed as spared; 111 is left out because it lies
// below it.
TEST(SessionProcessTests, SparedProcessesAndEverythingBelowThemAreLeftAlone) {
    World world;
    world.add(100, 1, 100);
    world.add(101, 100, 100);
    world.add(110, 101, 110);  // the daemon
    world.add(111, 110, 110);
    world.add(120, 101, 100);
    const auto signalled = signal(world, {leader(100)}, [](const ProcessIdentity& p) { return p.pid == 110; });
    EXPECT_EQ(processIds(signalled.processes), (std::vector<pid_t>{100, 101, 120}));
    EXPECT_EQ(processIds(signalled.spared), std::vector<pid_t>{110});
    EXPECT_TRUE(world.sentTo(110).empty());
    EXPECT_TRUE(world.sentTo(111).empty());

    // Neither a later fork under the daemon nor the daemon's own session is ever adopted.
    world.forkAt(0.05, 112, 110, 100);
    // The fork 112 is in the anchored session 100, which alone would get it adopted. Its parent
    // 110 keeps it out, and since collect applies no sparing rule of its own, that knowledge comes
    // from signalled.spared.
    const auto collection = collect(world, signalled, 0.5);
    EXPECT_TRUE(world.sentTo(112).empty());
    EXPECT_TRUE(collection.outlived.empty());
}

// Process 100 dies at the first SIGHUP and is collected first. The other two ignore the polite
// signals and last until the SIGKILL at 1.0.
TEST(SessionProcessTests, KillsWhatOutlivesTheGraceAndStopsAfterThreeGraces) {
    World world;
    world.add(100, 1, 100);
    world.add(101, 100, 100, /*ignoresTerm*/ true);
    world.add(102, 100, 100, true);
    const auto signalled = signal(world, {leader(100)});
    const auto collection = collect(world, signalled, 1.0);
    EXPECT_EQ(collection.collected.front(), 100);
    // Compared as a set because both go in the same round and their order in the result is not
    // part of the check.
    EXPECT_EQ(std::set<pid_t>(collection.collected.begin() + 1, collection.collected.end()), (std::set<pid_t>{101, 102}));
    EXPECT_TRUE(collection.outlived.empty());
    // Killed once each, the higher pid first, after the first grace.
    std::vector<std::pair<pid_t, int>> kills;
    for (const auto& signal : world.sent)
        if (signal.second == SIGKILL)
            kills.push_back(signal);
    EXPECT_EQ(kills, (std::vector<std::pair<pid_t, int>>{{102, SIGKILL}, {101, SIGKILL}}));
    // One grace, the pass that sees them go, and the quiet period of the anchored session.
    EXPECT_GE(world.clock, 1.0 + SessionProcess::settle - 1e-9);
    EXPECT_LE(world.clock, 1.0 + SessionProcess::settle + 0.1);

    // A process that no signal ends: killed after the first and the second grace, then given up
    // soon after the third.
    World stuck;
    stuck.add(100, 1, 100);
    stuck.add(101, 100, 100, true, /*ignoresKill*/ true);
    // With a grace of 1.0 the kills fall at about 1.0 and 2.0 and the collection gives up at about
    // 3.0. The third deadline sends no further SIGKILL, so the log holds exactly two.
    const auto given = collect(stuck, signal(stuck, {leader(100)}), 1.0);
    EXPECT_EQ(given.collected, std::vector<pid_t>{100});
    EXPECT_EQ(processIds(given.outlived), std::vector<pid_t>{101});
    EXPECT_EQ(stuck.sentTo(101), (std::vector<std::pair<pid_t, int>>{{101, SIGHUP}, {101, SIGTERM}, {101, SIGKILL}, {101, SIGKILL}}));
    EXPECT_GE(stuck.clock, 3.0);
    EXPECT_LE(stuck.clock, 3.0 + 0.1);
}

// Late processes are found in two ways: as a child of something still pending, or as a member of
// an anchored session. Either way they get SIGHUP and SIGTERM first, like those signalled at the
// start.
TEST(SessionProcessTests, AdoptsForksAndSessionJoinersWhileEnding) {
    World world;
    world.add(100, 1, 100);
    world.add(101, 100, 100, true);
    world.forkAt(0.3, 105, 101, 100, true);  // forked by a pending process during the grace
    // Its parent is 1, so nothing but its session connects it to this collection.
    world.forkAt(0.5, 300, 1, 100);          // joins the anchored session from elsewhere
    const auto collection = collect(world, signal(world, {leader(100)}), 1.0);
    for (const pid_t late : {105, 300}) {
        SCOPED_TRACE(late);
        const auto sent = world.sentTo(late);
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[0].second, SIGHUP);
        EXPECT_EQ(sent[1].second, SIGTERM);
    }
    // 105 ignores the polite signals and so needs the kill; 300 does not ignore them.
    EXPECT_EQ(world.sentTo(105).back().second, SIGKILL);
    EXPECT_EQ(std::set<pid_t>(collection.collected.begin(), collection.collected.end()), (std::set<pid_t>{100, 101, 105, 300}));

    // A process that appears 0.1 s after the session looked quiet is still found.
    World quiet;
    // 100 is already a zombie when the collection starts, so from then on only the anchored
    // session keeps the collection going. Finding 400 starts the quiet period again, which is what
    // the upper limit on the clock below adds up.
    quiet.add(100, 1, 100);
    quiet.forkAt(0.12, 400, 1, 100);
    const auto late = collect(quiet, signal(quiet, {leader(100)}), 1.0);
    EXPECT_EQ(late.collected, (std::vector<pid_t>{100, 400}));
    // Everything gone at once: the anchored session is watched for the quiet period only, long
    // before the grace.
    EXPECT_LE(quiet.clock, 0.12 + 0.02 + SessionProcess::settle + 0.02);

    // Without an anchored session the collection ends at the first pass with nothing pending.
    World plainWorld;
    plainWorld.add(100, 1, 100);
    plainWorld.forkAt(0.1, 401, 1, 100);
    // 401 would join session 100 at 0.1, but the root is not anchored and the collection is over
    // before 0.05, so it is never seen.
    EXPECT_EQ(collect(plainWorld, signal(plainWorld, {plain(100)}), 1.0).collected, std::vector<pid_t>{100});
    EXPECT_TRUE(plainWorld.sentTo(401).empty());
    EXPECT_LT(plainWorld.clock, 0.05);
}

// While the table is unreadable signal can send nothing, so the collection has to send the first
// signals itself once it can read. Each process must get the pair exactly once.
TEST(SessionProcessTests, ResolvesUnsettledRootsOnTheFirstReadableTable) {
    World world;
    world.add(100, 1, 100);
    world.add(101, 100, 100);
    world.readable = false;
    const auto signalled = signal(world, {leader(100)});
    ASSERT_EQ(signalled.unsettled.size(), 1u);
    EXPECT_TRUE(world.sent.empty());
    world.readable = true;
    const auto collection = collect(world, signalled, 1.0);
    // The resolved root is adopted and signalled, and its session's member after it.
    EXPECT_EQ(world.sentTo(100), (std::vector<std::pair<pid_t, int>>{{100, SIGHUP}, {100, SIGTERM}}));
    EXPECT_EQ(world.sentTo(101), (std::vector<std::pair<pid_t, int>>{{101, SIGHUP}, {101, SIGTERM}}));
    EXPECT_EQ(std::set<pid_t>(collection.collected.begin(), collection.collected.end()), (std::set<pid_t>{100, 101}));

    // A table that never becomes readable: the waits retry until their deadlines.
    World blind;
    blind.readable = false;
    // The root never resolves to a process, so there is nothing to kill and the wait ends after
    // about one grace of 0.2, not after three.
    const auto none = collect(blind, signal(blind, {leader(100)}), 0.2);
    EXPECT_TRUE(none.collected.empty());
    EXPECT_GE(blind.clock, 0.2);
    EXPECT_LE(blind.clock, 0.3);

    // An empty Signalled returns at once, without a read or a pause.
    World empty;
    EXPECT_TRUE(collect(empty, SessionProcess::Signalled{}, 1.0).collected.empty());
    EXPECT_EQ(empty.reads, 0);
    EXPECT_EQ(empty.pauses, 0);
}

// The table lists children before parents on purpose, 7 before 6 before 5, so the result can be in
// the right order only if started sorts it out itself.
TEST(SessionProcessTests, StartedListsNewProcessesAfterTheirAncestors) {
    const ProcessTable::Table table{
        World::row(7, 6), World::row(6, 5), World::row(5, 100), World::row(100, 1),
        World::row(8, 1),                                          // joins session 100
        World::row(9, 1), World::row(10, 9),                       // spared, with its child
        World::row(11, 100, 0, true),                              // a zombie
        World::row(::getpid(), 100),                               // this program
        World::row(1, 0),
    };
    // Holds the sessions already asked for. It is shared by all the calls below, as it would be by
    // the passes of one collection.
    SessionProcess::Remembered remembered;
    SessionProcess::Marks spared{World::row(9, 1).mark()};
    int asks = 0;
    // Puts 9 and 10 in session 100 as well, so it is the spared mark on 9, not their session, that
    // keeps them out.
    const ProcessTable::Asking asking = [&](pid_t pid) -> std::optional<pid_t> {
        ++asks;
        return pid == 8 || pid == 9 || pid == 10 ? 100 : 1;
    };
    const auto found = SessionProcess::started({100}, {100}, {100}, table, asking, remembered, nothingSpared, spared);
    // 5 as a child of 100, 8 as a member of its session, then what lies below 5.
    EXPECT_EQ(processIds(found), (std::vector<pid_t>{5, 8, 6, 7}));
    EXPECT_EQ(remembered.size(), 3u);  // the sessions of 7, 6 and 8; the rest were never candidates
    const int firstAsks = asks;
    // Asked once per process per collection: a second call asks nothing new.
    SessionProcess::started({}, {100, 5, 6, 7, 8}, {100}, table, asking, remembered, nothingSpared, spared);
    // A process that was asked about once is answered from remembered, so repeated passes over the
    // same table cost no further lookups.
    EXPECT_EQ(asks, firstAsks);

    // The sparing rule marks what it spares, for good.
    SessionProcess::Marks marks;
    // No session is given here, so 8 is not found. 5 would be found as a child of 100 but is
    // spared, and 6 and 7 go with it because they lie below it.
    const auto kept = SessionProcess::started({100}, {100}, {}, table, asking, remembered,
                                              [](const ProcessIdentity& p) { return p.pid == 5; }, marks);
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(marks.contains(World::row(5, 100).mark()));
}

// The rule looks at the process, reads its arguments and looks again, because the pid could change
// hands in between. A process that leads no session, has a terminal or has another start time at
// the first look is not spared, even with matching arguments. When the process is gone, changes
// between the looks or has unreadable arguments, the doubt goes in favour of sparing it.
TEST(SessionProcessTests, SparesOnlyADetachedLeaderThatIsTheDaemonOrCannotBeIdentified) {
    using Look = ProcessTable::Look;
    // The start time 77 is what the looks are compared with: 78 at the first look is a different
    // process, and 79 at the second means it was replaced after the first.
    const ProcessIdentity process = World::row(500, 1, 77);
    const std::vector<std::string> daemon{"codex", "app-server", "--managed-daemon"};
    struct Case { const char* name; std::vector<std::optional<Look>> looks; std::optional<std::vector<std::string>> arguments; bool spared; };
    const Look detached{500, 77, true, false};
    const Case cases[] = {
        {"gone", {std::nullopt}, daemon, true},
        {"not a session leader", {Look{500, 77, false, false}}, daemon, false},
        {"has a terminal", {Look{500, 77, true, true}}, daemon, false},
        {"another start", {Look{500, 78, true, false}}, daemon, false},
        {"the daemon", {detached, detached}, daemon, true},
        {"another detached leader", {detached, detached}, std::vector<std::string>{"sh", "app-server"}, false},
        {"arguments unreadable", {detached, detached}, std::nullopt, true},
        {"gone between the looks", {detached, std::nullopt}, daemon, true},
        {"replaced between the looks", {detached, Look{500, 79, true, false}}, std::vector<std::string>{"sh"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t looked = 0;
        // Hands out the looks in order and repeats the last one if asked more often, so a case
        // with a single look stays valid however many times the rule looks.
        const bool spared = SessionProcess::sparingRule(
            process, [&](pid_t) { return c.looks[std::min(looked++, c.looks.size() - 1)]; },
            [&](pid_t) { return c.arguments; });
        EXPECT_EQ(spared, c.spared);
    }
}

namespace {

// At namespace scope because a signal handler is a plain function and cannot capture a local;
// atomic because the handler may interrupt the test at any point.
std::atomic<int> selfSignals{0};

} // namespace

TEST(SessionProcessTests, SendsOnlyToTheProcessItWasGivenWhileItRuns) {
    // The child does nothing but wait, so only a signal can end it.
    ChildProcess child([] {
        for (;;)
            ::pause();
    });
    std::optional<ProcessIdentity> identity;
    ASSERT_TRUE(eventually([&] { return (identity = ProcessTable::identity(child.pid())).has_value(); }));

    // The same number with another start time is a process that took the number since.
    ProcessIdentity reused = *identity;
    // Same pid but another start time, so isSameProcess no longer holds for the running child.
    reused.startedAt += 1'000'000;
    SessionProcess::send(reused, SIGKILL);
    // Gives a signal sent by mistake time to take effect; without the pause the next check could
    // pass too early. A result of -1 means the child has not ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(child.reap(false), -1) << "a reused number was signalled";

    SessionProcess::send(*identity, SIGKILL);
    int status = -1;
    EXPECT_TRUE(eventually([&] { return (status = child.reap(false)) != -1; }));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The child has been reaped by now, so its pid no longer belongs to it.
    SessionProcess::send(*identity, SIGKILL);  // gone: nothing to reach, and no failure

    // Never this program itself.
    struct sigaction counting {}, previous{};
    // SIGUSR1 ends a program by default. With a handler in place a signal sent by mistake is
    // counted and fails the check instead of ending the whole test run.
    counting.sa_handler = [](int) { ++selfSignals; };
    ::sigemptyset(&counting.sa_mask);
    // The former action is saved here and put back before the count is checked, so later tests see
    // the signal handled as before.
    ASSERT_EQ(::sigaction(SIGUSR1, &counting, &previous), 0);
    const auto self = ProcessTable::identity(::getpid());
    ASSERT_TRUE(self);
    SessionProcess::send(*self, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(selfSignals.load(), 0);
}
