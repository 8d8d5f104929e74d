/*
 * Loads the workspace list through StoreFile when constructed and hands it back as JSON for
 * writing. Decoding goes through WorkspaceList::restoring, so a loaded list keeps the same rules
 * as one built in memory.
 */
#include "LumvaneCore/Sessions/WorkspaceStore.h"

#include "LumvaneCore/Foundation/JsonField.h"

namespace lumvane {

namespace {

std::vector<Workspace> decodedWorkspaces(const nlohmann::json& entries) {
    std::vector<Workspace> workspaces;
    for (const auto& entry : entries) {
        workspaces.emplace_back(JsonField::required<Uuid>(entry, "id"), JsonField::required<std::string>(entry, "name"),
                                JsonField::required<std::vector<Uuid>>(entry, "projects"));
    }
    return workspaces;
}

std::optional<WorkspaceList> decodedList(const nlohmann::json& json) {
    const nlohmann::json& entries = JsonField::object(json).at("workspaces");
    if (!entries.is_array()) return std::nullopt;
    const Uuid current = JsonField::required<Uuid>(json, "current");
    // An empty "workspaces" array gives none here, and the constructor then keeps its starting
    // list.
    return WorkspaceList::restoring(decodedWorkspaces(entries), current);
}

} // namespace

// A WorkspaceList cannot be empty, so the unnamed workspace is built first, under a new random id,
// and replaced only when decoding succeeds.
WorkspaceStore::WorkspaceStore(std::string path, const std::vector<Uuid>& projects)
    : list_(Workspace(Uuid::random(), "", projects)), file_(std::move(path)) {
    if (auto decoded = file_.open(decodedList)) list_ = std::move(*decoded);
}

std::string WorkspaceStore::defaultPath() { return StateFile::path(fileName); }

bool WorkspaceStore::writeIfNeeded() {
    return file_.writeIfNeeded(
        [this] { return nlohmann::json{{"current", list_.currentID()}, {"workspaces", list_.workspaces()}}; });
}

} // namespace lumvane
