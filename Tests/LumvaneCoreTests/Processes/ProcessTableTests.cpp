#include "LumvaneCore/Processes/ProcessTable.h"

#include "Support/ChildProcess.h"
#include "Support/TemporaryFolder.h"

#include <linux/sched.h>
#include <pthread.h>
#include <pty.h>
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

using lumvane::ProcessIdentity;
using lumvane::ProcessTable;
using lumvane::testing::ChildProcess;
using lumvane::testing::eventually;

namespace {

using namespace std::string_literals;

ProcessIdentity row(pid_t pid, pid_t parent, std::uint64_t startedAt = 1, bool defunct = false, bool ending = false) {
    return ProcessIdentity{pid, parent, startedAt, std::nullopt, defunct, ending};
}

std::vector<pid_t> pids(const ProcessTable::Table& table) {
    std::vector<pid_t> answer;
    for (const auto& process : table)
        answer.push_back(process.pid);
    return answer;
}

// A child that stays until the test ends.
ChildProcess idleChild(const std::function<void()>& first = {}) {
    return ChildProcess([first] {
        if (first)
            first();
        for (;;)
            ::pause();
    });
}

// The session this test runs in, as the table names it. Inside a pid namespace whose session leader
// lives outside it (a container, a CI runner), getsid answers 0: such a process holds no session
// number here.
std::optional<pid_t> ownSession() {
    const pid_t session = ::getsid(0);
    return session >= 1 ? std::optional<pid_t>(session) : std::nullopt;
}

std::optional<char> stateOf(pid_t pid) {
    const auto stat = ProcessTable::stat(pid);
    return stat ? std::optional<char>(stat->state) : std::nullopt;
}

} // namespace

TEST(ProcessTableTests, ParsesStatLinesUpToTheLastParenthesis) {
    const std::string tail = " 1 2 3 4 5 6 7 8 20 0 1 0 5000 19 20 21 22\n"; // minflt to num_threads (1), itrealvalue, starttime, ...
    struct Case { std::string line; std::optional<ProcessTable::Stat> stat; };
    const Case cases[] = {
        {"42 (bash) S 7 42 42 34816 42 4194560" + tail,
         ProcessTable::Stat{42, "bash", 'S', 7, 42, 42, 34816, 4194560, 1, 5000}},
        {"43 (a) (b c)) Z 1 43 9 0 -1 4" + tail, ProcessTable::Stat{43, "a) (b c)", 'Z', 1, 43, 9, 0, 4, 1, 5000}},
        {"44 () R 1 1 1 0 -1 0" + tail, ProcessTable::Stat{44, "", 'R', 1, 1, 1, 0, 0, 1, 5000}},
        {"45 (cut) S 1 1 1 0 -1 0 1 2 3", std::nullopt},     // ends before the start time
        {"46 (x) SS 1 1 1 0 -1 0" + tail, std::nullopt},     // a state is one letter
        {"47 (x) S one 1 1 0 -1 0" + tail, std::nullopt},
        {"x48 (x) S 1 1 1 0 -1 0" + tail, std::nullopt},
        {"49 no parenthesis", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ProcessTable::parseStat(c.line), c.stat);
    }
    const auto exiting = ProcessTable::parseStat("9 (x) Z 1 1 1 0 -1 4194316" + tail);
    ASSERT_TRUE(exiting);
    EXPECT_TRUE(exiting->isEnding());
    EXPECT_TRUE(exiting->isDefunct());
    // The first thread gone, a second one still running: exiting, but no zombie yet.
    const auto threaded = ProcessTable::parseStat("9 (x) Z 1 1 1 0 -1 4194316 1 2 3 4 5 6 7 8 20 0 2 0 5000 19\n");
    ASSERT_TRUE(threaded);
    EXPECT_TRUE(threaded->isEnding());
    EXPECT_FALSE(threaded->isDefunct());
    EXPECT_TRUE(ProcessTable::parseStat("9 (x) X 1 1 1 0 -1 0" + tail)->isGone());
}

