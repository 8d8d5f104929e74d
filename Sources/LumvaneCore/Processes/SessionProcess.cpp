/*
 * Ending session trees runs in two phases: `signal` sends the polite signals and returns a
 * `Signalled` record, and `collect` turns that record into an `Ending` and polls the process table
 * until its pending set is empty or time runs out. Each pass of `wait` settles which roots are
 * anchored, lets `started` look for new processes, and lets `adopt` add them to the pending set
 * and signal them. Between waits, `collect` sends SIGKILL to what is still alive. The anchors must
 * be worked out before the first signal goes out, because a dead root can no longer lead to its
 * session.
 */
#include "LumvaneCore/Processes/SessionProcess.h"

#include "LumvaneCore/Processes/CodexDaemon.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <thread>
#include <unordered_map>

namespace lumvane {

// The state of one collection, carried through all its waits, so a process found in one wait is
// still pending when the next kill round starts.
struct SessionProcess::Ending {
    std::unordered_map<ProcessIdentity::Mark, ProcessIdentity> pending; // still to be collected
    std::unordered_set<pid_t> known;  // every pid ever handed signals here; never shrinks
    std::vector<ProcessIdentity> anchors;
    // Retried against the first readable table in `wait`, then dropped whatever the answer.
    std::vector<SessionRoot> unsettled;
    Remembered remembered;            // session ids already asked
    Marks spared;                     // left alone, with everything below them
};

// Holds only references to the arguments of `collect`, so it must not outlive that call.
struct SessionProcess::Context {
    const ProcessTable::Reading& reading;
    const ProcessTable::Asking& asking;
    const Pace& pace;
    const ProcessTable::Sparing& sparing;
    const Sending& sending;
};

namespace {

using Mark = ProcessIdentity::Mark;
using Duration = std::chrono::duration<double>;

// Zombies are left out, which is what makes a pending process count as gone as soon as it has
// exited, even if nobody has reaped it yet.
SessionProcess::Marks liveMarks(const ProcessTable::Table& table) {
    SessionProcess::Marks live;
    for (const auto& row : table)
        if (!row.isDefunct)
            live.insert(row.mark());
    return live;
}

bool contains(const ProcessTable::Table& table, const ProcessIdentity& process) {
    return std::any_of(table.begin(), table.end(), [&](const auto& row) { return row.isSameProcess(process); });
}

} // namespace

// A session's id is the pid of its leader, so the anchors' pids can be compared directly with the
// session ids that `asking` returns.
std::set<pid_t> SessionProcess::Signalled::sessions() const {
    std::set<pid_t> sessions;
    for (const auto& anchor : anchors)
        sessions.insert(anchor.pid);
    return sessions;
}

// Plain concatenation, duplicates included. `collect` tolerates them, since it keys processes by
// mark and reduces anchors to a set of pids.
SessionProcess::Signalled operator+(SessionProcess::Signalled left, const SessionProcess::Signalled& right) {
    auto join = [](auto& into, const auto& from) { into.insert(into.end(), from.begin(), from.end()); };
    join(left.processes, right.processes);
    join(left.anchors, right.anchors);
    join(left.unsettled, right.unsettled);
    join(left.spared, right.spared);
    return left;
}

SessionProcess::Pace SessionProcess::Pace::machine() {
    return Pace{[] { return Clock::now(); }, [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }};
}

SessionProcess::Pace::Clock::duration SessionProcess::span(double seconds) {
    // Infinity becomes zero, not an hour: 2.0 stays 2 s, 7200 becomes 3600 s, and -1, NaN and
    // infinity all become 0.
    const double bounded = std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 3600.0) : 0.0;
    return std::chrono::duration_cast<Pace::Clock::duration>(Duration(bounded));
}

