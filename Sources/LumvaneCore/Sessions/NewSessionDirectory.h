#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/ProjectSessions.h"

namespace lumvane {

// Where a new session started from the session list begins: in the folder of what the selection
// stands on, among the current workspace's projects.
struct NewSessionDirectory {
    // A project's folder, or a session's own starting folder (not its shell's present one); none
    // without a selection or when it stands on nothing among the projects. The caller picks the
    // folder for none.
    static std::optional<std::string> directory(const std::optional<SidebarSelection>& selection,
                                                const std::vector<ProjectSessions>& projects);
};

} // namespace lumvane