TEST(ProcessTableTests, ParsesNulSeparatedArgumentAreas) {
    using Vector = std::vector<std::string>;
    struct Case { std::string area; std::optional<Vector> arguments; };
    const Case cases[] = {
        {"sleep\0"s "30\0"s, Vector{"sleep", "30"}},
        {"sh\0"s "\0"s "x\0"s, Vector{"sh", "", "x"}},          // an empty argument in the middle stays
        {"npm exec vite"s, Vector{"npm exec vite"}},            // a retitled process without a final NUL
        {"nginx: worker\0\0\0\0"s, Vector{"nginx: worker"}},    // padding left by a retitle
        {"caf\xC3\xA9\0\xFFx\0"s, Vector{"caf\xC3\xA9", "\xEF\xBF\xBDx"}},
        {""s, std::nullopt},                                    // kernel threads and zombies
        {"\0\0"s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.area));
        EXPECT_EQ(ProcessTable::parseArguments(c.area), c.arguments);
    }
}

TEST(ProcessTableTests, StartTimesAreMicrosecondsSince1970AndNamesAreCompletedFromTheFirstArgument) {
    EXPECT_EQ(ProcessTable::startTime(250, 1000, 100), 1'002'500'000u);
    EXPECT_EQ(ProcessTable::startTime(7, 10, 3), 12'333'333u);

    using Arguments = std::optional<std::vector<std::string>>;
    struct Case { std::string command; Arguments arguments; std::string name; };
    const Case cases[] = {
        {"bash", Arguments{{"/usr/bin/bashful"}}, "bash"},              // short names are never cut
        {"LumvaneCoreTest", Arguments{{"/b/LumvaneCoreTests", "-x"}}, "LumvaneCoreTests"},
        {"LumvaneCoreTest", Arguments{{"LumvaneCoreTests"}}, "LumvaneCoreTests"},
        {"LumvaneCoreTest", Arguments{{"node", "x"}}, "LumvaneCoreTest"}, // the argument is another name
        {"LumvaneCoreTest", Arguments{{"LumvaneCoreTest"}}, "LumvaneCoreTest"},
        {"LumvaneCoreTest", std::nullopt, "LumvaneCoreTest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessTable::fullName(c.command, c.arguments), c.name);
    }
}

TEST(ProcessTableTests, LeadershipIsSettledByAskingTheSessionOfThePid) {
    const ProcessIdentity shell = row(300, 1);
    int asks = 0;
    int waits = 0;
    auto answering = [&](std::vector<std::optional<pid_t>> answers) {
        return [&asks, answers](pid_t) { return answers[std::min<std::size_t>(asks++, answers.size() - 1)]; };
    };
    auto waiting = [&] { ++waits; };

    EXPECT_EQ(ProcessTable::leadership(300, [](pid_t) { return 300; }), 300);
    EXPECT_EQ(ProcessTable::leadership(300, [](pid_t) { return 299; }), std::nullopt);
    EXPECT_EQ(ProcessTable::settling(shell, [](pid_t) { return 300; }).leads, 300);
    EXPECT_EQ(ProcessTable::settling(shell, [](pid_t) { return std::nullopt; }), shell);

    // A shell that never leads: every ask is made and waited after.
    EXPECT_EQ(ProcessTable::settled(shell, answering({299}), waiting, 250), shell);
    EXPECT_EQ(asks, 250);
    EXPECT_EQ(waits, 250);

    // A shell that leads after three asks.
    asks = waits = 0;
    EXPECT_EQ(ProcessTable::settled(shell, answering({299, 299, 300}), waiting, 250).leads, 300);
    EXPECT_EQ(asks, 3);
    EXPECT_EQ(waits, 2);

    // A shell that exits during the poll: the first unanswered ask ends it.
    asks = waits = 0;
    EXPECT_EQ(ProcessTable::settled(shell, answering({299, std::nullopt}), waiting, 250), shell);
    EXPECT_EQ(asks, 2);

    // Already leading, no pid, no asks allowed: nothing is asked.
    asks = 0;
    ProcessIdentity leading = shell;
    leading.leads = 300;
    EXPECT_EQ(ProcessTable::settled(leading, answering({1}), waiting, 250), leading);
    EXPECT_EQ(ProcessTable::settled(row(0, 1), answering({0}), waiting, 250), row(0, 1));
    EXPECT_EQ(ProcessTable::settled(shell, answering({300}), waiting, 0), shell);
    EXPECT_EQ(ProcessTable::settling(leading, answering({1})), leading);
    EXPECT_EQ(asks, 0);
}

TEST(ProcessTableTests, NumbersInUseHoldEveryPidAndSessionOfAConsistentSweep) {
    const ProcessTable::Table stable{row(1, 0), row(200, 1), row(201, 200), row(202, 200, 1, true), row(203, 1, 1, false, true)};
    std::map<pid_t, pid_t> sessions{{200, 200}, {201, 150}};
    int reads = 0;
    int asks = 0;
    auto asking = [&](pid_t pid) -> std::optional<pid_t> {
        ++asks;
        const auto found = sessions.find(pid);
        return found == sessions.end() ? std::nullopt : std::optional<pid_t>(found->second);
    };

    // A stable table: one round of asks (not of defunct, exiting or pid-1 rows), one to confirm.
    const auto numbers = ProcessTable::numbersInUse([&] { ++reads; return stable; }, asking);
    EXPECT_EQ(numbers, (std::set<pid_t>{1, 150, 200, 201, 202, 203}));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(asks, 2);

    // An unanswered process that still lives with the same start time fails every sweep.
    sessions.erase(201);
    reads = 0;
    EXPECT_EQ(ProcessTable::numbersInUse([&] { ++reads; return stable; }, asking), std::nullopt);
    EXPECT_EQ(reads, 8);

    // When it has exited by the next round, the sweep goes on; its pid was seen, so it counts.
    const std::vector<ProcessTable::Table> rounds{stable, {row(1, 0), row(200, 1), row(202, 200, 1, true)}};
    reads = 0;
    EXPECT_EQ(ProcessTable::numbersInUse([&] { return rounds[std::min(reads++, 1)]; }, asking),
              (std::set<pid_t>{1, 200, 201, 202, 203}));
    EXPECT_EQ(reads, 2);  // the round that asked, and one that finds it gone and nothing new to ask

    // A table that never stops changing: 4 sweeps of 8 rounds, then none.
    reads = 0;
    std::uint64_t start = 1;
    EXPECT_EQ(ProcessTable::numbersInUse([&] { ++reads; return ProcessTable::Table{row(500, 1, start++)}; },
                                         [](pid_t) { return 1; }),
              std::nullopt);
    EXPECT_EQ(reads, 32);
    // A kernel thread is in no session: its answer 0 neither counts nor fails the sweep.
    EXPECT_EQ(ProcessTable::numbersInUse([] { return ProcessTable::Table{row(2, 0), row(40, 2)}; },
                                         [](pid_t) { return 0; }),
              (std::set<pid_t>{2, 40}));
    EXPECT_EQ(ProcessTable::numbersInUse([] { return std::nullopt; }, asking), std::nullopt);
    EXPECT_EQ(ProcessTable::numbersInUse([] { return ProcessTable::Table{}; }, asking), std::set<pid_t>{});

    EXPECT_FALSE(ProcessTable::numberWasFree(1, std::set<pid_t>{}));
    EXPECT_FALSE(ProcessTable::numberWasFree(500, std::nullopt));
    EXPECT_TRUE(ProcessTable::numberWasFree(500, std::set<pid_t>{400}));
    EXPECT_FALSE(ProcessTable::numberWasFree(400, std::set<pid_t>{400}));
}

TEST(ProcessTableTests, TreesFollowTheParentMapWhateverTheTableOrder) {
    const ProcessTable::Table table{row(30, 20), row(7, 7), row(10, 1), row(21, 10), row(20, 10), row(31, 30), row(40, 7)};
    EXPECT_EQ(pids(ProcessTable::tree(10, table)), (std::vector<pid_t>{10, 21, 20, 30, 31}));
    EXPECT_EQ(pids(ProcessTable::tree(7, table)), (std::vector<pid_t>{7, 40}));  // a row that is its own parent
    EXPECT_EQ(pids(ProcessTable::tree(31, table)), (std::vector<pid_t>{31}));
    EXPECT_TRUE(ProcessTable::tree(99, table).empty());
    EXPECT_TRUE(ProcessTable::tree(0, table).empty());
    EXPECT_TRUE(ProcessTable::tree(10, {}).empty());

    ProcessTable::Table spared;
    const auto kept = ProcessTable::tree(10, table, [](const ProcessIdentity& p) { return p.pid == 20 || p.pid == 10; }, spared);
    EXPECT_EQ(pids(kept), (std::vector<pid_t>{10, 21}));  // the first process is always taken
    EXPECT_EQ(pids(spared), (std::vector<pid_t>{20}));   // and 30, 31 below it are not visited
}

TEST(ProcessTableTests, ReadsThisProcessAndRefusesPidsBelowOne) {
    const auto table = ProcessTable::snapshot();
    ASSERT_TRUE(table);
    const auto self = std::find_if(table->begin(), table->end(), [](const auto& p) { return p.pid == ::getpid(); });
    ASSERT_NE(self, table->end());
    EXPECT_EQ(self->parent, ::getppid());
    EXPECT_FALSE(self->leads);  // a snapshot never fills it
    const auto identity = ProcessTable::identity(::getpid());
    ASSERT_TRUE(identity);
    EXPECT_TRUE(identity->isSameProcess(*self));
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_LE(identity->startedAt, static_cast<std::uint64_t>(now) + 2'000'000);
    EXPECT_GT(identity->startedAt, static_cast<std::uint64_t>(now) - 3'600'000'000);

    for (const pid_t pid : {0, -5}) {
        SCOPED_TRACE(pid);
        EXPECT_FALSE(ProcessTable::identity(pid));
        EXPECT_FALSE(ProcessTable::session(pid));
        EXPECT_FALSE(ProcessTable::look(pid));
        EXPECT_FALSE(ProcessTable::workingDirectory(pid));
        EXPECT_FALSE(ProcessTable::arguments(pid));
        EXPECT_FALSE(ProcessTable::boundedArguments(pid));
    }
    EXPECT_EQ(ProcessTable::session(::getpid()), ownSession());
    EXPECT_EQ(ProcessTable::sessionNumber(::getpid()), ::getsid(0));
    EXPECT_FALSE(ProcessTable::sessionNumber(0));

    // The real table holds kernel threads, which are in no session, and the sweep still settles.
    // A sweep rightly gives up while processes start faster than it can ask them (the other tests
    // of a parallel run fork all the time), so it is given a few seconds to find a calm moment.
    std::optional<std::set<pid_t>> numbers;
    ASSERT_TRUE(eventually([&] { return (numbers = ProcessTable::numbersInUse()).has_value(); },
                           std::chrono::milliseconds(20000)));
    EXPECT_TRUE(numbers->contains(::getpid()));
    if (const auto session = ownSession()) {
        EXPECT_TRUE(numbers->contains(*session));
    }
    EXPECT_FALSE(numbers->contains(0));
}

TEST(ProcessTableTests, TellsSessionLeadersGroupsAndTerminalsApart) {
    ChildProcess leader = idleChild([] { ::setsid(); });
    ChildProcess member = idleChild();
    ASSERT_TRUE(eventually([&] { return ProcessTable::session(leader.pid()) == leader.pid(); }));

    const auto led = ProcessTable::identity(leader.pid());
    ASSERT_TRUE(led);
    EXPECT_EQ(led->leads, leader.pid());
    EXPECT_EQ(led->parent, ::getpid());
    const auto look = ProcessTable::look(leader.pid());
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->leadsSession);
    EXPECT_FALSE(look->hasTerminal);
    EXPECT_EQ(look->startedAt, led->startedAt);

    const auto follower = ProcessTable::identity(member.pid());
    ASSERT_TRUE(follower);
    EXPECT_FALSE(follower->leads);
    EXPECT_EQ(ProcessTable::session(member.pid()), ownSession());

    // A process group with several members.
    ChildProcess groupLeader = idleChild([] { ::setpgid(0, 0); });
    const pid_t group = groupLeader.pid();
    ::setpgid(group, group);
    ChildProcess second = idleChild([group] { ::setpgid(0, group); });
    ChildProcess third = idleChild([group] { ::setpgid(0, group); });
    ASSERT_TRUE(eventually([&] {
        const auto a = ProcessTable::stat(second.pid()), b = ProcessTable::stat(third.pid());
        return a && b && a->group == group && b->group == group;
    }));
    const auto table = ProcessTable::snapshot();
    ASSERT_TRUE(table);
    std::set<pid_t> inGroup;
    for (const auto& process : *table)
        if (ProcessTable::stat(process.pid) && ProcessTable::stat(process.pid)->group == group)
            inGroup.insert(process.pid);
    EXPECT_EQ(inGroup, (std::set<pid_t>{group, second.pid(), third.pid()}));
    // The group read the row names use lists each member once.
    const auto live = ProcessTable::liveMembers(group);
    ASSERT_TRUE(live);
    std::multiset<pid_t> listed;
    for (const auto& program : *live)
        listed.insert(program.pid);
    EXPECT_EQ(listed, (std::multiset<pid_t>{group, second.pid(), third.pid()}));
}

TEST(ProcessTableTests, MarksZombiesAndExitingProcesses) {
    ChildProcess zombie([] {});
    ASSERT_TRUE(eventually([&] { return stateOf(zombie.pid()) == 'Z'; }));
    auto identity = ProcessTable::identity(zombie.pid());
    ASSERT_TRUE(identity);
    EXPECT_TRUE(identity->isDefunct);
    EXPECT_FALSE(ProcessTable::arguments(zombie.pid()));

    // A process whose main thread has left while another thread runs stays in the middle of its
    // exit until that thread ends.
    ChildProcess exiting([] {
        pthread_t thread;
        ::pthread_create(&thread, nullptr, [](void*) -> void* { for (;;) ::pause(); }, nullptr);
        ::syscall(SYS_exit, 0);  // ends this thread only, without unwinding through the test
    });
    ASSERT_TRUE(eventually([&] {
        const auto read = ProcessTable::identity(exiting.pid());
        return read && read->isEnding;
    }));
    const auto table = ProcessTable::snapshot();
    ASSERT_TRUE(table);
    const auto row = std::find_if(table->begin(), table->end(), [&](const auto& p) { return p.pid == exiting.pid(); });
    ASSERT_NE(row, table->end());
    EXPECT_TRUE(row->isEnding);
    EXPECT_FALSE(row->isDefunct);  // its other thread still runs and must still be signalled

    zombie.reap(true);
    EXPECT_FALSE(ProcessTable::identity(zombie.pid()));  // gone is none, never an error
    EXPECT_FALSE(ProcessTable::look(zombie.pid()));
}

TEST(ProcessTableTests, TheRowsOfRootsAreTheirOwnRowsUntilOneIsAZombie) {
    ChildProcess first = idleChild();
    ChildProcess second = idleChild([] { ::setsid(); });
    ChildProcess gone([] {});
    const pid_t goneNumber = gone.pid();
    gone.reap(true);
    const auto table = ProcessTable::snapshot();
    ASSERT_TRUE(table);
    auto rowIn = [](const ProcessTable::Table& rows, pid_t pid) -> std::optional<ProcessIdentity> {
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& p) { return p.pid == pid; });
        return found == rows.end() ? std::nullopt : std::optional(*found);
    };

    // Live roots, one given twice, a gone one and a refused number: their rows alone, as the
    // whole table gives them.
    const auto rows = ProcessTable::rowsOf({second.pid(), first.pid(), goneNumber, first.pid(), 0});
    ASSERT_TRUE(rows);
    auto listed = pids(*rows);
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<pid_t>{std::min(first.pid(), second.pid()), std::max(first.pid(), second.pid())}));
    for (const pid_t pid : {first.pid(), second.pid()}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(rowIn(*rows, pid), rowIn(*table, pid));
    }
    EXPECT_EQ(ProcessTable::rowsOf({}), ProcessTable::Table{});

    // A zombie root's session may live on in processes that are no longer its children: the
    // whole table is read, this process among it.
    ChildProcess zombie([] {});
    ASSERT_TRUE(eventually([&] { return stateOf(zombie.pid()) == 'Z'; }));
    const auto whole = ProcessTable::rowsOf({first.pid(), zombie.pid()});
    ASSERT_TRUE(whole);
    ASSERT_TRUE(rowIn(*whole, zombie.pid()));
    EXPECT_TRUE(rowIn(*whole, zombie.pid())->isDefunct);
    EXPECT_TRUE(rowIn(*whole, ::getpid()));
    EXPECT_TRUE(rowIn(*whole, first.pid()));
}

