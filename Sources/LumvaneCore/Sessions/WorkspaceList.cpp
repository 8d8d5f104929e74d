/*
 * Keeps an ordered list of workspaces, one of them current, and works out where the selection and
 * the projects can go. Workspaces are found by id through indexOf; positions count from 1, indexes
 * from 0. The shown lists passed in may leave out projects of the current workspace, so
 * indexInCurrent turns a shown row into an index in the full list, which moveProject expects.
 * Restoring refuses an empty list and remove refuses the last workspace, so there is one left to
 * be current.
 */
#include "LumvaneCore/Sessions/WorkspaceList.h"

#include <algorithm>
#include <set>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/SessionList/InsertionGap.h"

namespace lumvane {

namespace {

constexpr std::string_view unnamedPrefix = "Workspace ";

// An unnamed workspace is titled by its place: index 0 gives "Workspace 1", and the number changes
// when a workspace before it goes.
std::string titleAt(const Workspace& workspace, std::size_t index) {
    return workspace.name.empty() ? WorkspaceList::proposedName(static_cast<std::ptrdiff_t>(index) + 1)
                                  : workspace.name;
}

std::vector<Uuid> withoutRepeats(const std::vector<Uuid>& ids) {
    std::vector<Uuid> kept;
    std::set<Uuid> seen;
    for (const Uuid& id : ids) {
        // insert reports false for an id seen before, so [A, B, A] becomes [A, B] with the order
        // kept.
        if (seen.insert(id).second) kept.push_back(id);
    }
    return kept;
}

} // namespace

// The id is copied in the initializer, before the body moves the workspace away.
WorkspaceList::WorkspaceList(Workspace only) : currentID_(only.id) { workspaces_.push_back(std::move(only)); }

std::optional<WorkspaceList> WorkspaceList::restoring(std::vector<Workspace> workspaces, std::optional<Uuid> current) {
    std::vector<Workspace> kept;
    std::set<Uuid> seen;
    for (Workspace& workspace : workspaces) {
        // The first workspace with an id wins; a later one with the same id is dropped together
        // with its projects.
        if (!seen.insert(workspace.id).second) continue;
        workspace.projects = withoutRepeats(workspace.projects);
        kept.push_back(std::move(workspace));
    }
    if (kept.empty()) return std::nullopt;
    // seen holds just the ids of the kept workspaces, so a stale current id falls back to the
    // first one.
    const Uuid chosen = current && seen.contains(*current) ? *current : kept.front().id;
    return WorkspaceList(std::move(kept), chosen);
}

std::optional<std::size_t> WorkspaceList::indexOf(const Uuid& workspace) const {
    for (std::size_t index = 0; index < workspaces_.size(); ++index) {
        if (workspaces_[index].id == workspace) return index;
    }
    return std::nullopt;
}

// The pointer leads into the vector, so it must not be kept across adding or removing a workspace.
Workspace* WorkspaceList::find(const Uuid& workspace) {
    const auto index = indexOf(workspace);
    return index ? &workspaces_[*index] : nullptr;
}

const Workspace* WorkspaceList::workspace(const Uuid& id) const {
    const auto index = indexOf(id);
    return index ? &workspaces_[*index] : nullptr;
}

std::size_t WorkspaceList::currentIndex() const { return indexOf(currentID_).value_or(0); }

std::string WorkspaceList::currentTitle() const { return titleAt(current(), currentIndex()); }

std::optional<std::string> WorkspaceList::displayTitle(const Uuid& workspace) const {
    const auto index = indexOf(workspace);
    if (!index) return std::nullopt;
    return titleAt(workspaces_[*index], *index);
}

std::optional<std::string> WorkspaceList::paletteTitle(std::ptrdiff_t position) const {
    const auto id = workspaceAt(position);
    return id ? displayTitle(*id) : std::nullopt;
}

std::optional<Uuid> WorkspaceList::workspaceAt(std::ptrdiff_t position) const {
    // With three workspaces, positions 1 to 3 pass, and 0 and 4 give nullopt. The check comes
    // before the cast, which would turn a negative number into a huge one.
    if (position < 1 || position > static_cast<std::ptrdiff_t>(workspaces_.size())) return std::nullopt;
    return workspaces_[static_cast<std::size_t>(position - 1)].id;
}

std::optional<Uuid> WorkspaceList::neighbour(const Uuid& workspace, std::ptrdiff_t step) const {
    const auto index = indexOf(workspace);
    if (!index) return std::nullopt;
    // Adding 1 turns the index into a position. Stepping -1 from the first workspace gives
    // position 0, which workspaceAt refuses, so the ends do not wrap round.
    return workspaceAt(static_cast<std::ptrdiff_t>(*index) + 1 + step);
}

std::optional<Uuid> WorkspaceList::workspaceAfter(const Uuid& workspace) const { return neighbour(workspace, 1); }

std::optional<Uuid> WorkspaceList::workspaceBefore(const Uuid& workspace) const { return neighbour(workspace, -1); }

bool WorkspaceList::canGoToWorkspaceAt(std::ptrdiff_t position) const {
    const auto id = workspaceAt(position);
    return id && *id != currentID_;
}

// False means the action cannot be done now; nullopt means it is not one this list decides.
std::optional<bool> WorkspaceList::isAvailable(Action action) const {
    switch (action) {
    case Action::newWorkspace:
    case Action::workspaceSettings: return true;
    case Action::nextWorkspace: return workspaceAfter(currentID_).has_value();
    case Action::previousWorkspace: return workspaceBefore(currentID_).has_value();
    default: break;
    }
    if (const auto position = workspacePosition(action)) return canGoToWorkspaceAt(*position);
    return std::nullopt;
}

bool WorkspaceList::isHeldElsewhere(const Uuid& project) const {
    return std::any_of(workspaces_.begin(), workspaces_.end(), [&](const Workspace& workspace) {
        return workspace.id != currentID_ && workspace.holds(project);
    });
}

std::size_t WorkspaceList::projectsHeldElsewhere(const Uuid& workspace) const {
    const auto index = indexOf(workspace);
    if (!index) return 0;
    // The set merges the other workspaces, so a project held by two of them counts once: [A, B, C]
    // beside [A, B] and [A] gives 2.
    std::set<Uuid> elsewhere;
    for (const Workspace& other : workspaces_) {
        if (other.id != workspace) elsewhere.insert(other.projects.begin(), other.projects.end());
    }
    const auto& projects = workspaces_[*index].projects;
    return static_cast<std::size_t>(
        std::count_if(projects.begin(), projects.end(), [&](const Uuid& id) { return elsewhere.contains(id); }));
}

// A move starts from the current workspace, so a project held only by another one cannot be moved
// this way.
bool WorkspaceList::wouldMoveProject(const Uuid& project, const Uuid& toWorkspace) const {
    return toWorkspace != currentID_ && current().holds(project) && indexOf(toWorkspace).has_value();
}

std::optional<std::size_t> WorkspaceList::indexInCurrent(const std::vector<Uuid>& shown,
                                                         std::optional<std::size_t> at) const {
    if (!at || *at >= shown.size()) return std::nullopt;
    // With the workspace [A, B, C] and [A, C] shown, row 1 is C and gives index 2.
    return current().index(shown[*at]);
}

std::optional<std::size_t> WorkspaceList::destination(const Uuid& project, MoveDirection direction,
                                                      const std::vector<Uuid>& shown) const {
    const auto found = std::find(shown.begin(), shown.end(), project);
    if (found == shown.end()) return std::nullopt;
    // A negative row is refused before the cast to unsigned; one past the end is refused by
    // indexInCurrent. The result is the neighbour's index in the full list, so a project that is
    // not shown is passed over.
    const std::ptrdiff_t neighbour = (found - shown.begin()) + step(direction);
    if (neighbour < 0) return std::nullopt;
    return indexInCurrent(shown, static_cast<std::size_t>(neighbour));
}

std::optional<std::size_t> WorkspaceList::dropDestination(const Uuid& project, std::ptrdiff_t gap,
                                                          const std::vector<Uuid>& shown) const {
    const auto found = std::find(shown.begin(), shown.end(), project);
    if (found == shown.end()) return std::nullopt;
    // Works as destination does, but takes the neighbour from the gap instead of a step.
    const auto neighbour = InsertionGap::neighbour(static_cast<int>(found - shown.begin()), static_cast<int>(gap),
                                                   static_cast<int>(shown.size()));
    if (!neighbour || *neighbour < 0) return std::nullopt;
    return indexInCurrent(shown, static_cast<std::size_t>(*neighbour));
}

std::string WorkspaceList::proposedName(std::ptrdiff_t number) {
    return std::string(unnamedPrefix) + std::to_string(number);
}

std::optional<WorkspaceSlide::Arriving> WorkspaceList::arriving(const Uuid& workspace) const {
    const auto target = indexOf(workspace);
    const std::size_t now = currentIndex();
    if (!target || *target == now) return std::nullopt;
    // A workspace later in the list arrives from the trailing side, an earlier one from the
    // leading side.
    return now < *target ? WorkspaceSlide::Arriving::trailing : WorkspaceSlide::Arriving::leading;
}

// On the last workspace the fallback is the current id, which select answers with false.
bool WorkspaceList::goToNext() { return select(workspaceAfter(currentID_).value_or(currentID_)); }

bool WorkspaceList::goToPrevious() { return select(workspaceBefore(currentID_).value_or(currentID_)); }

bool WorkspaceList::select(const Uuid& workspace) {
    // Refusing an unknown id keeps currentID_ naming a workspace in the list.
    if (workspace == currentID_ || !indexOf(workspace)) return false;
    currentID_ = workspace;
    return true;
}

// The reference holds only until the list next grows or shrinks; add and addProposed return a
// copy.
Workspace& WorkspaceList::appendCurrent(std::string name) {
    Workspace& added = workspaces_.emplace_back(Uuid::random(), std::move(name), std::vector<Uuid>());
    currentID_ = added.id;
    return added;
}

Workspace WorkspaceList::add(std::string name) { return appendCurrent(std::move(name)); }

Workspace WorkspaceList::addProposed() {
    // A sole unnamed workspace gets the title it is already shown under as its stored name.
    if (workspaces_.size() == 1 && workspaces_.front().name.empty()) workspaces_.front().name = proposedName(1);
    std::set<std::string> names;
    for (const Workspace& workspace : workspaces_) names.insert(workspace.name);
    // Counting starts past the size: with "Home" and "Workspace 3" it tries 3, finds it taken and
    // settles on 4. Unnamed workspaces cannot clash, as the numbers they show end at the size.
    auto number = static_cast<std::ptrdiff_t>(workspaces_.size()) + 1;
    while (names.contains(proposedName(number))) ++number;
    return appendCurrent(proposedName(number));
}

bool WorkspaceList::rename(const Uuid& workspace, std::string_view name) {
    Workspace* found = find(workspace);
    if (found == nullptr) return false;
    std::string trimmed = UnicodeText::trimmingWhiteSpace(name);
    // A blank name leaves the old one in place, yet the answer is still true: it tells whether the
    // workspace exists.
    if (!trimmed.empty()) found->name = std::move(trimmed);
    return true;
}

std::optional<std::vector<Uuid>> WorkspaceList::remove(const Uuid& workspace) {
    const auto index = indexOf(workspace);
    if (workspaces_.size() < 2 || !index) return std::nullopt;
    // The projects are taken out before the erase destroys their workspace, so the caller can deal
    // with them.
    std::vector<Uuid> projects = std::move(workspaces_[*index].projects);
    workspaces_.erase(workspaces_.begin() + static_cast<std::ptrdiff_t>(*index));
    // The one before the removed workspace becomes current, or the new first one: in [A, B, C],
    // removing a current B selects A, and removing a current A selects B.
    if (workspace == currentID_) currentID_ = workspaces_[*index == 0 ? 0 : *index - 1].id;
    return projects;
}

bool WorkspaceList::addProject(const Uuid& project, std::optional<Uuid> workspace) {
    // Without a workspace given, the project goes to the current one.
    Workspace* target = find(workspace.value_or(currentID_));
    if (target == nullptr || target->holds(project)) return false;
    target->add(project);
    return true;
}

std::vector<Uuid> WorkspaceList::addProjects(const std::vector<Uuid>& projects, std::ptrdiff_t gap,
                                             const std::vector<Uuid>& shown) {
    Workspace& target = currentWorkspace();
    // The gap names the shown row to insert before; a negative gap or one past the last row
    // appends to the full list.
    const auto anchor = gap >= 0 ? indexInCurrent(shown, static_cast<std::size_t>(gap)) : std::nullopt;
    auto at = static_cast<std::ptrdiff_t>(anchor.value_or(target.projects.size()));
    std::vector<Uuid> added;
    for (const Uuid& project : projects) {
        // A project already held is skipped without advancing, so the new ones stay together:
        // adding [X, A, Y] at gap 1 of [A, B] gives [A, X, Y, B] and returns [X, Y].
        if (!target.insert(project, at)) continue;
        added.push_back(project);
        ++at;
    }
    return added;
}

bool WorkspaceList::moveProject(const Uuid& project, const Uuid& toWorkspace) {
    if (!wouldMoveProject(project, toWorkspace)) return false;
    // The check above guarantees that find succeeds. If the target holds the project already, add
    // does nothing and the project only leaves the current workspace.
    find(toWorkspace)->add(project);
    currentWorkspace().remove(project);
    return true;
}

bool WorkspaceList::moveProject(const Uuid& project, std::ptrdiff_t index) {
    return currentWorkspace().move(project, index);
}

// Nullopt means the current workspace did not hold the project; true means that no workspace holds
// it any more.
std::optional<bool> WorkspaceList::removeProject(const Uuid& project) {
    if (!current().holds(project)) return std::nullopt;
    currentWorkspace().remove(project);
    return !isHeldElsewhere(project);
}

} // namespace lumvane

// Takes in the workspaces in order and then the current id, so the same list with another
// selection feeds different data into the hash.
std::size_t std::hash<lumvane::WorkspaceList>::operator()(const lumvane::WorkspaceList& list) const noexcept {
    std::size_t seed = 0;
    for (const auto& workspace : list.workspaces()) lumvane::hashCombine(seed, workspace);
    lumvane::hashCombine(seed, list.currentID());
    return seed;
}