void SessionProcess::send(const ProcessIdentity& process, int signal) {
    // To `kill`, pid 0 and negative pids mean whole process groups, and pid 1 is init, so none of
    // these may get through.
    if (process.pid < 2 || process.pid == ::getpid())
        return;
    // The descriptor pins the process it was opened on: when the start time read after opening it
    // is still the one remembered, the signal cannot reach a process that took the number since.
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, process.pid, 0));
    // Only ESRCH proves the process is gone. Other failures, such as a kernel without the call, go
    // on to the plain `kill` below.
    if (descriptor < 0 && errno == ESRCH)
        return; // gone
    const auto now = ProcessTable::identity(process.pid);
    if (now && now->startedAt == process.startedAt && !now->isDefunct) {
        if (descriptor >= 0)
            ::syscall(SYS_pidfd_send_signal, descriptor, signal, nullptr, 0);
        else
            ::kill(process.pid, signal); // no pidfd (an old kernel, no descriptor left): checked just before
    }
    if (descriptor >= 0)
        ::close(descriptor);
}

bool SessionProcess::spares(const ProcessIdentity& process) {
    return sparingRule(process, ProcessTable::look, ProcessTable::arguments);
}

// True means leave alone. The look is taken on both sides of reading the arguments, so that
// arguments belonging to a later holder of the pid are not judged as this process's own.
bool SessionProcess::sparingRule(const ProcessIdentity& process, const Looking& look, const ArgumentReading& arguments) {
    const auto first = look(process.pid);
    if (!first)
        return true; // gone or unreadable: nothing to signal, and nothing below it to chase
    // A changed start time also answers false here; `send` compares start times again, so the new
    // holder of the number is still not signalled.
    if (!first->leadsSession || first->hasTerminal || first->startedAt != process.startedAt)
        return false;
    // Only a detached session leader is examined by its arguments.
    const auto vector = arguments(process.pid);
    const auto second = look(process.pid);
    if (!second || second->startedAt != process.startedAt || !vector)
        return true;
    return CodexDaemon::matches(*vector);
}

void SessionProcess::hangUp(const std::vector<ProcessIdentity>& processes, const Sending& sending) {
    // Each tree lists a process before its descendants: walking backwards signals the deepest first.
    for (auto process = processes.rbegin(); process != processes.rend(); ++process)
        if (!process->isDefunct) {
            // Both signals are sent because an interactive shell commonly ignores SIGTERM but ends
            // on SIGHUP.
            sending(*process, SIGHUP);
            sending(*process, SIGTERM);
        }
}

// Works in two passes: anchors first, while the roots are still running, then the trees. The
// result must be handed to `collect`, or survivors are never killed.
SessionProcess::Signalled SessionProcess::signal(const std::vector<SessionRoot>& roots,
                                                 const ProcessTable::Reading& reading,
                                                 const ProcessTable::Asking& asking,
                                                 const ProcessTable::Sparing& sparing, const Sending& sending) {
    Signalled signalled;
    if (roots.empty())
        return signalled;
    for (const SessionRoot& root : roots) {
        if (!root.mayAnchor())
            continue;
        const auto table = reading();
        // An unreadable table says nothing about the root, so the question is put off to `collect`
        // instead of being answered no.
        if (!table)
            signalled.unsettled.push_back(root);
        else if (root.isAnchored(*table, asking))
            signalled.anchors.push_back(root.started);
    }
    // Read again so the trees include what was forked during the anchor checks. If this fails
    // nothing has been signalled yet, and `resolve` later picks up the anchored roots that are
    // still alive.
    const auto table = reading();
    if (!table)
        return signalled;
    // Roots can be nested: if root 120 runs below root 100, both trees contain 120, and this set
    // keeps it from being listed and signalled twice.
    std::unordered_set<pid_t> taken;
    for (const SessionRoot& root : roots) {
        // The tree is looked up by pid alone, so without this check a reused number would bring in
        // a stranger's tree. An anchor recorded above stays, and its session is still searched
        // later.
        if (!contains(*table, root.started))
            continue;
        for (const auto& process : ProcessTable::tree(root.started.pid, *table, sparing, signalled.spared))
            if (taken.insert(process.pid).second)
                signalled.processes.push_back(process);
    }
    hangUp(signalled.processes, sending);
    return signalled;
}