TEST(ProcessTableTests, ReadsTheForegroundGroupOfAPseudoTerminal) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ChildProcess shell = idleChild([slave] {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
    });
    ::close(slave);
    EXPECT_TRUE(eventually([&] { return ProcessTable::foregroundGroup(master) == shell.pid(); }));
    const auto look = ProcessTable::look(shell.pid());
    ASSERT_TRUE(look);
    EXPECT_TRUE(look->hasTerminal);
    EXPECT_TRUE(look->leadsSession);

    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    EXPECT_EQ(ProcessTable::foregroundGroup(pipe[0]), std::nullopt);
    EXPECT_EQ(ProcessTable::foregroundGroup(-1), std::nullopt);
    ::close(pipe[0]);
    ::close(pipe[1]);
    shell.end();
    ::close(master);
}

// The kernel marks the path of a removed folder with " (deleted)": such a folder is none, while a
// folder truly named so is read as itself.
TEST(ProcessTableTests, ARemovedWorkingFolderIsNone) {
    struct Case {
        const char* name;
        const char* folder;
        bool removed;
        const char* beside; // another folder, when there is one
    };
    const Case cases[] = {
        {"a folder named like the mark", "kept (deleted)", false, nullptr},
        {"a removed folder", "removed", true, nullptr},
        {"a removed folder named like the mark", "gone (deleted)", true, nullptr},
        {"a removed folder beside one named as the mark makes it", "twin", true, "twin (deleted)"},
    };
    lumvane::testing::TemporaryFolder folder;
    const std::filesystem::path base = std::filesystem::canonical(folder.path());
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string place = (base / each.folder).string();
        std::filesystem::create_directory(place);
        if (each.beside)
            std::filesystem::create_directory(base / each.beside);
        ChildProcess inside = ChildProcess::running({"sleep", "30"}, [place] { (void)::chdir(place.c_str()); });
        ASSERT_TRUE(eventually([&] { return ProcessTable::workingDirectory(inside.pid()) == place; }));
        if (each.removed)
            std::filesystem::remove(place);
        EXPECT_EQ(ProcessTable::workingDirectory(inside.pid()), each.removed ? std::nullopt : std::optional(place));
    }
}

