#include "LumvaneCore/SessionEnding.h"

#include "Support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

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

// The daemon started in the tree whose arguments end with `last`.
std::optional<ProcessIdentity> daemon(const std::string& last) {
    const auto table = ProcessTable::snapshot().value_or(ProcessTable::Table{});
    for (const auto& row : table) {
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
        EXPECT_NE(session.shell.reap(true), -1);
    }
}

TEST(SessionEndingTests, TheDaemonThatMatchesTheSparingRuleOutlivesItsSession) {
    SessionEnding ending(grace, ProcessTable::snapshot);
    Session session = startSession(daemons);
    std::optional<ProcessIdentity> kept, other;
    ASSERT_TRUE(eventually([&] {
        kept = daemon("--managed-daemon");
        other = daemon("--listen");
        return kept && other;
    }));
    session.shell.alsoEnd(kept->pid);
    session.shell.alsoEnd(other->pid);
    ASSERT_TRUE(eventually([&] { return treeOf(kept->pid).size() == 2; }));  // the daemon and its sleep
    const auto keptTree = treeOf(kept->pid);
    const auto otherTree = treeOf(other->pid);

    ending.endAll({session.root});
    EXPECT_TRUE(treeOf(session.shell.pid()).empty());
    EXPECT_TRUE(survivors(otherTree).empty());
    EXPECT_EQ(survivors(keptTree).size(), keptTree.size());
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
    // A process that cannot exist, and a pace held shut until the test opens it, so the queue stays
    // busy with the first batch while the next ones are counted.
    constexpr pid_t base = 2'000'000'000;
    Session three = startSession("sleep 100 & sleep 100 & wait");
    ASSERT_TRUE(waitForTree(three.shell.pid(), 3));
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    bool readable = true;
    auto row = [](pid_t pid, pid_t parent) { return ProcessIdentity{pid, parent, 1, std::nullopt, false, false}; };
    auto reading = [&]() -> std::optional<ProcessTable::Table> {
        std::lock_guard<std::mutex> hold(lock);
        if (!readable)
            return std::nullopt;
        auto table = ProcessTable::snapshot();
        if (table)
            table->push_back(row(base + 1, 1));
        return table;
    };
    SessionProcess::Pace pace{[] { return Clock::now(); }, [&] {
        std::unique_lock<std::mutex> hold(lock);
        opened.wait(hold, [&] { return open; });
        hold.unlock();
        std::this_thread::sleep_for(5ms);
    }};
    auto leader = [&](pid_t pid) {
        ProcessIdentity started = row(pid, 1);
        started.leads = pid;
        return SessionRoot{started, false};
    };
    SessionEnding ending(0.2, reading, pace);

    ending.close(std::nullopt);
    ending.close(SessionRoot{row(base + 99, 1), false});  // gone, and neither leading nor free
    EXPECT_EQ(ending.pending(), 0u);

    ending.close(leader(base + 1));
    EXPECT_TRUE(eventually([&] { return ending.pending() == 0; }));  // taken by the queue, which now waits
    ending.close(three.root);                                        // three processes
    {
        std::lock_guard<std::mutex> hold(lock);
        readable = false;
    }
    ending.close(leader(base + 20));  // unsettled: counts 1
    EXPECT_EQ(ending.pending(), 4u);

    {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        readable = true;
    }
    opened.notify_all();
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