// With `within` at 2.0 the deadlines fall about 2, 4 and 6 seconds after the start. A record
// holding nothing but spared processes counts as empty and returns at once.
SessionProcess::Collection SessionProcess::collect(const Signalled& signalled, double within,
                                                   const ProcessTable::Reading& reading,
                                                   const ProcessTable::Asking& asking, const Pace& pace,
                                                   const ProcessTable::Sparing& sparing, const Sending& sending) {
    Collection collection;
    if (signalled.isEmpty())
        return collection;
    Ending ending;
    for (const auto& process : signalled.processes) {
        // Zombies from the record are entered too; the first readable table shows them as not
        // live, so they are reported as collected.
        ending.pending.emplace(process.mark(), process);
        ending.known.insert(process.pid);
    }
    ending.anchors = signalled.anchors;
    ending.unsettled = signalled.unsettled;
    for (const auto& process : signalled.spared)
        ending.spared.insert(process.mark());

    const Context context{reading, asking, pace, sparing, sending};
    const auto graceTime = span(within);
    auto append = [&](const std::vector<pid_t>& pids) {
        collection.collected.insert(collection.collected.end(), pids.begin(), pids.end());
    };
    append(wait(ending, context, pace.now() + graceTime));
    for (int round = 0; round < 2; ++round) {
        if (ending.pending.empty())
            break;
        // If the table can't be read, nothing counts as live and this round sends no kill, but its
        // grace is still waited out.
        const Marks live = liveMarks(reading().value_or(ProcessTable::Table{}));
        std::vector<ProcessIdentity> survivors;
        for (const auto& [mark, process] : ending.pending)
            survivors.push_back(process);
        // The map has no fixed order. Higher pids are usually younger, so descending order, such
        // as 310, 305, 290, tends to reach children before their parents.
        std::sort(survivors.begin(), survivors.end(), [](const auto& a, const auto& b) { return a.pid > b.pid; });
        for (const auto& process : survivors)
            if (live.contains(process.mark()))
                sending(process, SIGKILL);
        append(wait(ending, context, pace.now() + graceTime));
    }
    // The roots are not reaped here: the terminal engine reaps the child it started.
    for (const auto& [mark, process] : ending.pending)
        collection.outlived.push_back(process);
    // Sorted because the map's order is unspecified, which would make equal outcomes compare as
    // different.
    std::sort(collection.outlived.begin(), collection.outlived.end(),
              [](const auto& a, const auto& b) { return a.pid < b.pid; });
    return collection;
}

