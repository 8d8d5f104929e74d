#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// A named, ordered set of projects, named by id. A project may stand in several workspaces.
struct Workspace {
    Uuid id;
    std::string name;           // may be empty: the workspace is then shown by its position
    std::vector<Uuid> projects; // in the order shown; no id twice

    Workspace(Uuid id, std::string name, std::vector<Uuid> projects)
        : id(id), name(std::move(name)), projects(std::move(projects)) {}

    // Appends the project unless the workspace holds it already.
    void add(const Uuid& project);
    // Inserts the project at the index, clamped to the list; false when it is held already.
    [[nodiscard]] bool insert(const Uuid& project, std::ptrdiff_t index);
    // Removes every occurrence of the project.
    void remove(const Uuid& project);
    // Moves a held project so that it ends at the index; false for an index outside the list or
    // the project's own, and for a project not held.
    [[nodiscard]] bool move(const Uuid& project, std::ptrdiff_t index);
    std::optional<std::size_t> index(const Uuid& project) const;
    bool holds(const Uuid& project) const { return index(project).has_value(); }

    friend bool operator==(const Workspace&, const Workspace&) = default;
};

// {"id", "name", "projects"}.
void to_json(nlohmann::json& json, const Workspace& workspace);

} // namespace lumvane

template <>
struct std::hash<lumvane::Workspace> {
    std::size_t operator()(const lumvane::Workspace& workspace) const noexcept;
};
