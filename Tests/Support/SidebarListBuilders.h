#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "LumvaneCore/SessionList/SessionList.h"
#include "Support/SessionListBuilders.h"

namespace lumvane::testing {

// Workspace ids count from 151.
inline Uuid workspaceID(std::uint8_t number) { return id(static_cast<std::uint8_t>(150 + number)); }

// The list of one workspace holding the groups given, in order.
inline SessionList listIn(std::uint8_t workspace, const std::vector<ProjectSessions>& groups,
                          const JoinedRows& joined = {}) {
    std::vector<Uuid> projects;
    for (const auto& group : groups)
        projects.push_back(group.project.id);
    const WorkspaceList workspaces(Workspace(workspaceID(workspace), "", projects));
    return SessionList(groups, &workspaces, nullptr, joined);
}

// Workspaces 1 to `count`, named "W" and their number, the one at `current` (from 0) current.
inline WorkspaceList workspacesUpTo(std::size_t count, std::size_t current) {
    std::vector<Workspace> workspaces;
    for (std::size_t number = 1; number <= count; ++number)
        workspaces.emplace_back(workspaceID(static_cast<std::uint8_t>(number)), "W" + std::to_string(number),
                                std::vector<Uuid>{});
    return *WorkspaceList::restoring(workspaces, workspaceID(static_cast<std::uint8_t>(current + 1)));
}

} // namespace lumvane::testing