// Returns the pids collected during this wait. The deadline is tested at the end of a pass, so
// even a zero grace gets one full pass when the table is readable.
std::vector<pid_t> SessionProcess::wait(Ending& ending, const Context& context, Pace::Clock::time_point until) {
    std::vector<pid_t> collected;
    bool quiet = false; // nothing pending since quietSince
    Pace::Clock::time_point quietSince{};
    for (;; context.pace.pause()) {
        const auto table = context.reading();
        // An unreadable table must not be taken for an empty one, or every pending process would
        // be counted as collected.
        if (!table) {
            if (context.pace.now() < until)
                continue;
            return collected;
        }
        // Comes before the session set and the live parents are built, so a root adopted here has
        // its session and children searched in this same pass.
        resolve(ending, *table, context);
        const Marks live = liveMarks(*table);
        std::set<pid_t> sessions;
        for (const auto& anchor : ending.anchors)
            sessions.insert(anchor.pid);
        // Only living processes are searched for children. When a parent dies its children are
        // reparented, and from then on only session membership can find them.
        std::unordered_set<pid_t> alive;
        for (const auto& [mark, process] : ending.pending)
            if (live.contains(mark))
                alive.insert(process.pid);
        // Must run before the removal below: children of a living process join the pending set
        // first, so the set does not look empty while they run.
        adopt(started(alive, ending.known, sessions, *table, context.asking, ending.remembered, context.sparing,
                      ending.spared),
              ending, context.sending);

        // A pending process is collected once it is gone or a zombie: whoever its parent is reaps it
        // (the engine for a root, a process of the tree or init for the rest).
        for (auto entry = ending.pending.begin(); entry != ending.pending.end();) {
            if (live.contains(entry->first)) {
                ++entry;
                continue;
            }
            collected.push_back(entry->second.pid);
            entry = ending.pending.erase(entry);
        }

        if (!ending.pending.empty()) {
            quiet = false;
        } else {
            // A second reading catches a process forked after the first table was taken. No parent
            // is left to search from, so only an anchored session can turn one up.
            const auto again = context.reading().value_or(ProcessTable::Table{});
            adopt(started({}, ending.known, sessions, again, context.asking, ending.remembered, context.sparing,
                          ending.spared),
                  ending, context.sending);
            if (!ending.pending.empty()) {
                quiet = false;
            } else {
                // Without an anchored session there is no way left to find a late fork, so waiting
                // for quiet would gain nothing.
                if (sessions.empty())
                    return collected;
                // The quiet period starts at the first empty pass and starts over when a new
                // process appears. With 20 ms pauses, 0.15 s takes up to about eight further
                // passes.
                if (!quiet) {
                    quiet = true;
                    quietSince = context.pace.now();
                }
                if (Duration(context.pace.now() - quietSince).count() >= settle)
                    return collected;
            }
        }
        // The deadline also cuts a quiet period short.
        if (context.pace.now() >= until)
            return collected;
    }
}

void SessionProcess::resolve(Ending& ending, const ProcessTable::Table& table, const Context& context) {
    for (const SessionRoot& root : ending.unsettled)
        if (root.isAnchored(table, context.asking))
            ending.anchors.push_back(root.started);
    ending.unsettled.clear();
    const Marks live = liveMarks(table);
    // An anchor is live but unknown when `signal` could not read its second table. Adopting it
    // adds its pid to `known`, so it is signalled this way only once.
    for (const auto& anchor : ending.anchors)
        if (live.contains(anchor.mark()) && !ending.known.contains(anchor.pid))
            adopt({anchor}, ending, context.sending);
}

// Expects ancestors before descendants, the order `started` returns, because `hangUp` walks the
// list backwards.
void SessionProcess::adopt(const std::vector<ProcessIdentity>& processes, Ending& ending, const Sending& sending) {
    for (const auto& process : processes) {
        ending.known.insert(process.pid);
        ending.pending.emplace(process.mark(), process);
    }
    hangUp(processes, sending);
}

