#pragma once

#include "LumvaneCore/Processes/ForegroundProgram.h"
#include "LumvaneCore/Processes/ProcessIdentity.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumvane {

// Stateless reads of the kernel's process table (/proc on Linux). Nothing here fails loudly: an
// unreadable answer is none, and a process that vanishes between two reads simply yields none from
// the later one. Every read may run on any thread.
class ProcessTable {
public:
    ProcessTable() = delete;

    using Table = std::vector<ProcessIdentity>;
    // Reads the whole table; none when it cannot be read.
    using Reading = std::function<std::optional<Table>()>;
    // Reads the rows that questions about the given root processes need; none when /proc cannot be read.
    using Gathering = std::function<std::optional<Table>(const std::vector<pid_t>& roots)>;
    // The POSIX session id of a pid; none when unknown.
    using Asking = std::function<std::optional<pid_t>(pid_t)>;

    // What one /proc/<pid>/stat line says, as far as the rest of the program needs it.
    struct Stat {
        pid_t pid = 0;
        std::string command; // the kernel's command name, cut at 15 bytes
        char state = '?';
        pid_t parent = 0;
        pid_t group = 0;
        pid_t session = 0;
        int terminal = 0; // tty_nr: 0 when there is no controlling terminal
        std::uint32_t flags = 0;
        int threads = 0;
        std::uint64_t startTicks = 0; // clock ticks after boot

        // A process whose first thread has exited reads Z while its other threads still run: it is
        // a zombie only once no thread is left.
        bool isDefunct() const { return state == 'Z' && threads <= 1; }
        bool isGone() const { return state == 'X' || state == 'x'; }
        bool isEnding() const;
        friend bool operator==(const Stat&, const Stat&) = default;
    };

    struct Look {
        pid_t pid = 0;
        std::uint64_t startedAt = 0;
        bool leadsSession = false;
        bool hasTerminal = false;
        friend bool operator==(const Look&, const Look&) = default;
    };

    // A process of a process group, as the foreground-program reads see it.
    struct Member {
        pid_t group = 0;
        bool isDefunct = false;
        std::optional<ForegroundProgram> program; // none when its name cleans to nothing
        friend bool operator==(const Member&, const Member&) = default;
    };

    // The largest argument area that boundedArguments reads.
    static constexpr std::size_t argumentsLimit = 65536;

    // Parsing, without touching the system.
    static std::optional<Stat> parseStat(std::string_view line);
    // A NUL-separated argument area as /proc/<pid>/cmdline gives it.
    static std::optional<std::vector<std::string>> parseArguments(std::string_view area);
    // Start ticks after boot as microseconds since 1970.
    static std::uint64_t startTime(std::uint64_t startTicks, std::uint64_t bootSeconds, long ticksPerSecond);
    // The kernel cuts command names at 15 bytes; such a name is completed from the base name of the
    // first argument when that name begins with it.
    static std::string fullName(std::string_view command, const std::optional<std::vector<std::string>>& arguments);

    // Whole-table and single-process reads.
    static std::optional<Table> snapshot();
    // The rows of the given processes alone, each as the whole table gives it, so that a question
    // about live roots costs a few reads however many processes the machine runs. Once one of them
    // is a zombie the whole table is read: what outlives a root is found only by the session it keeps.
    static std::optional<Table> rowsOf(const std::vector<pid_t>& roots);
    static std::optional<Stat> stat(pid_t pid);
    static std::optional<ProcessIdentity> identity(pid_t pid);
    static std::optional<pid_t> session(pid_t pid);
    // The session number a process holds: its session id, or 0 for a process in no session of this
    // pid namespace (every kernel thread); none only when the process cannot be read.
    static std::optional<pid_t> sessionNumber(pid_t pid);
    static std::optional<Look> look(pid_t pid);
    static std::optional<std::string> workingDirectory(pid_t pid);
    // The argument vector, executable name first, without an upper bound on its size.
    static std::optional<std::vector<std::string>> arguments(pid_t pid);
    // The argument vector, refused when its area exceeds argumentsLimit.
    static std::optional<std::vector<std::string>> boundedArguments(pid_t pid);
    // The bounded argument vector joined with single spaces and cleaned.
    static std::optional<std::string> commandLine(pid_t pid);
    // The foreground process group of a pseudo-terminal descriptor.
    static std::optional<pid_t> foregroundGroup(int descriptor);

    // Session leadership and the settle poll that waits for a new shell to lead its own session.
    static std::optional<pid_t> leadership(pid_t pid, const Asking& asking);
    static ProcessIdentity settling(ProcessIdentity identity, const Asking& asking);
    // Blocking: run it off the main thread and apply its answer there.
    static ProcessIdentity settled(ProcessIdentity identity, const Asking& asking,
                                   const std::function<void()>& waiting, int upTo);
    // The 2 ms pause between two asks of the settle poll.
    static void beat();

    // Every number in use as a pid or a session id, read just before a start. An answer of 0 from
    // `asking` says the process holds no session number.
    static std::optional<std::set<pid_t>> numbersInUse(const Reading& reading = snapshot,
                                                       const Asking& asking = sessionNumber);
    static bool numberWasFree(pid_t pid, const std::optional<std::set<pid_t>>& before);

    // The process and all its descendants in the table, breadth first, each pid once.
    static Table tree(pid_t pid, const Table& table);
    // The same walk, except that a descendant for which `sparing` answers true goes into `spared`
    // instead, and its own descendants are not visited. The first process is always taken.
    using Sparing = std::function<bool(const ProcessIdentity&)>;
    static Table tree(pid_t pid, const Table& table, const Sparing& sparing, Table& spared);
    // Row indices of each parent's children, in table order; a row that names itself as its parent
    // is left out.
    using Children = std::unordered_map<pid_t, std::vector<std::size_t>>;
    static Children children(const Table& table);

    // The program in front of a process group: its leader, or a live member in its place. One stat
    // read when the leader is in front; the group's members are read only when it is not.
    static std::optional<ForegroundProgram> foregroundProgram(pid_t group);
    // The live members of a process group as programs; none when the table cannot be read.
    static std::optional<std::vector<ForegroundProgram>> liveMembers(pid_t group);

    // The decisions behind those reads, over what was read. `owned` reads one process again.
    using Owned = std::function<std::optional<Member>(pid_t)>;
    static std::vector<ForegroundProgram> running(pid_t group, const std::vector<Member>& members);
    static std::optional<ForegroundProgram> standIn(pid_t group, const std::vector<Member>& members,
                                                    const Owned& owned);

private:
    static std::optional<Member> ownedInfo(pid_t pid);
    static std::optional<std::vector<Member>> members(pid_t group);
    static std::optional<std::set<pid_t>> swept(const Reading& reading, const Asking& asking);
};

} // namespace lumvane
