/*
 * Pairs a copy of a project with copies of its sessions, so a group stays valid when the store it
 * was built from changes. Equality and the hash both take in the project and its sessions.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Sessions/Project.h"
#include "LumvaneCore/Sessions/Session.h"

namespace lumvane {

// A project with its sessions, in the order the caller listed them.
struct ProjectSessions {
    Project project;
    std::vector<Session> sessions;

    ProjectSessions(Project project, std::vector<Session> sessions)
        : project(std::move(project)), sessions(std::move(sessions)) {}

    friend bool operator==(const ProjectSessions&, const ProjectSessions&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ProjectSessions> {
    std::size_t operator()(const lumvane::ProjectSessions& group) const {
        std::size_t seed = std::hash<lumvane::Project>{}(group.project);
        // Sessions are mixed in one after another, following the list order that equality also
        // compares.
        for (const auto& session : group.sessions) lumvane::hashCombine(seed, session);
        return seed;
    }
};
