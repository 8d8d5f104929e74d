/*
 * Finds the folder for a new session from the selection: a project gives its own directory, a
 * session the one it was given, not its project's.
 */
#include "LumvaneCore/Sessions/NewSessionDirectory.h"

namespace lumvane {

std::optional<std::string> NewSessionDirectory::directory(const std::optional<SidebarSelection>& selection,
                                                          const std::vector<ProjectSessions>& projects) {
    if (!selection) return std::nullopt;
    if (const auto* project = selection->asProject()) {
        for (const ProjectSessions& group : projects) {
            if (group.project.id == project->id) return group.project.directory;
        }
        // An id that matches no group gives none, as does an unknown session below.
        return std::nullopt;
    }
    // The variant holds only two types, so what is not a project is a session and the pointer is
    // not null.
    const Uuid& session = selection->asSession()->id;
    for (const ProjectSessions& group : projects) {
        for (const Session& member : group.sessions) {
            if (member.id == session) return member.directory;
        }
    }
    return std::nullopt;
}

} // namespace lumvane
