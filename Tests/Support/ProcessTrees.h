#pragma once

#include <cstddef>
#include <memory>
#include <optional>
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

// No process of the trees is left: a number still in use belongs to another process, or to a
// process that has ended and awaits its parent.
inline void expectEveryProcessEnded(const std::vector<ProcessIdentity>& trees) {
    for (const auto& process : trees) {
        const auto now = ProcessTable::identity(process.pid);
        EXPECT_FALSE(now && now->startedAt == process.startedAt && !now->isDefunct) << process.pid;
    }
}

} // namespace lumvane::testing
