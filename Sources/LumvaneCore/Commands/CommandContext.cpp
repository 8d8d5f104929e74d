/*
 * Answers questions about a captured place: which window is in front, what is refused while the
 * session list has the keyboard, where a walk over rows or workspaces would land, and whether the
 * place still exists. Nothing here changes state; the present lists and windows are passed in and
 * compared with the captured identifiers. A kept context should pass `isValid` first, which runs
 * the list's own refusals before it looks at projects, workspace and session. The walks start from
 * what the main window showed at capture and give up when another workspace has become current.
 */
#include "LumvaneCore/Commands/CommandContext.h"

#include <algorithm>
#include <utility>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

// The actions that act on a session or a row, which the list's focus ring does not choose.
bool needsAChosenSession(Action action) {
    // An action missing from this list is let through while the list has the keyboard, so a new
    // one that works on the selected session has to be added.
    switch (action) {
    case Action::newSessionRight:
    case Action::newSessionRightChoosing:
    case Action::newSessionDown:
    case Action::newSessionDownChoosing:
    case Action::projectSettings:
    case Action::workspaceSettings:
    case Action::closeSession:
    case Action::stopSession:
    case Action::detachSession:
    case Action::joinRows:
    case Action::separateSession:
    case Action::moveUp:
    case Action::moveDown:
    case Action::adjustPaneDividers:
    case Action::focusPaneLeft:
    case Action::focusPaneRight:
    case Action::focusPaneUp:
    case Action::focusPaneDown:
    case Action::renameSession:
    case Action::copySessionID:
    case Action::findInTerminal:
    case Action::findNextInTerminal:
    case Action::findPreviousInTerminal: return true;
    default: return false;
    }
}

// Null stands for both no focus and focus on a row. The pointer leads into the optional passed in,
// so that optional must outlive it.
const SessionListFocus::Item::Project* focusedHeader(const std::optional<SessionListFocus::Item>& focus) {
    return focus ? std::get_if<SessionListFocus::Item::Project>(&focus->value) : nullptr;
}

// Finds where the step leads without asking whether that is a move; `rowDestination` decides that.
// A position beyond the list and an action that is no row walk both give none.
std::optional<SidebarSelection> rowWalkCandidate(Action action, const SessionList& list,
                                                 const std::optional<SidebarSelection>& from) {
    if (const auto position = sessionPosition(action)) {
        const auto session = list.sessionAt(*position);
        return session ? std::optional(SidebarSelection::session(*session)) : std::nullopt;
    }
    if (action == Action::nextSession) return list.selectionAfter(from);
    if (action == Action::previousSession) return list.selectionBefore(from);
    return std::nullopt;
}

} // namespace

// `main` is filled from the parameters `workspace` and `selection`, which are copied rather than
// moved from, so they are still whole at that point.
CommandContext::CommandContext(WindowRound::Window window, Uuid workspace, std::optional<Uuid> project,
                               std::optional<SidebarSelection> selection, std::optional<SessionList::Line::ID> row,
                               std::optional<Main> main, bool listFocused,
                               std::optional<SessionListFocus::Item> listFocus)
    : window(std::move(window)), workspace(workspace), project(project), selection(selection), row(std::move(row)),
      main(main.value_or(Main{workspace, selection})), listFocused(listFocused), listFocus(std::move(listFocus)) {}

ChordFront CommandContext::front() const {
    if (window.isSettings()) return ChordFront::settings();
    const auto* session = window.asSession();
    const auto focus = pane();
    // A session window with no selected session falls through and counts as the main window.
    if (session && focus) return ChordFront::sessionWindow(session->id, *focus);
    return ChordFront::mainWindow();
}

std::optional<Uuid> CommandContext::pane() const {
    const auto* session = selection ? selection->asSession() : nullptr;
    return session ? std::optional(session->id) : std::nullopt;
}

