/*
 * Decides whether a project may leave the current workspace, carries that out, and words the
 * refusal for its header. OnHeader answers from values it was given, while close asks the
 * workspace list itself. Both apply one rule, that running sessions block closing unless another
 * workspace holds the project, so a change to one must be made to the other.
 */
#include "LumvaneCore/Sessions/ProjectClosing.h"

#include "LumvaneCore/Commands/ChordText.h"
#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

bool ProjectClosing::Outcome::isClosed() const {
    return std::holds_alternative<ClosedHere>(value) || std::holds_alternative<ClosedEverywhere>(value);
}

bool ProjectClosing::OnHeader::isRefused() const { return runningSessions >= 1 && !isHeldElsewhere; }

bool ProjectClosing::OnHeader::declines(Action action) const {
    return action == Action::closeSession && isRefused();
}

std::optional<std::string> ProjectClosing::OnHeader::note(const Keymap& keymap, const KeyLabels& labels) const {
    if (!isRefused())
        return std::nullopt;
    const std::string closing = ChordText::with(Action::closeSession, keymap, labels) + ".";
    if (runningSessions == 1)
        return project + " has 1 session still running. Stand on it and close it" + closing;
    return project + " has " + std::to_string(runningSessions) +
           " sessions still running. Stand on each one and close it" + closing;
}

ProjectClosing::Outcome ProjectClosing::close(const Uuid& project, WorkspaceList& workspaces, ProjectStore& projects,
                                              std::size_t runningSessions) {
    // Checked before anything is removed, so a refusal leaves the list and the store untouched.
    // With 2 sessions running and no other holder the outcome is Running with 2.
    if (runningSessions != 0 && !workspaces.isHeldElsewhere(project))
        return Outcome::running(runningSessions);
    // The result has two levels: none means the current workspace did not hold the project, false
    // that another workspace still does, true that none is left.
    const auto orphaned = workspaces.removeProject(project);
    if (!orphaned)
        return Outcome::notHere();
    if (!*orphaned)
        return Outcome::closedHere();
    (void)projects.remove(project);
    return Outcome::closedEverywhere();
}

} // namespace lumvane

std::size_t std::hash<lumvane::ProjectClosing::Outcome>::operator()(
    const lumvane::ProjectClosing::Outcome& outcome) const noexcept {
    // The index of the alternative seeds the hash, which tells apart the outcomes that carry no
    // data.
    std::size_t seed = outcome.value.index();
    if (const auto* running = std::get_if<lumvane::ProjectClosing::Outcome::Running>(&outcome.value))
        lumvane::hashCombine(seed, running->sessions);
    return seed;
}

std::size_t std::hash<lumvane::ProjectClosing::OnHeader>::operator()(
    const lumvane::ProjectClosing::OnHeader& header) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, header.project);
    lumvane::hashCombine(seed, header.runningSessions);
    lumvane::hashCombine(seed, header.isHeldElsewhere);
    return seed;
}
