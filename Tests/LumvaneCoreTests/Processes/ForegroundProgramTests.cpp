#include "LumvaneCore/Processes/ForegroundProgram.h"
#include "LumvaneCore/Processes/ProcessTable.h"

#include "Support/ChildProcess.h"

#include <pty.h>

#include <gtest/gtest.h>

#include <map>

using lumvane::ForegroundProgram;
using lumvane::ProcessTable;
using lumvane::testing::ChildProcess;
using lumvane::testing::eventually;

namespace {

using Vector = std::vector<std::string>;
using Arguments = ForegroundProgram::Arguments;

ForegroundProgram program(pid_t pid, std::uint64_t startedAt, std::string name) {
    return ForegroundProgram{pid, startedAt, std::move(name)};
}

// Argument vectors by pid; a pid not listed cannot be read.
ForegroundProgram::ArgumentReading vectors(std::map<pid_t, Vector> table) {
    return [table](pid_t pid) -> Arguments {
        const auto found = table.find(pid);
        return found == table.end() ? Arguments() : Arguments(found->second);
    };
}

} // namespace

TEST(ForegroundProgramTests, SplitsWordsAndFileNames) {
    EXPECT_EQ(ForegroundProgram::words("npm exec\tvite"), (Vector{"npm", "exec", "vite"}));
    EXPECT_EQ(ForegroundProgram::words("  a\xC2\xA0" "b\xE2\x80\xA8" "c\xE2\x80\x8B" "d\x01" "e  "),
              (Vector{"a", "b", "c", "d", "e"}));  // no-break space, line separator, zero width space, control
    EXPECT_EQ(ForegroundProgram::words(" \t "), Vector{});
    EXPECT_EQ(ForegroundProgram::fileName("/usr/local/bin/node"), "node");
    EXPECT_EQ(ForegroundProgram::fileName("bin//vite/"), "vite");
    EXPECT_EQ(ForegroundProgram::fileName("zsh"), "zsh");
    EXPECT_EQ(ForegroundProgram::fileName("//"), std::nullopt);
    EXPECT_EQ(ForegroundProgram::fileName(""), std::nullopt);
}

TEST(ForegroundProgramTests, NamesTheProgramFromItsOwnArguments) {
    const ForegroundProgram node = program(10, 1, "node");
    struct Case { Arguments arguments; std::string name; };
    const Case cases[] = {
        {std::nullopt, "node"},
        {Vector{"node", "node_modules/.bin/vite"}, "vite"},
        {Vector{"/bin/zsh", "-l"}, "zsh"},
        {Vector{"/opt/my\x07tool --flag"}, "my"},      // a control ends a word
        {Vector{" "}, "node"},
        {Vector{"\x07"}, "node"},                      // cleans to nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(node.rowName(c.arguments), c.name);
    }
}

TEST(ForegroundProgramTests, LooksPastShellsToTheOldestMemberThatNamesAKnownProgram) {
    const ForegroundProgram shell = program(100, 50, "zsh");
    int memberReads = 0;
    auto members = [&](std::optional<std::vector<ForegroundProgram>> listed) {
        return [&memberReads, listed] { ++memberReads; return listed; };
    };
    const std::vector<ForegroundProgram> group{shell, program(103, 70, "git"), program(102, 60, "less"),
                                               program(104, 70, "node")};

    // less is older but names nothing known; git comes next.
    EXPECT_EQ(shell.rowName(members(group), vectors({{100, {"-zsh"}}, {102, {"less"}}, {103, {"git", "log"}}})), "git");
    EXPECT_EQ(memberReads, 1);
    // Without readable vectors the members' own names are tried; ties in start time go to the lower pid.
    EXPECT_EQ(shell.rowName(members(group), vectors({})), "git");
    // A member's launcher walk counts first.
    EXPECT_EQ(shell.rowName(members(group), vectors({{103, {"npx", "vitest"}}})), "vitest");
    // Nothing known: the shell's own name.
    EXPECT_EQ(shell.rowName(members(std::vector<ForegroundProgram>{shell, program(102, 60, "less")}), vectors({})), "zsh");
    EXPECT_EQ(shell.rowName(members(std::nullopt), vectors({{100, {"-zsh"}}})), "-zsh");

    // A program that is not a wrapper never lists the members.
    memberReads = 0;
    EXPECT_EQ(program(7, 1, "node").rowName(members(group), vectors({{7, {"node", "vite.js"}}})), "vite");
    EXPECT_EQ(program(7, 1, "vim").rowName(members(group), vectors({})), "vim");
    EXPECT_EQ(memberReads, 0);
    // A bare interpreter is a wrapper.
    EXPECT_EQ(program(7, 1, "node").rowName(members(group), vectors({{7, {"node", "server.js"}}})), "git");
}