// With the list focused on a row this gives none even though `project` may be set, which matches
// the fold refusal in `localFocusRefusal`.
std::optional<Uuid> CommandContext::foldingProject() const {
    if (!listFocused) return project;
    const auto* header = focusedHeader(listFocus);
    return header ? std::optional(header->id) : std::nullopt;
}

std::optional<std::string> CommandContext::localFocusRefusal(Action action) const {
    if (!listFocused) return std::nullopt;
    if (needsAChosenSession(action)) return std::string(listFocusReason);
    // Folding is not among the actions that need a chosen session, so it gets its own sentence,
    // and only when no header has the focus.
    if (action == Action::toggleProjectCollapse && !focusedHeader(listFocus)) return std::string(foldHeaderReason);
    return std::nullopt;
}

// A focused header in group Tools gives "Session list · Tools"; a focused row titled Build in that
// group gives "Session list · Build in Tools". With no focus, or one whose group or line has gone,
// the loops find nothing and the workspace title is appended instead.
std::optional<std::string> CommandContext::listContextTitle(const SessionList& list,
                                                            std::string_view workspaceTitle) const {
    if (!listFocused) return std::nullopt;
    std::string title = "Session list \u00B7 ";
    if (const auto* header = focusedHeader(listFocus)) {
        for (const SessionList::Group& group : list.groups)
            if (group.id == header->id) return title + group.title;
    } else if (listFocus) {
        const auto& focused = std::get<SessionListFocus::Item::Row>(listFocus->value).line;
        for (const SessionList::Group& group : list.groups) {
            for (const SessionList::Line& line : group.lines) {
                // The title is that of the line's first row, so the line must have a row and the
                // list must know its title.
                if (line.id() == focused) return title + *list.windowTitleOf(line.rows.front().id) + " in " + group.title;
            }
        }
    }
    return title.append(workspaceTitle);
}

std::optional<SidebarSelection> CommandContext::rowDestination(Action action, const SessionList& list,
                                                               const WorkspaceList& workspaces,
                                                               const Windows& windows) const {
    // The captured selection belongs to the captured workspace, so stepping from it through
    // another workspace's list would land on an unrelated row.
    if (workspaces.currentID() != main.workspace) return std::nullopt;
    const auto candidate = rowWalkCandidate(action, list, main.selection);
    if (!candidate) return std::nullopt;
    if (const auto* session = candidate->asSession()) {
        // Being selected is not enough to count as arrived. If the main window has a session
        // selected that stands in a window of its own, `isShownHere` is false and the session
        // remains a destination.
        if (session->id == pane() && isShownHere(session->id, windows)) return std::nullopt;
        return candidate;
    }
    // A candidate that is no session counts as reached only from the main window; from elsewhere
    // the same selection is still a move.
    if (window.isMain() && selection == candidate) return std::nullopt;
    return candidate;
}

std::optional<Uuid> CommandContext::workspaceDestination(Action action, const WorkspaceList& workspaces) const {
    if (workspaces.currentID() != main.workspace) return std::nullopt;
    if (const auto position = workspacePosition(action)) {
        const auto found = workspaces.workspaceAt(*position);
        // A position without a workspace leaves `found` empty, which differs from the current ID
        // and is returned as it is, so absent and already current both end in none.
        return found == workspaces.currentID() ? std::nullopt : found;
    }
    if (action != Action::nextWorkspace && action != Action::previousWorkspace) return std::nullopt;
    // The step is tried on a copy, since walking changes the current workspace and this question
    // must leave the caller's list alone.
    WorkspaceList walked = workspaces;
    const bool moved = action == Action::nextWorkspace ? walked.goToNext() : walked.goToPrevious();
    return moved ? std::optional(walked.currentID()) : std::nullopt;
}