// Refuses spared subtrees first, then takes children of `under`, then session members, then
// everything below those, and finally sorts the result by ancestry.
std::vector<ProcessIdentity> SessionProcess::started(const std::unordered_set<pid_t>& under,
                                                     const std::unordered_set<pid_t>& since,
                                                     const std::set<pid_t>& in, const ProcessTable::Table& table,
                                                     const ProcessTable::Asking& asking, Remembered& remembering,
                                                     const ProcessTable::Sparing& sparing, Marks& spared) {
    const ProcessTable::Children children = ProcessTable::children(table);
    const pid_t me = ::getpid();
    std::unordered_set<pid_t> taken = since;
    std::unordered_set<pid_t> refused;
    std::vector<ProcessIdentity> accepted;
    std::vector<pid_t> work;
    auto childrenOf = [&](pid_t pid) -> const std::vector<std::size_t>* {
        const auto found = children.find(pid);
        return found == children.end() ? nullptr : &found->second;
    };
    // A spared process and everything below it is never adopted.
    auto refuse = [&](pid_t first) {
        // The walk stops only at pids already refused, not at taken ones, so a known process
        // inside a spared tree does not hide what runs below it. This also ends the walk if parent
        // links form a loop.
        std::vector<pid_t> stack{first};
        while (!stack.empty()) {
            const pid_t pid = stack.back();
            stack.pop_back();
            if (!refused.insert(pid).second)
                continue;
            taken.insert(pid);
            if (const auto* below = childrenOf(pid))
                for (const std::size_t index : *below)
                    stack.push_back(table[index].pid);
        }
    };
    auto isCandidate = [&](const ProcessIdentity& row) {
        return row.pid >= 2 && row.pid != me && !row.isDefunct && !taken.contains(row.pid);
    };
    auto consider = [&](const ProcessIdentity& row) {
        if (!isCandidate(row))
            return;
        // Asked at most once per process in a call, since either answer puts the pid in `taken`.
        if (sparing(row)) {
            spared.insert(row.mark());
            refuse(row.pid);
            return;
        }
        taken.insert(row.pid);
        ProcessIdentity found = row;
        found.isDefunct = false;
        accepted.push_back(found);
        work.push_back(row.pid);
    };
    auto considerChildren = [&](pid_t pid) {
        if (const auto* below = childrenOf(pid))
            for (const std::size_t index : *below)
                consider(table[index]);
    };

    // Must come before any search, or a spared process could be reached through its parent.
    // Repeated on each call because its subtree may have grown.
    for (const auto& row : table)
        if (spared.contains(row.mark()))
            refuse(row.pid);
    for (const pid_t parent : under)
        considerChildren(parent);
    if (!in.empty())
        for (const auto& row : table) {
            if (!isCandidate(row))
                continue;
            std::optional<pid_t> session;
            // Only successful answers are remembered; a process whose session could not be read is
            // asked again on the next call.
            if (const auto known = remembering.find(row.mark()); known != remembering.end())
                session = known->second;
            else if ((session = asking(row.pid)))
                remembering[row.mark()] = *session;
            if (session && in.contains(*session))
                consider(row);
        }
    // Follows parent links only, so a descendant that moved to a session of its own is found as
    // well.
    while (!work.empty()) {
        const pid_t pid = work.back();
        work.pop_back();
        considerChildren(pid);
    }

    // Each process after its accepted ancestors, so that signalling backwards hits the deepest first.
    std::unordered_map<pid_t, const ProcessIdentity*> byPid;
    // These pointers stay valid because `accepted` no longer grows from here on.
    for (const auto& process : accepted)
        byPid[process.pid] = &process;
    std::unordered_set<pid_t> emitted;
    std::vector<ProcessIdentity> ordered;
    for (const auto& process : accepted) {
        std::vector<const ProcessIdentity*> chain;
        std::unordered_set<pid_t> seen;
        // Climbs to the topmost accepted ancestor not yet emitted. If 30 was accepted before its
        // parent 20, the chain is 30, 20 and is emitted as 20, 30; when 20's own turn comes, its
        // chain is empty. `seen` stops a loop of parent links.
        for (const ProcessIdentity* up = &process; up != nullptr && !emitted.contains(up->pid) && seen.insert(up->pid).second;) {
            chain.push_back(up);
            const auto parent = byPid.find(up->parent);
            up = parent == byPid.end() ? nullptr : parent->second;
        }
        for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
            emitted.insert((*link)->pid);
            ordered.push_back(**link);
        }
    }
    return ordered;
}

// Runs both phases on the calling thread, with the default pace, sparing rule and sender, so it
// can block for about three graces.
SessionProcess::Collection SessionProcess::end(const std::vector<SessionRoot>& roots, double within,
                                               const ProcessTable::Reading& reading,
                                               const ProcessTable::Asking& asking) {
    return collect(signal(roots, reading, asking), within, reading, asking);
}

} // namespace lumvane