TEST(ProcessTableTests, ReadsWorkingFoldersAndArgumentVectors) {
    lumvane::testing::TemporaryFolder folder;
    const std::string place = std::filesystem::canonical(folder.path()).string() + "/caf\xC3\xA9 dir";
    std::filesystem::create_directory(place);
    ChildProcess settled = ChildProcess::running({"sleep", "30"}, [place] { (void)::chdir(place.c_str()); });
    ASSERT_TRUE(eventually([&] { return ProcessTable::workingDirectory(settled.pid()) == place; }));
    EXPECT_TRUE(eventually([&] { return ProcessTable::arguments(settled.pid()) == std::vector<std::string>{"sleep", "30"}; }));

    // The argument area of the shell: "sh", "-c", the script and one padding argument.
    const std::string script = "sleep 30; :";
    auto padded = [&](std::size_t area) {
        return std::string(area - 3 - 3 - (script.size() + 1) - 1, 'x');
    };
    ChildProcess exact = ChildProcess::running({"sh", "-c", script, padded(ProcessTable::argumentsLimit)});
    ChildProcess over = ChildProcess::running({"sh", "-c", script, padded(ProcessTable::argumentsLimit + 1)});
    // Until the child has executed the shell its area is this test program's, whatever its length.
    auto executed = [&](pid_t pid) {
        const auto arguments = ProcessTable::arguments(pid);
        return arguments && arguments->size() == 4 && arguments->front() == "sh";
    };
    ASSERT_TRUE(eventually([&] { return executed(over.pid()); }));
    ASSERT_TRUE(eventually([&] { return executed(exact.pid()); }));
    EXPECT_EQ(ProcessTable::boundedArguments(exact.pid()), ProcessTable::arguments(exact.pid()));
    EXPECT_EQ(ProcessTable::boundedArguments(over.pid()), std::nullopt);
    EXPECT_EQ(ProcessTable::arguments(over.pid())->back(), padded(ProcessTable::argumentsLimit + 1));
}