std::optional<std::string> CommandContext::creationDestination(Action action, const WorkspaceList& workspaces) const {
    const bool creates =
        action == Action::newSession || action == Action::chooseSessionKind || action == Action::newProject;
    // The note is for session windows only; the main window and settings get none, nor does a
    // workspace that has no title any more.
    if (!window.asSession() || !creates) return std::nullopt;
    const auto title = workspaces.displayTitle(workspace);
    return title ? std::optional("Opens in " + *title + " in main window") : std::nullopt;
}

bool CommandContext::requiresMembership(Action action) {
    switch (action) {
    case Action::newSession:
    case Action::chooseSessionKind:
    case Action::newSessionRight:
    case Action::newSessionRightChoosing:
    case Action::newSessionDown:
    case Action::newSessionDownChoosing:
    case Action::newProject:
    case Action::workspaceSettings:
    case Action::separateSession: return true;
    default: return false;
    }
}

bool CommandContext::isValid(const WorkspaceList& workspaces, const std::unordered_set<Uuid>& projects,
                             const SessionList& list, const Windows& windows, std::optional<Action> action) const {
    if (action && localFocusRefusal(*action)) return false;
    if (project && !projects.contains(*project)) return false;
    // In the main window the workspace must still hold the project for any action, or for none.
    // Elsewhere only the actions in `requiresMembership` ask this, so stopping a session from its
    // own window still works after its project has left the workspace.
    const bool testsMembership = window.isMain() || (action && requiresMembership(*action));
    if (testsMembership && !holdsMembership(workspaces)) return false;
    if (const auto session = pane()) return fitsSelectedSession(*session, list, windows);
    // Without a selected session there is nothing left to compare, but a session window's context
    // cannot do without one.
    return !window.asSession();
}

bool CommandContext::holdsMembership(const WorkspaceList& workspaces) const {
    const Workspace* held = workspaces.workspace(workspace);
    return held && (!project || held->holds(*project));
}

bool CommandContext::fitsSelectedSession(const Uuid& session, const SessionList& list, const Windows& windows) const {
    const SessionList::Line* line = list.lineContaining(session);
    // The line is compared as well as the session: once the session stands in a line with another
    // identity, the context no longer fits. A context captured without a row fails too.
    if (!line || row != line->id()) return false;
    if (list.projectOf(SidebarSelection::session(session)) != project) return false;
    const auto* own = window.asSession();
    if (!own) return true;
    const auto found = windows.find(own->id);
    // For a session window, that same window must still be open and hold the session; another
    // window holding it does not count.
    return found != windows.end() && found->second.panes.contains(session);
}

// Whether the session is shown in this context's own window: a detached window holding it, else the
// main window.
bool CommandContext::isShownHere(const Uuid& session, const Windows& windows) const {
    const auto holder = std::find_if(windows.begin(), windows.end(),
                                     [&](const auto& entry) { return entry.second.panes.contains(session); });
    // No detached window holds the session, so it can only be showing in the main window.
    if (holder == windows.end()) return window.isMain();
    const auto* own = window.asSession();
    return own && own->id == holder->first;
}

} // namespace lumvane

// Equal values must hash alike, so only fields that the defaulted equality compares may go in
// here.
std::size_t std::hash<lumvane::CommandContext::Main>::operator()(const lumvane::CommandContext::Main& main) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, main.workspace);
    lumvane::hashCombine(seed, main.selection);
    return seed;
}

// The same rule holds for the whole context, and a field left out would merely make unequal
// contexts collide more often.
std::size_t std::hash<lumvane::CommandContext>::operator()(const lumvane::CommandContext& context) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, context.window);
    lumvane::hashCombine(seed, context.workspace);
    lumvane::hashCombine(seed, context.project);
    lumvane::hashCombine(seed, context.selection);
    lumvane::hashCombine(seed, context.row);
    lumvane::hashCombine(seed, context.main);
    lumvane::hashCombine(seed, context.listFocused);
    lumvane::hashCombine(seed, context.listFocus);
    return seed;
}
