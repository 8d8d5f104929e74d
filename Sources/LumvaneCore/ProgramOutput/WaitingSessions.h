#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// The sessions in sidebar order and which of them wait, for the command that goes to the next
// waiting session.
struct WaitingSessions {
    std::vector<Uuid> order;
    std::unordered_set<Uuid> waiting;

    // Every session the workspaces reach, workspace by workspace and project by project, then the
    // detached sessions no workspace reaches.
    WaitingSessions(const WorkspaceList& workspaces, const SessionList& list, const std::unordered_set<Uuid>& detached);

    bool isAnyoneWaiting() const { return !waiting.empty(); }
    // The first waiting session after `current`, round the end; `current` itself comes last.
    std::optional<Uuid> next(const std::optional<Uuid>& current) const;
};

} // namespace lumvane