TEST(ProcessTableTests, PidAndStartTimeTellAReusedNumberApart) {
    ChildProcess first = idleChild();
    const auto before = ProcessTable::identity(first.pid());
    ASSERT_TRUE(before);
    const pid_t number = first.pid();
    first.end();

    // Choosing the pid of a new process needs CAP_SYS_ADMIN.
    clone_args arguments{};
    arguments.exit_signal = SIGCHLD;
    pid_t wanted = number;
    arguments.set_tid = reinterpret_cast<std::uint64_t>(&wanted);
    arguments.set_tid_size = 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the start clock ticks 100 times a second
    const long reused = ::syscall(SYS_clone3, &arguments, sizeof arguments);
    if (reused == 0) {
        for (;;)
            ::pause();
    }
    if (reused < 0)
        GTEST_SKIP() << "cannot choose a pid here";
    struct Reaper {
        pid_t pid;
        ~Reaper() { ::kill(pid, SIGKILL); ::waitpid(pid, nullptr, 0); }
    } reaper{static_cast<pid_t>(reused)};

    ASSERT_EQ(reused, number);
    const auto after = ProcessTable::identity(number);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->pid, before->pid);
    EXPECT_NE(after->startedAt, before->startedAt);
    EXPECT_FALSE(after->isSameProcess(*before));
    EXPECT_NE(after->mark(), before->mark());
}
