#pragma once

#include <cstddef>
#include <variant>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The program's one selection: a project's group header or a session, alone or inside a joined
// line. It names its target by id only; whether that still exists is decided where it is used.
struct SidebarSelection {
    struct Project {
        Uuid id;
        friend bool operator==(const Project&, const Project&) = default;
    };
    struct Session {
        Uuid id;
        friend bool operator==(const Session&, const Session&) = default;
    };

    std::variant<Project, Session> value;

    static SidebarSelection project(Uuid id) { return {Project{id}}; }
    static SidebarSelection session(Uuid id) { return {Session{id}}; }

    const Project* asProject() const { return std::get_if<Project>(&value); }
    const Session* asSession() const { return std::get_if<Session>(&value); }

    friend bool operator==(const SidebarSelection&, const SidebarSelection&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SidebarSelection> {
    std::size_t operator()(const lumvane::SidebarSelection& selection) const noexcept;
};
