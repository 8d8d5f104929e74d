#include "LumvaneCore/Processes/SessionEnding.h"

#include "Support/ChildProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using lumvane::ProcessIdentity;
using lumvane::ProcessTable;
using lumvane::SessionEnding;
using lumvane::SessionProcess;
using lumvane::SessionRoot;
using lumvane::testing::ChildProcess;
using lumvane::testing::eventually;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double grace = 0.3;
// Three graces, the quiet period, and room for a loaded machine.
constexpr auto collectionBound = std::chrono::milliseconds(static_cast<int>((3 * grace + SessionProcess::settle) * 1000) + 1500);

// A session as the terminal engine starts one: a shell leading its own session.
struct Session {
    ChildProcess shell;
    SessionRoot root;
};

Session startSession(const std::string& script) {
    ChildProcess shell = ChildProcess::running({"sh", "-c", script}, [] { ::setsid(); });
    std::optional<ProcessIdentity> identity;
    eventually([&] {
        identity = ProcessTable::identity(shell.pid());
        return identity && identity->leads && ProcessTable::arguments(shell.pid()).value_or(std::vector<std::string>{}).size() == 3;
    });
    SessionRoot root{identity.value_or(ProcessIdentity{}), false};
    return {std::move(shell), root};
}

bool runs(const ProcessIdentity& process) {
    const auto now = ProcessTable::identity(process.pid);
    return now && now->isSameProcess(process) && !now->isDefunct;
}

// The live processes of the shell's session and below it.
std::vector<ProcessIdentity> treeOf(pid_t shell) {
    std::vector<ProcessIdentity> tree;
    for (const pid_t pid : ChildProcess::membersOf(shell))
        if (const auto identity = ProcessTable::identity(pid); identity && !identity->isDefunct)
            tree.push_back(*identity);
    return tree;
}

// A forking tree changes size from one read to the next: only whether it grew so far is asked.
bool waitForTree(pid_t shell, std::size_t size) {
    return eventually([&] { return treeOf(shell).size() >= size; });
}

// The daemon that `shell` started whose arguments end with `last`, once it leads its own session.
std::optional<ProcessIdentity> daemon(pid_t shell, const std::string& last) {
    const auto table = ProcessTable::snapshot().value_or(ProcessTable::Table{});
    for (const auto& row : table) {
        if (row.parent != shell)
            continue;
        const auto arguments = ProcessTable::arguments(row.pid);
        if (arguments && arguments->size() == 6 && arguments->at(4) == "app-server" && arguments->back() == last &&
            ProcessTable::session(row.pid) == row.pid)
            return row;
    }
    return std::nullopt;
}

std::vector<pid_t> survivors(const std::vector<ProcessIdentity>& processes) {
    std::vector<pid_t> alive;
    for (const auto& process : processes)
        if (runs(process))
            alive.push_back(process.pid);
    return alive;
}

// Rows of processes that cannot exist (beyond any pid the kernel hands out) and never leave the
// table they are added to: their collections run their whole three graces.
constexpr pid_t unreal = 2'000'000'000;

ProcessIdentity unrealRow(pid_t pid) { return ProcessIdentity{pid, 1, 1, std::nullopt, false, false}; }

SessionRoot unrealLeader(pid_t pid) {
    ProcessIdentity started = unrealRow(pid);
    started.leads = pid;
    return SessionRoot{started, false};
}

// A pace whose pauses hold until the test opens it, so the queue stays in the middle of a
// collection for as long as the test needs; never longer than a few seconds, so that a wait
// without a bound fails the test instead of hanging it.
struct HeldPace {
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;

    SessionProcess::Pace pace() {
        return {[] { return Clock::now(); }, [this] {
                    std::unique_lock<std::mutex> hold(lock);
                    opened.wait_for(hold, 4s, [this] { return open; });
                    hold.unlock();
                    std::this_thread::sleep_for(5ms);
                }};
    }
    void release() {
        {
            std::lock_guard<std::mutex> hold(lock);
            open = true;
        }
        opened.notify_all();
    }
};