TEST(ForegroundProgramTests, StandsInForAGroupWhoseLeaderIsGone) {
    using Member = ProcessTable::Member;
    const pid_t group = 200;
    const std::vector<Member> members{
        {group, false, program(205, 30, "short-b")},
        {group, true, program(201, 10, "zombie")},
        {group, false, std::nullopt},               // nameless
        {999, false, program(206, 5, "elsewhere")}, // another group
        {group, false, program(204, 30, "short-a")},
    };
    auto rereads = [](std::map<pid_t, Member> table) {
        return [table](pid_t pid) -> std::optional<Member> {
            const auto found = table.find(pid);
            return found == table.end() ? std::nullopt : std::optional<Member>(found->second);
        };
    };
    EXPECT_EQ(ProcessTable::running(group, members), (std::vector<ForegroundProgram>{program(205, 30, "short-b"), program(204, 30, "short-a")}));
    // The oldest live member, the lower pid on a tie, with its whole name from a second read.
    EXPECT_EQ(ProcessTable::standIn(group, members, rereads({{204, {group, false, program(204, 30, "short-a-whole-name")}}})),
              program(204, 30, "short-a-whole-name"));
    // A second read of another process (another start, or another group) is not taken.
    EXPECT_EQ(ProcessTable::standIn(group, members, rereads({{204, {group, false, program(204, 31, "reused")}}})),
              program(204, 30, "short-a"));
    EXPECT_EQ(ProcessTable::standIn(group, members, rereads({{204, {7, false, program(204, 30, "moved")}}})),
              program(204, 30, "short-a"));
    // The leader, when listed alive, is chosen whatever its age.
    std::vector<Member> withLeader = members;
    withLeader.push_back({group, false, program(group, 99, "leader")});
    EXPECT_EQ(ProcessTable::standIn(group, withLeader, rereads({})), program(group, 99, "leader"));
    EXPECT_EQ(ProcessTable::standIn(group, {{group, true, program(201, 1, "zombie")}}, rereads({})), std::nullopt);
}

TEST(ForegroundProgramTests, ReadsTheProgramInFrontOfAPseudoTerminal) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // A shell-like leader of its own session, with a job in a group of its own brought to the
    // front, as a shell does it.
    ChildProcess shell([slave, ready] {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            char* arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
            ::execvp("sleep", arguments);
            ::_exit(127);
        }
        ::setpgid(job, job);
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(slave, job);
        (void)!::write(ready[1], &job, sizeof job);
        for (;;)
            ::pause();
    });
    ::close(slave);
    pid_t job = 0;
    ASSERT_EQ(::read(ready[0], &job, sizeof job), static_cast<ssize_t>(sizeof job));
    ::close(ready[0]);
    ::close(ready[1]);

    ASSERT_TRUE(eventually([&] { return ProcessTable::foregroundGroup(master) == job; }));
    ASSERT_TRUE(eventually([&] {
        const auto front = ProcessTable::foregroundProgram(job);
        return front && front->name == "sleep";
    }));
    const auto front = ProcessTable::foregroundProgram(job);
    EXPECT_EQ(front->pid, job);
    EXPECT_EQ(front->startedAt, ProcessTable::identity(job)->startedAt);
    EXPECT_EQ(ProcessTable::liveMembers(job), std::vector<ForegroundProgram>{*front});
    // The new program's name is set a moment before its argument area.
    EXPECT_TRUE(eventually([&] { return ProcessTable::commandLine(job) == "sleep 30"; }));

    // The shell itself: this test program, whose command name the kernel cut at 15 bytes.
    const auto leader = ProcessTable::foregroundProgram(shell.pid());
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->name, "LumvaneCoreTests");

    // The job's leader gone, its group is empty: nothing is in front.
    ::kill(job, SIGKILL);
    EXPECT_TRUE(eventually([&] { return !ProcessTable::foregroundProgram(job); }));
    EXPECT_EQ(ProcessTable::foregroundProgram(0), std::nullopt);
    EXPECT_EQ(ProcessTable::liveMembers(-1), std::nullopt);
    shell.end();
    ::close(master);
}

TEST(ForegroundProgramTests, AGroupWhoseLeaderIsAZombieIsNamedAfterItsOldestLiveMember) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // A session of its own whose job leader has exited unreaped; the job's own child, handed to
    // another parent when the leader died, still runs in the job's group.
    ChildProcess shell([ready] {
        ::setsid();
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            if (::fork() == 0) {
                char* arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
                ::execvp("sleep", arguments);
                ::_exit(127);
            }
            ::_exit(0);
        }
        ::setpgid(job, job);
        (void)!::write(ready[1], &job, sizeof job);
        for (;;)
            ::pause();
    });
    pid_t job = 0;
    ASSERT_EQ(::read(ready[0], &job, sizeof job), static_cast<ssize_t>(sizeof job));
    ::close(ready[0]);
    ::close(ready[1]);

    ASSERT_TRUE(eventually([&] { const auto leader = ProcessTable::stat(job); return leader && leader->isDefunct(); }));
    std::optional<ForegroundProgram> front;
    ASSERT_TRUE(eventually([&] {
        front = ProcessTable::foregroundProgram(job);
        return front && front->name == "sleep";
    }));
    EXPECT_NE(front->pid, job);
    EXPECT_EQ(ProcessTable::stat(front->pid)->group, job);
    EXPECT_EQ(ProcessTable::liveMembers(job), std::vector<ForegroundProgram>{*front});
}
