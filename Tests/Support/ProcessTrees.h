#pragma once

#include <csignal>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Lumvane/Model/TerminalSession.h"
#include "LumvaneCore/Processes/ProcessTable.h"

namespace lumvane::testing {

// Every process of the sessions' trees, once each started session's tree holds at least `least`
// processes (the shell and what it was told to start); none before.
inline std::optional<std::vector<ProcessIdentity>> standingTrees(
    const std::vector<std::shared_ptr<TerminalSession>>& sessions, std::size_t least) {
    const auto table = ProcessTable::snapshot();
    if (!table)
        return std::nullopt;
    std::vector<ProcessIdentity> trees;
    for (const auto& each : sessions) {
        if (!each->tenure().started)
            return std::nullopt;
        const auto tree = ProcessTable::tree(each->tenure().started->pid, *table);
        if (tree.size() < least)
            return std::nullopt;
        trees.insert(trees.end(), tree.begin(), tree.end());
    }
    return trees;
}

// Whether the very process (pid and start time) still runs.
inline bool stillRuns(const ProcessIdentity& process) {
    const auto now = ProcessTable::identity(process.pid);
    return now && now->startedAt == process.startedAt && !now->isDefunct;
}

// No process of the trees is left: a number still in use belongs to another process, or to a
// process that has ended and awaits its parent.
inline void expectEveryProcessEnded(const std::vector<ProcessIdentity>& trees) {
    for (const auto& process : trees)
        EXPECT_FALSE(stillRuns(process)) << process.pid;
}

// The live processes of a POSIX session other than its leader: what a shell that led it left.
inline std::vector<ProcessIdentity> sessionMembers(pid_t session) {
    std::vector<ProcessIdentity> found;
    for (const auto& row : ProcessTable::snapshot().value_or(ProcessTable::Table{}))
        if (!row.isDefunct && row.pid != session && ProcessTable::session(row.pid) == session)
            found.push_back(row);
    return found;
}

// The live process running exactly these arguments (executable name first); none, or the first.
inline std::optional<ProcessIdentity> runningWith(const std::vector<std::string>& arguments) {
    for (const auto& row : ProcessTable::snapshot().value_or(ProcessTable::Table{}))
        if (!row.isDefunct && ProcessTable::arguments(row.pid) == arguments)
            return row;
    return std::nullopt;
}

// A process a test leaves running on purpose (a daemon it expects to be spared), killed when the
// test's scope ends if it still runs.
struct LeftRunning {
    std::optional<ProcessIdentity> process;
    LeftRunning() = default;
    LeftRunning(const LeftRunning&) = delete;
    LeftRunning& operator=(const LeftRunning&) = delete;
    ~LeftRunning() {
        if (process && stillRuns(*process))
            ::kill(process->pid, SIGKILL);
    }
};

} // namespace lumvane::testing
