/*
 * Works out which folds still apply: the groups with sessions give project ids, crossing those
 * with the workspaces gives the possible folds, and intersecting these with the shut ones drops
 * the rest. The functions keep no state, so the caller passes each result on to the next step.
 */
#include "LumvaneCore/SessionList/ShutGroups.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

std::set<Uuid> ShutGroups::holdingSessions(const std::vector<ProjectSessions>& groups) {
    std::set<Uuid> holding;
    for (const ProjectSessions& group : groups) {
        if (!group.sessions.empty()) holding.insert(group.project.id);
    }
    return holding;
}

ShutGroups::Folds ShutGroups::foldable(const std::vector<Workspace>& workspaces, const std::set<Uuid>& holdingSessions) {
    Folds folds;
    for (const Workspace& workspace : workspaces) {
        for (const Uuid& project : workspace.projects) {
            if (holdingSessions.contains(project)) folds.emplace(project, workspace.id);
        }
    }
    return folds;
}

ShutGroups::Folds ShutGroups::stillShut(const Folds& shut, const Folds& foldable) {
    Folds kept;
    // Both sets are sorted by the same operator, as set_intersection requires. A fold without a
    // workspace stays only if the caller put one in `foldable`, since the function above makes
    // none.
    std::set_intersection(shut.begin(), shut.end(), foldable.begin(), foldable.end(), std::inserter(kept, kept.end()));
    return kept;
}

void to_json(nlohmann::json& json, const ShutGroups::Fold& fold) {
    json = nlohmann::json{{"project", fold.project}};
    if (fold.workspace) json["workspace"] = *fold.workspace;
}

} // namespace lumvane

std::size_t std::hash<lumvane::ShutGroups::Fold>::operator()(const lumvane::ShutGroups::Fold& fold) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, fold.workspace);
    lumvane::hashCombine(seed, fold.project);
    return seed;
}
