#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/ProjectSessions.h"
#include "LumvaneCore/Sessions/Workspace.h"

namespace lumvane {

// Which project groups of the session list can fold and which folds still stand.
struct ShutGroups {
    // A folded group: its project in the list of one workspace, or of a list without one.
    struct Fold {
        std::optional<Uuid> workspace;
        Uuid project;

        Fold(Uuid project, std::optional<Uuid> workspace) : workspace(workspace), project(project) {}

        // By workspace, an absent one first, then by project: the order collapsed.json lists them in.
        friend auto operator<=>(const Fold&, const Fold&) = default;
        friend bool operator==(const Fold&, const Fold&) = default;
    };
    using Folds = std::set<Fold>;

    // The projects of the groups that hold at least one session.
    static std::set<Uuid> holdingSessions(const std::vector<ProjectSessions>& groups);
    // A fold for each project of each workspace that holds sessions; a project in two workspaces
    // folds in each.
    static Folds foldable(const std::vector<Workspace>& workspaces, const std::set<Uuid>& holdingSessions);
    // The folds that can still fold.
    static Folds stillShut(const Folds& shut, const Folds& foldable);
};

// {"project": id, "workspace": id}, "workspace" left out when absent.
void to_json(nlohmann::json& json, const ShutGroups::Fold& fold);

} // namespace lumvane

template <>
struct std::hash<lumvane::ShutGroups::Fold> {
    std::size_t operator()(const lumvane::ShutGroups::Fold& fold) const noexcept;
};
