#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/MoveDirection.h"
#include "LumvaneCore/Sessions/Workspace.h"
#include "LumvaneCore/Sessions/WorkspaceSlide.h"

namespace lumvane {

// All workspaces in order and the current one. Never empty, no id twice, and the current
// workspace always exists: every operation keeps that. Positions count from 1.
class WorkspaceList {
public:
    explicit WorkspaceList(Workspace only);
    // The decoded workspaces with repeated workspace ids and repeated project ids dropped (the
    // first kept); the current one by id, else the first. None when no workspace is left.
    static std::optional<WorkspaceList> restoring(std::vector<Workspace> workspaces, std::optional<Uuid> current);

    const std::vector<Workspace>& workspaces() const { return workspaces_; }
    const Uuid& currentID() const { return currentID_; }

    const Workspace& current() const { return workspaces_[currentIndex()]; }
    std::size_t currentIndex() const;
    std::string currentTitle() const;
    // Whether the workspace dots and name are drawn: only for more than one workspace.
    bool isDrawn() const { return workspaces_.size() > 1; }

    // The workspace with the id; null for an unknown id.
    const Workspace* workspace(const Uuid& id) const;
    // The name, or "Workspace " and the position when it is empty; none for an unknown id.
    std::optional<std::string> displayTitle(const Uuid& workspace) const;
    std::optional<std::string> paletteTitle(std::ptrdiff_t position) const;
    std::optional<Uuid> workspaceAt(std::ptrdiff_t position) const;
    // The neighbour on either side; none at the ends (there is no wrap-around) and for an unknown id.
    std::optional<Uuid> workspaceAfter(const Uuid& workspace) const;
    std::optional<Uuid> workspaceBefore(const Uuid& workspace) const;
    bool canGoToWorkspaceAt(std::ptrdiff_t position) const;
    // Whether a workspace action can run now; none for the actions that are no workspace's.
    std::optional<bool> isAvailable(Action action) const;
    bool isHeldElsewhere(const Uuid& project) const;
    // How many of the workspace's projects another workspace holds too; 0 for an unknown id.
    std::size_t projectsHeldElsewhere(const Uuid& workspace) const;
    bool wouldMoveProject(const Uuid& project, const Uuid& toWorkspace) const;
    // The index in the current workspace that one step up or down among the shown projects moves
    // the project to; projects held but not shown are stepped over.
    std::optional<std::size_t> destination(const Uuid& project, MoveDirection direction,
                                           const std::vector<Uuid>& shown) const;
    // The index in the current workspace that a drop into the gap among the shown projects moves
    // the project to; none when the drop moves nothing.
    std::optional<std::size_t> dropDestination(const Uuid& project, std::ptrdiff_t gap,
                                               const std::vector<Uuid>& shown) const;
    static std::string proposedName(std::ptrdiff_t number);
    // The side the workspace slides in from when it becomes current; none when it is unknown or
    // current already.
    std::optional<WorkspaceSlide::Arriving> arriving(const Uuid& workspace) const;

    [[nodiscard]] bool goToNext();
    [[nodiscard]] bool goToPrevious();
    [[nodiscard]] bool select(const Uuid& workspace);
    // Appends a workspace with the name as given and no projects, and makes it current.
    Workspace add(std::string name);
    // Appends a workspace named "Workspace " and the first free number from the count on, and
    // makes it current; a lone unnamed workspace is first named "Workspace 1".
    Workspace addProposed();
    // Sets the trimmed name; one that trims to nothing changes nothing. False only for an
    // unknown id.
    [[nodiscard]] bool rename(const Uuid& workspace, std::string_view name);
    // The removed workspace's projects; none when it is unknown or the only one. The one before
    // it becomes current when it was current (the new first when it was the first).
    std::optional<std::vector<Uuid>> remove(const Uuid& workspace);
    // Appends the project to the workspace (the current one when none is given); false when that
    // is unknown or holds the project already.
    [[nodiscard]] bool addProject(const Uuid& project, std::optional<Uuid> workspace = std::nullopt);
    // Inserts the dropped projects not held yet, in their order, just before the shown project at
    // the gap (at the end without one); the ids added.
    std::vector<Uuid> addProjects(const std::vector<Uuid>& projects, std::ptrdiff_t gap,
                                  const std::vector<Uuid>& shown);
    // Takes the project from the current workspace to the other one.
    [[nodiscard]] bool moveProject(const Uuid& project, const Uuid& toWorkspace);
    // Moves the project within the current workspace so that it ends at the index.
    [[nodiscard]] bool moveProject(const Uuid& project, std::ptrdiff_t index);
    // Removes the project from the current workspace: none when it does not hold it, true when no
    // workspace holds it afterwards, false when another still does.
    std::optional<bool> removeProject(const Uuid& project);

    friend bool operator==(const WorkspaceList&, const WorkspaceList&) = default;

private:
    WorkspaceList(std::vector<Workspace> workspaces, Uuid current)
        : workspaces_(std::move(workspaces)), currentID_(current) {}

    std::optional<std::size_t> indexOf(const Uuid& workspace) const;
    Workspace* find(const Uuid& workspace);
    Workspace& currentWorkspace() { return workspaces_[currentIndex()]; }
    std::optional<Uuid> neighbour(const Uuid& workspace, std::ptrdiff_t step) const;
    std::optional<std::size_t> indexInCurrent(const std::vector<Uuid>& shown, std::optional<std::size_t> at) const;
    Workspace& appendCurrent(std::string name);

    std::vector<Workspace> workspaces_;
    Uuid currentID_;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::WorkspaceList> {
    std::size_t operator()(const lumvane::WorkspaceList& list) const noexcept;
};