const std::string children = "sleep 100 & (sleep 100 & sleep 100 & wait) & wait";
const std::string ignoring = "trap '' TERM HUP; sleep 100 & wait";
const std::string forking = "trap '' TERM HUP; while :; do sleep 100 & sleep 0.01; done";
const std::string daemons = "setsid sh -c 'sleep 100; :' x app-server --managed-daemon & "
                            "setsid sh -c 'sleep 100; :' x app-server --listen & sleep 100 & wait";

} // namespace

TEST(SessionEndingTests, CloseEndsWholeTreesWithinTheBound) {
    struct Case { const char* name; std::string script; std::size_t size; };
    const Case cases[] = {
        {"a shell with children and grandchildren", children, 5},
        {"a child that ignores hang-up and terminate", ignoring, 2},
        {"a shell that keeps forking while it is ended", forking, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionEnding ending(grace, ProcessTable::snapshot);
        Session session = startSession(c.script);
        ASSERT_TRUE(waitForTree(session.shell.pid(), c.size));
        const auto before = treeOf(session.shell.pid());

        const auto closed = Clock::now();
        ending.close(session.root);
        EXPECT_LT(Clock::now() - closed, 500ms);  // close only signals
        EXPECT_TRUE(eventually([&] { return treeOf(session.shell.pid()).empty() && survivors(before).empty(); },
                               collectionBound))
            << survivors(before).size() << " left";
        if (c.script == ignoring) {
            // Ignoring the polite signals bought them the grace, not more.
            EXPECT_GE(Clock::now() - closed, std::chrono::milliseconds(static_cast<int>(grace * 1000)));
        }
        // The shell is this test's child, as it is the engine's: reaped here, not by the collection.
        EXPECT_TRUE(eventually([&] { return session.shell.reap(false) != -1; }));
    }
}

TEST(SessionEndingTests, TheDaemonThatMatchesTheSparingRuleOutlivesItsSession) {
    for (const bool atQuit : {false, true}) {
        SCOPED_TRACE(atQuit ? "ended at quit" : "closed");
        std::optional<SessionEnding> ending;
        ending.emplace(grace, ProcessTable::snapshot);
        Session session = startSession(daemons);
        std::optional<ProcessIdentity> kept, other;
        ASSERT_TRUE(eventually([&] {
            kept = daemon(session.shell.pid(), "--managed-daemon");
            other = daemon(session.shell.pid(), "--listen");
            return kept && other;
        }));
        session.shell.alsoEnd(kept->pid);
        session.shell.alsoEnd(other->pid);
        ASSERT_TRUE(eventually([&] { return treeOf(kept->pid).size() == 2 && treeOf(other->pid).size() == 2; }));
        const auto keptTree = treeOf(kept->pid);  // the daemon and its sleep
        const auto otherTree = treeOf(other->pid);

        if (atQuit) {
            ending->endAll({session.root});
        } else {
            ending->close(session.root);
            EXPECT_TRUE(eventually([&] { return treeOf(session.shell.pid()).empty() && survivors(otherTree).empty(); },
                                   collectionBound));
            ending.reset();  // the collection has certainly finished once the queue is gone
        }
        EXPECT_TRUE(treeOf(session.shell.pid()).empty());
        EXPECT_TRUE(survivors(otherTree).empty());
        EXPECT_EQ(survivors(keptTree).size(), keptTree.size());
    }
}

TEST(SessionEndingTests, EndAllCollectsEverythingBeforeItReturns) {
    SessionEnding ending(grace, ProcessTable::snapshot);
    Session first = startSession(ignoring);
    Session second = startSession(children);
    Session third = startSession(forking);
    ASSERT_TRUE(waitForTree(first.shell.pid(), 2));
    ASSERT_TRUE(waitForTree(second.shell.pid(), 5));
    ASSERT_TRUE(waitForTree(third.shell.pid(), 3));
    std::vector<ProcessIdentity> all;
    for (const Session* session : {&first, &second, &third})
        for (const auto& process : treeOf(session->shell.pid()))
            all.push_back(process);

    ending.close(first.root);  // outstanding or being collected when the program quits
    const auto quit = Clock::now();
    ending.endAll({second.root, third.root});
    // Its own collection, at most three graces, and at most three more for the queue.
    EXPECT_LT(Clock::now() - quit, std::chrono::milliseconds(static_cast<int>(6 * grace * 1000) + 1500));
    EXPECT_EQ(ending.pending(), 0u);
    EXPECT_EQ(survivors(all), std::vector<pid_t>{});
    for (const Session* session : {&first, &second, &third})
        EXPECT_TRUE(treeOf(session->shell.pid()).empty());
}

TEST(SessionEndingTests, QueuesOnlyWhatNeedsCollectingAndCountsWhatIsPending) {
    // The queue stays busy with the first batch, held in its pace, while the next ones are counted.
    Session three = startSession("sleep 100 & sleep 100 & wait");
    ASSERT_TRUE(waitForTree(three.shell.pid(), 3));
    HeldPace held;
    std::atomic<bool> readable = true;
    auto reading = [&]() -> std::optional<ProcessTable::Table> {
        if (!readable)
            return std::nullopt;
        auto table = ProcessTable::snapshot();
        if (table)
            table->push_back(unrealRow(unreal + 1));
        return table;
    };
    SessionEnding ending(0.2, reading, held.pace());

    ending.close(std::nullopt);
    ending.close(SessionRoot{unrealRow(unreal + 99), false});  // gone, and neither leading nor free
    EXPECT_EQ(ending.pending(), 0u);

    ending.close(unrealLeader(unreal + 1));
    EXPECT_TRUE(eventually([&] { return ending.pending() == 0; }));  // taken by the queue, which now waits
    ending.close(three.root);                                        // three processes
    readable = false;
    ending.close(unrealLeader(unreal + 20));  // unsettled: counts 1
    EXPECT_EQ(ending.pending(), 4u);

    readable = true;
    held.release();
    const auto quit = Clock::now();
    ending.endAll({});
    EXPECT_EQ(ending.pending(), 0u);
    EXPECT_LT(Clock::now() - quit, std::chrono::milliseconds(6 * 200 + 1500));

    // Nothing to end and an idle queue: no read, no wait.
    int reads = 0;
    SessionEnding idle(2.0, [&] { ++reads; return ProcessTable::snapshot(); });
    const auto start = Clock::now();
    idle.endAll({});
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(reads, 0);
}

TEST(SessionEndingTests, TheWaitAtQuitForTheQueueEndsAfterThreeGraces) {
    // The queue is held in the middle of a collection for longer than any bound.
    HeldPace held;
    const auto reading = [] { return std::optional<ProcessTable::Table>(ProcessTable::Table{unrealRow(unreal + 1)}); };
    SessionEnding ending(0.2, reading, held.pace());
    ending.close(unrealLeader(unreal + 1));
    ASSERT_TRUE(eventually([&] { return ending.pending() == 0; }));

    const auto quit = Clock::now();
    ending.endAll({});
    const auto waited = Clock::now() - quit;
    EXPECT_GE(waited, 600ms);
    EXPECT_LT(waited, 600ms + 1500ms);
    held.release();
}

TEST(SessionEndingTests, GoingAwayEndsWhatIsQueuedTogetherWithinTheBoundOfAQuit) {
    // Eight collections that each last their whole three graces, then a real tree that only a kill
    // round ends: one after another they would take 8 × 0.6 s before the tree is even signalled again.
    constexpr double shortGrace = 0.2;
    ProcessTable::Table unreals;
    for (pid_t pid = unreal + 1; pid <= unreal + 8; ++pid)
        unreals.push_back(unrealRow(pid));
    const auto reading = [&]() -> std::optional<ProcessTable::Table> {
        auto table = ProcessTable::snapshot();
        if (table)
            table->insert(table->end(), unreals.begin(), unreals.end());
        return table;
    };
    Session session = startSession(ignoring);
    ASSERT_TRUE(waitForTree(session.shell.pid(), 2));
    const auto tree = treeOf(session.shell.pid());

    std::optional<SessionEnding> ending;
    ending.emplace(shortGrace, reading);
    for (const auto& row : unreals)
        ending->close(unrealLeader(row.pid));
    ending->close(session.root);
    const auto gone = Clock::now();
    ending.reset();
    // The collection the queue is in, the joined one here (three graces each), and room.
    EXPECT_LT(Clock::now() - gone, std::chrono::milliseconds(static_cast<int>(6 * shortGrace * 1000) + 1500));
    EXPECT_EQ(survivors(tree), std::vector<pid_t>{});
}
