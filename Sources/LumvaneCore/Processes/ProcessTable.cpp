#include "LumvaneCore/Processes/ProcessTable.h"

#include "LumvaneCore/ProgramOutput/TerminalTitle.h"
#include "LumvaneCore/Foundation/Utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>
#include <unordered_set>

namespace lumvane {
namespace {

constexpr std::uint32_t processExiting = 0x4; // PF_EXITING in the stat flags
constexpr std::size_t commandCut = 15;        // the kernel keeps 15 bytes of a command name
constexpr int tableTries = 4;
constexpr int sweepTries = 4;
constexpr int sweepRounds = 8;

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// A path below /proc/<pid>/, built on the stack.
struct ProcPath {
    std::array<char, 64> text{};
    ProcPath(pid_t pid, const char* leaf) {
        std::snprintf(text.data(), text.size(), "/proc/%d/%s", static_cast<int>(pid), leaf);
    }
    ProcPath(pid_t pid, pid_t thread, const char* leaf) {
        std::snprintf(text.data(), text.size(), "/proc/%d/task/%d/%s", static_cast<int>(pid), static_cast<int>(thread), leaf);
    }
    const char* c_str() const { return text.data(); }
};

// Whether both paths lead to one file.
bool sameFile(const char* one, const char* other) {
    struct stat first{}, second{};
    return ::stat(one, &first) == 0 && ::stat(other, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Reads a /proc file whole. None when it cannot be opened or read (typically: the process has
// vanished) or, with a cap, when it holds more than `cap` bytes.
std::optional<std::string> readWhole(const char* path, std::optional<std::size_t> cap) {
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::string content;
    std::array<char, 4096> chunk{};
    bool failed = false;
    for (;;) {
        const ssize_t count = ::read(descriptor, chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            failed = true;
            break;
        }
        if (count == 0)
            break;
        content.append(chunk.data(), static_cast<std::size_t>(count));
        if (cap && content.size() > *cap) {
            failed = true;
            break;
        }
    }
    ::close(descriptor);
    if (failed)
        return std::nullopt;
    return content;
}

// The stat line is read into a stack buffer: it is read for every process of every snapshot. The
// path is absolute, or relative to `folder`, an open descriptor of /proc.
std::optional<ProcessTable::Stat> readStat(int folder, const char* path, pid_t pid) {
    const int descriptor = ::openat(folder, path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::array<char, 1024> line;
    ssize_t count;
    do
        count = ::read(descriptor, line.data(), line.size());
    while (count < 0 && errno == EINTR);
    ::close(descriptor);
    if (count <= 0)
        return std::nullopt;
    auto stat = ProcessTable::parseStat(std::string_view(line.data(), static_cast<std::size_t>(count)));
    if (!stat || stat->pid != pid)
        return std::nullopt;
    return stat;
}

// Boot time in whole seconds since 1970. The kernel derives it from the clock and the uptime, so
// it can move by a second between reads; it is read once per run, which keeps every start time of
// one run on the same footing.
std::uint64_t bootSeconds() {
    static const std::uint64_t seconds = [] {
        const auto content = readWhole("/proc/stat", std::nullopt);
        if (!content)
            return std::uint64_t{0};
        const std::string_view text = *content;
        const std::size_t at = text.find("\nbtime ");
        if (at == std::string_view::npos)
            return std::uint64_t{0};
        const std::size_t start = at + 7;
        const std::size_t end = text.find('\n', start);
        std::uint64_t value = 0;
        if (!parseNumber(text.substr(start, end - start), value))
            return std::uint64_t{0};
        return value;
    }();
    return seconds;
}

long ticksPerSecond() {
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks;
}

ProcessIdentity identityFrom(const ProcessTable::Stat& stat) {
    ProcessIdentity identity;
    identity.pid = stat.pid;
    identity.parent = stat.parent;
    identity.startedAt = ProcessTable::startTime(stat.startTicks, bootSeconds(), ticksPerSecond());
    identity.isDefunct = stat.isDefunct();
    identity.isEnding = stat.isEnding();
    return identity;
}

bool isAllDigits(const char* name) {
    if (*name == '\0')
        return false;
    for (; *name != '\0'; ++name)
        if (*name < '0' || *name > '9')
            return false;
    return true;
}

// Calls `visit` with the stat of every process in /proc; processes that vanish while the folder
// is walked are skipped. False when /proc cannot be listed, also when the listing breaks off half
// way: a table that silently lacks processes would report them gone.
template <typename Visit>
bool forEachProcess(Visit&& visit) {
    DIR* folder = nullptr;
    for (int tries = 0; folder == nullptr && tries < tableTries; ++tries)
        folder = ::opendir("/proc");
    if (folder == nullptr)
        return false;
    // Each stat file is opened relative to the folder, which spares the kernel the lookup of /proc
    // for every process; the path is the entry's own name, so nothing is formatted either.
    std::array<char, 32> path;
    constexpr char leaf[] = "/stat";
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr)
            break;
        const std::string_view name(entry->d_name);
        pid_t pid = 0;
        if (!isAllDigits(entry->d_name) || !parseNumber(name, pid) || name.size() + sizeof leaf > path.size())
            continue;
        std::copy(leaf, leaf + sizeof leaf, std::copy(name.begin(), name.end(), path.begin()));
        if (auto stat = readStat(::dirfd(folder), path.data(), pid); stat && !stat->isGone())
            visit(*stat);
    }
    const bool listed = errno == 0;
    ::closedir(folder);
    return listed;
}

// Pids listed in a /proc children file ("12 34 ").
void appendListed(std::string_view listed, std::vector<pid_t>& pids) {
    while (!listed.empty()) {
        const std::size_t end = std::min(listed.find(' '), listed.size());
        pid_t pid = 0;
        if (parseNumber(listed.substr(0, end), pid))
            pids.push_back(pid);
        listed.remove_prefix(std::min(end + 1, listed.size()));
    }
}

// The leader and its descendants, through the kernel's per-thread children lists; none when the
// leader's list cannot be read (the kernel keeps no such lists, or the leader is gone).
std::optional<std::vector<pid_t>> descendantsOf(pid_t leader) {
    std::vector<pid_t> found{leader};
    for (std::size_t next = 0; next < found.size(); ++next) {
        const pid_t pid = found[next];
        DIR* threads = ::opendir(ProcPath(pid, "task").c_str());
        if (threads == nullptr) {
            if (next == 0)
                return std::nullopt;
            continue;
        }
        while (const dirent* entry = ::readdir(threads)) {
            pid_t thread = 0;
            if (!isAllDigits(entry->d_name) || !parseNumber(std::string_view(entry->d_name), thread))
                continue;
            const auto listed = readWhole(ProcPath(pid, thread, "children").c_str(), std::nullopt);
            if (!listed && next == 0 && thread == pid) {
                ::closedir(threads);
                return std::nullopt;
            }
            if (listed)
                appendListed(*listed, found);
        }
        ::closedir(threads);
    }
    return found;
}

} // namespace

bool ProcessTable::Stat::isEnding() const { return (flags & processExiting) != 0; }

std::optional<ProcessTable::Stat> ProcessTable::parseStat(std::string_view line) {
    // The command name may hold spaces and parentheses, so it runs to the last ")". That is searched
    // with memrchr, which is vectorised where rfind walks back one byte at a time: the line of every
    // process is parsed on every snapshot.
    const std::size_t open = line.find(" (");
    if (open == std::string_view::npos)
        return std::nullopt;
    const void* const last = ::memrchr(line.data(), ')', line.size());
    if (last == nullptr)
        return std::nullopt;
    const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(last) - line.data());
    if (close < open + 1)
        return std::nullopt;
    Stat stat;
    if (!parseNumber(line.substr(0, open), stat.pid))
        return std::nullopt;
    stat.command = std::string(line.substr(open + 2, close - open - 2));

    // Fields after the name, counted from 0: state, ppid, pgrp, session, tty_nr, tpgid, flags,
    // then ten counters, num_threads, itrealvalue, then starttime.
    std::array<std::string_view, 20> fields;
    std::size_t found = 0;
    const char* at = line.data() + close + 1;
    const char* const end = line.data() + line.size();
    auto separates = [](char c) { return c == ' ' || c == '\n'; };
    while (found < fields.size() && at < end) {
        while (at < end && separates(*at))
            ++at;
        const char* const start = at;
        while (at < end && !separates(*at))
            ++at;
        if (at > start)
            fields[found++] = std::string_view(start, static_cast<std::size_t>(at - start));
    }
    if (found < fields.size() || fields[0].size() != 1)
        return std::nullopt;
    stat.state = fields[0][0];
    if (!parseNumber(fields[1], stat.parent) || !parseNumber(fields[2], stat.group) ||
        !parseNumber(fields[3], stat.session) || !parseNumber(fields[4], stat.terminal) ||
        !parseNumber(fields[6], stat.flags) || !parseNumber(fields[17], stat.threads) ||
        !parseNumber(fields[19], stat.startTicks))
        return std::nullopt;
    return stat;
}

std::optional<std::vector<std::string>> ProcessTable::parseArguments(std::string_view area) {
    std::vector<std::string> arguments;
    while (!area.empty()) {
        const std::size_t end = std::min(area.find('\0'), area.size());
        arguments.push_back(Utf8::repaired(area.substr(0, end)));
        area.remove_prefix(std::min(end + 1, area.size()));
    }
    // A program that sets its own title over its argument area leaves NUL padding behind, which
    // would read as empty trailing arguments.
    while (!arguments.empty() && arguments.back().empty())
        arguments.pop_back();
    if (arguments.empty())
        return std::nullopt;
    return arguments;
}

std::uint64_t ProcessTable::startTime(std::uint64_t startTicks, std::uint64_t bootSeconds, long ticksPerSecond) {
    constexpr std::uint64_t micro = 1'000'000;
    const std::uint64_t hertz = ticksPerSecond > 0 ? static_cast<std::uint64_t>(ticksPerSecond) : 100;
    return bootSeconds * micro + startTicks / hertz * micro + startTicks % hertz * micro / hertz;
}

std::string ProcessTable::fullName(std::string_view command,
                                   const std::optional<std::vector<std::string>>& arguments) {
    if (command.size() < commandCut || !arguments || arguments->empty())
        return std::string(command);
    std::string_view first = arguments->front();
    if (const std::size_t slash = first.rfind('/'); slash != std::string_view::npos)
        first.remove_prefix(slash + 1);
    if (first.size() > command.size() && first.substr(0, command.size()) == command)
        return std::string(first);
    return std::string(command);
}

std::optional<ProcessTable::Table> ProcessTable::snapshot() {
    Table table;
    table.reserve(512);
    if (!forEachProcess([&](const Stat& stat) { table.push_back(identityFrom(stat)); }))
        return std::nullopt;
    return table;
}

std::optional<ProcessTable::Table> ProcessTable::rowsOf(const std::vector<pid_t>& roots) {
    std::vector<pid_t> pids = roots;
    std::ranges::sort(pids);
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    Table rows;
    bool missing = false;
    for (const pid_t pid : pids) {
        const auto read = stat(pid);
        if (read && read->isDefunct())
            return snapshot();
        if (read)
            rows.push_back(identityFrom(*read));
        missing = missing || !read;
    }
    // A root that cannot be read is gone, unless /proc answers for no process at all.
    if (missing && !stat(::getpid()))
        return std::nullopt;
    return rows;
}

std::optional<ProcessTable::Stat> ProcessTable::stat(pid_t pid) {
    if (pid < 1)
        return std::nullopt;
    auto stat = readStat(AT_FDCWD, ProcPath(pid, "stat").c_str(), pid);
    if (!stat || stat->isGone())
        return std::nullopt;
    return stat;
}

std::optional<ProcessIdentity> ProcessTable::identity(pid_t pid) {
    // One stat read answers for one process; a whole snapshot would give the same row.
    const auto read = stat(pid);
    if (!read)
        return std::nullopt;
    ProcessIdentity identity = identityFrom(*read);
    if (read->session == pid)
        identity.leads = pid;
    return identity;
}

std::optional<pid_t> ProcessTable::session(pid_t pid) {
    const auto number = sessionNumber(pid);
    if (!number || *number < 1)
        return std::nullopt;
    return number;
}

std::optional<pid_t> ProcessTable::sessionNumber(pid_t pid) {
    if (pid < 1)
        return std::nullopt;
    const pid_t session = ::getsid(pid);
    if (session < 0)
        return std::nullopt;
    return session;
}

std::optional<ProcessTable::Look> ProcessTable::look(pid_t pid) {
    const auto read = stat(pid);
    if (!read || read->session < 1)
        return std::nullopt;
    return Look{pid, identityFrom(*read).startedAt, read->session == pid, read->terminal != 0};
}

// The kernel writes " (deleted)" after the path of a folder that was removed; a folder of that very
// name is told apart by the path still leading to it. A removed folder is no folder to keep.
std::optional<std::string> ProcessTable::workingDirectory(pid_t pid) {
    if (pid < 1)
        return std::nullopt;
    const ProcPath link(pid, "cwd");
    std::array<char, 4096> path{};
    const ssize_t count = ::readlink(link.c_str(), path.data(), path.size());
    if (count <= 0)
        return std::nullopt;
    const std::string_view text(path.data(), static_cast<std::size_t>(count));
    if (text.ends_with(" (deleted)") && !sameFile(std::string(text).c_str(), link.c_str()))
        return std::nullopt;
    return Utf8::repaired(text);
}

std::optional<std::vector<std::string>> ProcessTable::arguments(pid_t pid) {
    if (pid < 1)
        return std::nullopt;
    const auto area = readWhole(ProcPath(pid, "cmdline").c_str(), std::nullopt);
    if (!area)
        return std::nullopt;
    return parseArguments(*area);
}

std::optional<std::vector<std::string>> ProcessTable::boundedArguments(pid_t pid) {
    if (pid < 1)
        return std::nullopt;
    const auto area = readWhole(ProcPath(pid, "cmdline").c_str(), argumentsLimit);
    if (!area)
        return std::nullopt;
    return parseArguments(*area);
}

std::optional<pid_t> ProcessTable::foregroundGroup(int descriptor) {
    const pid_t group = ::tcgetpgrp(descriptor);
    if (group <= 0)
        return std::nullopt;
    return group;
}

std::optional<pid_t> ProcessTable::leadership(pid_t pid, const Asking& asking) {
    if (asking(pid) == pid)
        return pid;
    return std::nullopt;
}

ProcessIdentity ProcessTable::settling(ProcessIdentity identity, const Asking& asking) {
    if (identity.leads || identity.pid < 1)
        return identity;
    identity.leads = leadership(identity.pid, asking);
    return identity;
}

ProcessIdentity ProcessTable::settled(ProcessIdentity identity, const Asking& asking,
                                      const std::function<void()>& waiting, int upTo) {
    if (identity.leads || identity.pid < 1)
        return identity;
    for (int asks = 0; asks < upTo; ++asks) {
        const auto answer = asking(identity.pid);
        if (!answer)
            return identity; // the process is gone
        if (*answer == identity.pid) {
            identity.leads = identity.pid;
            return identity;
        }
        waiting();
    }
    return identity;
}

void ProcessTable::beat() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

std::optional<std::set<pid_t>> ProcessTable::numbersInUse(const Reading& reading, const Asking& asking) {
    for (int tries = 0; tries < sweepTries; ++tries)
        if (auto numbers = swept(reading, asking))
            return numbers;
    return std::nullopt;
}

// A session id that could not be read is tolerated only when its process vanished or started
// ending before the next round; a quiet round (nothing new to ask) ends the sweep.
std::optional<std::set<pid_t>> ProcessTable::swept(const Reading& reading, const Asking& asking) {
    using Mark = ProcessIdentity::Mark;
    std::set<pid_t> numbers;
    std::unordered_set<Mark> asked;
    std::unordered_set<Mark> unanswered;
    for (int round = 0; round < sweepRounds; ++round) {
        const auto table = reading();
        if (!table)
            return std::nullopt;
        std::vector<Mark> queued;
        for (const auto& row : *table) {
            numbers.insert(row.pid);
            if (row.isDefunct || row.isEnding || row.pid < 2)
                continue;
            if (unanswered.contains(row.mark()))
                return std::nullopt;
            if (!asked.contains(row.mark()))
                queued.push_back(row.mark());
        }
        unanswered.clear();
        if (queued.empty())
            return numbers;
        for (const auto& mark : queued) {
            asked.insert(mark);
            if (const auto session = asking(mark.pid)) {
                if (*session >= 1)
                    numbers.insert(*session);
            } else {
                unanswered.insert(mark);
            }
        }
    }
    return std::nullopt;
}

bool ProcessTable::numberWasFree(pid_t pid, const std::optional<std::set<pid_t>>& before) {
    return pid >= 2 && before && !before->contains(pid);
}

ProcessTable::Children ProcessTable::children(const Table& table) {
    Children children;
    for (std::size_t index = 0; index < table.size(); ++index)
        if (table[index].pid != table[index].parent)
            children[table[index].parent].push_back(index);
    return children;
}

ProcessTable::Table ProcessTable::tree(pid_t pid, const Table& table) {
    Table spared;
    return tree(pid, table, nullptr, spared);
}

ProcessTable::Table ProcessTable::tree(pid_t pid, const Table& table, const Sparing& sparing, Table& spared) {
    if (pid < 1)
        return {};
    const auto first = std::find_if(table.begin(), table.end(), [&](const auto& row) { return row.pid == pid; });
    if (first == table.end())
        return {};
    const Children parentMap = children(table);
    Table answer{*first};
    std::unordered_set<pid_t> taken{pid};
    for (std::size_t next = 0; next < answer.size(); ++next) {
        const auto found = parentMap.find(answer[next].pid);
        if (found == parentMap.end())
            continue;
        for (const std::size_t index : found->second) {
            const ProcessIdentity& child = table[index];
            if (!taken.insert(child.pid).second)
                continue;
            if (sparing && sparing(child))
                spared.push_back(child);
            else
                answer.push_back(child);
        }
    }
    return answer;
}

std::optional<std::string> ProcessTable::commandLine(pid_t pid) {
    const auto arguments = boundedArguments(pid);
    if (!arguments)
        return std::nullopt;
    std::string line;
    for (const auto& argument : *arguments) {
        if (!line.empty())
            line += ' ';
        line += argument;
    }
    return TerminalTitle::clean(line);
}

std::optional<ProcessTable::Member> ProcessTable::ownedInfo(pid_t pid) {
    const auto read = stat(pid);
    if (!read || read->isDefunct())
        return std::nullopt;
    // The name shown wants the whole name, which the kernel cuts; the arguments complete it.
    const std::string name = read->command.size() < commandCut
                                 ? read->command
                                 : fullName(read->command, boundedArguments(pid));
    Member member{read->group, false, std::nullopt};
    if (auto cleaned = TerminalTitle::clean(name))
        member.program = ForegroundProgram{pid, identityFrom(*read).startedAt, *std::move(cleaned)};
    return member;
}

std::optional<std::vector<ProcessTable::Member>> ProcessTable::members(pid_t group) {
    std::vector<Member> found;
    auto keep = [&](const Stat& read) {
        if (read.group != group)
            return;
        Member member{read.group, read.isDefunct(), std::nullopt};
        if (auto cleaned = TerminalTitle::clean(read.command))
            member.program = ForegroundProgram{read.pid, identityFrom(read).startedAt, *std::move(cleaned)};
        found.push_back(std::move(member));
    };
    // Linux has no read of one group. A group lies within one session, so the descendants of the
    // session's leader are read, which for a shell at its prompt is a handful of reads instead of
    // the whole table; a member whose parent died and was adopted elsewhere is missed, which only
    // costs the row a better name. A group leader that has exited handed its children to another
    // parent, so the walk stands only when it met the group's leader alive; otherwise, as without a
    // readable session leader, the whole table is walked.
    if (const auto leader = session(group))
        if (const auto descendants = descendantsOf(*leader)) {
            bool metTheLeader = false;
            for (const pid_t pid : *descendants)
                if (const auto read = stat(pid)) {
                    metTheLeader = metTheLeader || (pid == group && !read->isDefunct());
                    keep(*read);
                }
            if (metTheLeader)
                return found;
            found.clear();
        }
    if (!forEachProcess(keep))
        return std::nullopt;
    return found;
}

std::vector<ForegroundProgram> ProcessTable::running(pid_t group, const std::vector<Member>& members) {
    std::vector<ForegroundProgram> programs;
    for (const Member& member : members)
        if (member.group == group && !member.isDefunct && member.program)
            programs.push_back(*member.program);
    return programs;
}

std::optional<ForegroundProgram> ProcessTable::standIn(pid_t group, const std::vector<Member>& members,
                                                       const Owned& owned) {
    const std::vector<ForegroundProgram> programs = running(group, members);
    if (programs.empty())
        return std::nullopt;
    auto chosen = std::find_if(programs.begin(), programs.end(), [&](const auto& p) { return p.pid == group; });
    if (chosen == programs.end())
        chosen = std::min_element(programs.begin(), programs.end(), ForegroundProgram::olderFirst);
    // The table gives the short command name; a second read of the same process gives the whole one.
    const auto again = owned(chosen->pid);
    if (again && again->group == group && again->program && again->program->startedAt == chosen->startedAt)
        return again->program;
    return *chosen;
}

std::optional<ForegroundProgram> ProcessTable::foregroundProgram(pid_t group) {
    if (group < 1)
        return std::nullopt;
    if (const auto leader = ownedInfo(group); leader && leader->group == group)
        return leader->program;
    const auto listed = members(group);
    if (!listed)
        return std::nullopt;
    return standIn(group, *listed, ownedInfo);
}

std::optional<std::vector<ForegroundProgram>> ProcessTable::liveMembers(pid_t group) {
    if (group < 1)
        return std::nullopt;
    const auto listed = members(group);
    if (!listed)
        return std::nullopt;
    return running(group, *listed);
}

} // namespace lumvane
