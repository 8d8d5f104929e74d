/*
 * Holds the state and wording of the settings sheet for one workspace. The removal rule in
 * canRemove decides what fields returns, and that list is what move steps through and what
 * reconsidered checks the focus against. The counts are handed in, so they stay as they are until
 * a fresh value is built and merged.
 */
#include "LumvaneCore/Sessions/WorkspaceSettings.h"

#include <algorithm>

#include "LumvaneCore/Commands/ChordText.h"
#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/StepThrough.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {
namespace {

// "No projects", "1 project", "3 projects", with the words for none and one given.
std::string counted(std::size_t count, const std::string& none, const std::string& one, const std::string& many) {
    if (count == 0)
        return none;
    if (count == 1)
        return one;
    // Unlike the other two wordings, `many` is only an ending and brings its own leading space: 3
    // with " projects" gives "3 projects".
    return std::to_string(count) + many;
}

// Expects at least one project: with 0 and 0 the first test would hold and the text would speak of
// 0 projects. removalNote returns before that for an empty workspace.
std::string projectsNote(std::size_t projects, std::size_t shared) {
    const std::string count = std::to_string(projects);
    const std::string kept = " No folder is deleted.";
    if (shared >= projects)
        return projects == 1 ? "Its 1 project is in another workspace too, and stays there." + kept
                             : "Its " + count + " projects are all in another workspace too, and stay there." + kept;
    if (shared < 1)
        return projects == 1 ? "Its 1 project goes with it." + kept : "Its " + count + " projects go with it." + kept;
    // Here shared lies between 1 and projects - 1, so there are at least two projects and the
    // plural is right: 3 with 1 shared gives "Its 3 projects go with it, except the 1 another
    // workspace also has."
    return "Its " + count + " projects go with it, except the " + std::to_string(shared) +
           " another workspace also has." + kept;
}

} // namespace

// The name is read through `this->` because the parameter has been moved from by then. The member
// workspace is declared before name, so it is already initialised; swapping the two declarations
// would break this.
WorkspaceSettings::WorkspaceSettings(Workspace workspace, std::string shownTitle, std::size_t runningSessions,
                                     bool isOnlyWorkspace, std::size_t sharedProjects)
    : workspace(std::move(workspace)), name(this->workspace.name), placeholder(std::move(shownTitle)),
      runningSessions(runningSessions), isOnlyWorkspace(isOnlyWorkspace), sharedProjects(sharedProjects) {}

std::string WorkspaceSettings::summary() const {
    return counted(workspace.projects.size(), "No projects", "1 project", " projects") + " · " +
           counted(runningSessions, "nothing running", "1 session running", " sessions running");
}

// Stays true while sessions run, when canRemove is false, so the sheet can still explain the
// refusal.
bool WorkspaceSettings::isRemovalOffered() const { return !isOnlyWorkspace; }

bool WorkspaceSettings::canRemove() const { return !isOnlyWorkspace && runningSessions == 0; }

std::vector<WorkspaceSettings::Field> WorkspaceSettings::fields() const {
    if (canRemove())
        return {Field::name, Field::remove};
    return {Field::name};
}

std::optional<std::string> WorkspaceSettings::removalNote(const Keymap& keymap, const KeyLabels& labels) const {
    const std::string closing = ChordText::with(Action::closeSession, keymap, labels) + ".";
    // Running sessions are tested before projects because they block removal: with 2 running and 3
    // projects, only the sessions are mentioned.
    if (runningSessions == 1)
        return "1 session is still running here. Close it" + closing;
    if (runningSessions > 1)
        return std::to_string(runningSessions) + " sessions are still running here. Close them" + closing;
    if (workspace.projects.empty())
        return std::nullopt;
    return projectsNote(workspace.projects.size(), sharedProjects);
}

bool WorkspaceSettings::isChanged() const {
    // Only the typed name is trimmed, so " Api " over a stored "Api" counts as unchanged.
    const std::string typed = UnicodeText::trimmingWhiteSpace(name);
    return (typed.empty() ? workspace.name : typed) != workspace.name;
}

WorkspaceSettings WorkspaceSettings::reconsidered(WorkspaceSettings fresh) const {
    fresh.name = name;
    const auto offered = fresh.fields();
    // The focus is checked against the fresh fields, not the old ones: if a session has started
    // since, the removal field is gone and the focus returns to the name.
    fresh.field = std::find(offered.begin(), offered.end(), field) != offered.end() ? field : Field::name;
    return fresh;
}

void WorkspaceSettings::move(int by) { field = stepThrough(fields(), field, by).value_or(field); }

void WorkspaceSettings::editName() { field = Field::name; }

} // namespace lumvane

std::size_t std::hash<lumvane::WorkspaceSettings>::operator()(const lumvane::WorkspaceSettings& settings) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, settings.workspace);
    lumvane::hashCombine(seed, settings.name);
    lumvane::hashCombine(seed, settings.placeholder);
    lumvane::hashCombine(seed, settings.runningSessions);
    lumvane::hashCombine(seed, settings.isOnlyWorkspace);
    lumvane::hashCombine(seed, settings.sharedProjects);
    lumvane::hashCombine(seed, settings.field);
    return seed;
}
