/*
 * Edits the ordered project list of one workspace and gives the workspace its JSON form and hash.
 * Both ways of adding ask holds first, so they never put an id in twice.
 */
#include "LumvaneCore/Sessions/Workspace.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/JsonField.h"

namespace lumvane {

void Workspace::add(const Uuid& project) {
    if (!holds(project)) projects.push_back(project);
}

bool Workspace::insert(const Uuid& project, std::ptrdiff_t index) {
    if (holds(project)) return false;
    const auto size = static_cast<std::ptrdiff_t>(projects.size());
    // With three projects, index -2 inserts at the front and 9 at the end.
    projects.insert(projects.begin() + std::clamp<std::ptrdiff_t>(index, 0, size), project);
    return true;
}

void Workspace::remove(const Uuid& project) { std::erase(projects, project); }

bool Workspace::move(const Uuid& project, std::ptrdiff_t index) {
    // The parameter hides the method of the same name, hence this->.
    const auto present = this->index(project);
    if (!present || index < 0 || index >= static_cast<std::ptrdiff_t>(projects.size()) ||
        index == static_cast<std::ptrdiff_t>(*present)) {
        return false;
    }
    // The index counts in the list after removal: moving A to 2 in [A, B, C] leaves [B, C], then
    // gives [B, C, A].
    projects.erase(projects.begin() + static_cast<std::ptrdiff_t>(*present));
    projects.insert(projects.begin() + index, project);
    return true;
}

std::optional<std::size_t> Workspace::index(const Uuid& project) const {
    const auto found = std::find(projects.begin(), projects.end(), project);
    if (found == projects.end()) return std::nullopt;
    return static_cast<std::size_t>(found - projects.begin());
}

void to_json(nlohmann::json& json, const Workspace& workspace) {
    json = nlohmann::json{
        {"id", workspace.id}, {"name", JsonField::writable(workspace.name)}, {"projects", workspace.projects}};
}

} // namespace lumvane

// Covers the fields that equality compares, so equal workspaces hash alike.
std::size_t std::hash<lumvane::Workspace>::operator()(const lumvane::Workspace& workspace) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, workspace.id);
    lumvane::hashCombine(seed, workspace.name);
    for (const auto& project : workspace.projects) lumvane::hashCombine(seed, project);
    return seed;
}
