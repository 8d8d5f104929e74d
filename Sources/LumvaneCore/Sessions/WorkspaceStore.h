#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"
#include "LumvaneCore/State/StoreFile.h"

namespace lumvane {

// The workspaces, kept in workspaces.json: {"current": id, "workspaces": [{"id", "name",
// "projects"}]}, every key required. Without a readable file the list is one unnamed workspace
// holding every project.
class WorkspaceStore {
public:
    static constexpr std::string_view fileName = "workspaces.json";

    // The projects are the ids of all projects, in the project store's order.
    WorkspaceStore(std::string path, const std::vector<Uuid>& projects);

    static std::string defaultPath();
    static std::string brokenFile(std::string_view path) { return StateFile::brokenFile(path); }

    const WorkspaceList& list() const { return list_; }

    // Every change goes through here and marks the store changed, whatever the edit did: the
    // edit's own answer says what happened, and questions read list() instead.
    template <std::invocable<WorkspaceList&> Edit>
    decltype(auto) change(Edit&& edit) {
        file_.markChanged();
        return std::forward<Edit>(edit)(list_);
    }

    [[nodiscard]] bool writeIfNeeded();

    bool needsWriting() const { return file_.needsWriting(); }
    const std::string& path() const { return file_.path(); }
    bool unpreserved() const { return file_.unpreserved(); }

private:
    WorkspaceList list_;
    StoreFile file_;
};

} // namespace lumvane
