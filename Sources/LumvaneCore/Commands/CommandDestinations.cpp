/*
 * Lists the places the palette can go to and turns a chosen place into an arrival. `Walk` goes
 * through the workspaces' projects first, then the sessions no workspace holds, then the
 * workspaces themselves, and remembers the lines already shown so that none is listed twice.
 * `arrival` looks a destination up afresh in the lists it is given and yields none when the place
 * has gone. Both sides pick a line's workspace through `choose`, so the number a row shows belongs
 * to the workspace it opens in.
 */
#include "LumvaneCore/Commands/CommandDestinations.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace lumvane {

namespace {

using Entry = CommandPalette::Entry;
using Destination = CommandPalette::Destination;
using Group = SessionList::Group;
using Line = SessionList::Line;
using LineID = SessionList::Line::ID;

// Appending this view to a string works directly, but `+` between a string and a view does not,
// hence the conversions to `std::string` below.
constexpr std::string_view dot = " \u00B7 ";

// Fills in the empty keyword list and the false flag that all but the settings entries share.
Entry reaching(Destination destination, std::string title, std::string subtitle, bool isWaiting = false,
               std::optional<Action> accelerator = std::nullopt, std::optional<std::string> reason = std::nullopt) {
    return Entry::reaching(std::move(destination), std::move(title), std::move(subtitle), isWaiting, accelerator,
                           std::move(reason), {}, false);
}

// The current workspace, then the others in stored order.
std::vector<const Workspace*> workspaceOrder(const WorkspaceList& workspaces) {
    // The current workspace is put in front and skipped in the loop, so it appears once. The
    // pointers lead into the caller's list, which must stay unchanged while they are used.
    std::vector<const Workspace*> order{&workspaces.current()};
    for (const Workspace& workspace : workspaces.workspaces())
        if (workspace.id != workspaces.currentID()) order.push_back(&workspace);
    return order;
}

// The workspace a line is numbered and arrived in: the current one when it holds the project, else
// the one the palette was opened in, else the fallback.
const Workspace& choose(const WorkspaceList& workspaces, const Uuid& captured, const Uuid& project,
                        const Workspace& fallback) {
    // With A current, B captured and C as fallback, a project held by B and C gives B, and one
    // held by A as well gives A. A captured workspace that no longer exists comes back null and is
    // passed over.
    if (workspaces.current().holds(project)) return workspaces.current();
    const Workspace* opened = workspaces.workspace(captured);
    return opened && opened->holds(project) ? *opened : fallback;
}

std::optional<Action> offeredAction(const std::optional<Keymap::Binding>& binding,
                                    const std::optional<std::unordered_set<Action>>& offered) {
    // Without an `offered` set every bound action counts as offered; with an empty set none does.
    if (!binding || (offered && !offered->contains(binding->first))) return std::nullopt;
    return binding->first;
}

// What the walk over workspaces, groups and lines looks up, worked out once so that no lookup walks
// the lists again.
class Walk {
public:
    // The walk keeps references to its arguments and pointers into `list`, so it must not outlive
    // them. `main` is only read here, for the positions that the shortcuts use.
    Walk(const WorkspaceList& workspaces, const SessionList& list, const SessionList& main, const Uuid& captured,
         const std::unordered_set<Uuid>& detached, const std::optional<std::unordered_set<Action>>& offered,
         const Keymap& keymap)
        : workspaces_(workspaces), list_(list), captured_(captured), detached_(detached), offered_(offered),
          keymap_(keymap) {
        for (const Group& group : list.groups) groups_.emplace(group.id, &group);
        for (const Group& group : main.groups)
            for (const Line& line : group.lines) mainPositions_.emplace(line.id(), line.position);
    }

    // Meant to run once for each object: `used_` is never cleared, so a second run would list
    // projects without their lines.
    std::vector<Entry> entries() {
        std::vector<Entry> result;
        for (const Workspace* workspace : workspaceOrder(workspaces_)) {
            for (const Uuid& project : workspace->projects) {
                const auto group = groups_.find(project);
                // A project the list has no group for gets no entry at all.
                if (group != groups_.end()) appendProject(result, *workspace, *group->second);
            }
        }
        // This has to follow the projects, because whatever is not in `used_` by now is taken to
        // be held by no workspace.
        for (const Group& group : list_.groups) appendUnheld(result, group);
        for (const Workspace* workspace : workspaceOrder(workspaces_)) result.push_back(workspaceEntry(*workspace));
        return result;
    }

private:
    // The title is read unchecked, so the workspace must come from the same `WorkspaceList`.
    std::string displayTitle(const Workspace& workspace) const { return *workspaces_.displayTitle(workspace.id); }

    bool isDetached(const Uuid& session) const { return detached_.contains(session); }

    void appendProject(std::vector<Entry>& result, const Workspace& workspace, const Group& group) {
        result.push_back(reaching(Destination::project(workspace.id, group.id), group.title,
                                  "Project" + std::string(dot) + displayTitle(workspace) + std::string(dot) + "main window"));
        const std::string base = group.title + std::string(dot) + holders(group.id);
        // The numbering may come from another workspace than the one being walked: the captured
        // one goes before it when the current one does not hold the project.
        const Workspace& numbering = choose(workspaces_, captured_, group.id, workspace);
        for (const Line& line : group.lines) {
            // A project held by two workspaces has an entry under each, but its lines appear only
            // under the first; their subtitle names both through `holders`.
            if (!used_.insert(line.id()).second) continue;
            appendLine(result, line, number(numbering, line), base);
        }
    }

    // Gives one entry for the line and, if it is joined, one for each pane. Panes Build and Test
    // in row 2 of project Tools, held by workspace Main, give "Build · Test" with "Row 2 · Tools ·
    // Main", then Build with "Session · Row 2 · Pane 1 · Tools · Main" and Test likewise with
    // "Pane 2". The line counts as waiting, or as in its own window, as soon as one of its panes
    // is.
    void appendLine(std::vector<Entry>& result, const Line& line, std::int64_t number, const std::string& base) const {
        const bool joined = line.rows.size() > 1;
        std::string title;
        bool waiting = false, ownWindow = false;
        for (const SessionList::Row& row : line.rows) {
            if (!title.empty()) title += dot;
            title += row.title;
            waiting = waiting || row.isWaiting;
            ownWindow = ownWindow || isDetached(row.id);
        }
        const std::string own = ownWindow ? std::string(dot) + "own window" : std::string();
        result.push_back(reaching(Destination::row(line.id()), std::move(title),
                                  (joined ? "Row " : "Row / session ") + std::to_string(number) + std::string(dot) + base +
                                      own,
                                  waiting, accelerator(line)));
        // A single session needs no second entry, as its row entry already stands for both.
        if (!joined) return;
        for (std::size_t index = 0; index < line.rows.size(); ++index) {
            const SessionList::Row& row = line.rows[index];
            // Pane entries carry no accelerator, since the shortcut belongs to the line.
            result.push_back(reaching(Destination::pane(row.id), row.title,
                                      "Session" + std::string(dot) + "Row " + std::to_string(number) + std::string(dot) +
                                          "Pane " + std::to_string(index + 1) + std::string(dot) + base +
                                          (isDetached(row.id) ? std::string(dot) + "own window" : std::string()),
                                      row.isWaiting));
        }
    }

    // These sessions are listed one by one without a row number, which only a workspace could
    // give. One in its own window can still be reached; the others carry a reason, in line with
    // `sessionArrival`, which finds no place for them.
    void appendUnheld(std::vector<Entry>& result, const Group& group) const {
        for (const Line& line : group.lines) {
            if (used_.contains(line.id())) continue;
            for (const SessionList::Row& row : line.rows) {
                const bool own = isDetached(row.id);
                result.push_back(reaching(Destination::pane(row.id), row.title,
                                          "Session" + std::string(dot) + group.title + std::string(dot) +
                                              (own ? "own window" : "No workspace"),
                                          row.isWaiting, std::nullopt,
                                          own ? std::nullopt
                                              : std::optional<std::string>("No workspace contains this session.")));
            }
        }
    }

    Entry workspaceEntry(const Workspace& workspace) const {
        // The current workspace is shown without an accelerator.
        if (workspace.id == workspaces_.currentID())
            return reaching(Destination::workspace(workspace.id), displayTitle(workspace), "Current workspace");
        // The shortcut counts by stored order, not by the order shown. With A, B and C stored and
        // C current, the palette shows C, A, B, yet B is at index 1 and gets the binding for
        // position 2.
        const auto index = std::find_if(workspaces_.workspaces().begin(), workspaces_.workspaces().end(),
                                        [&](const Workspace& w) { return w.id == workspace.id; }) -
                           workspaces_.workspaces().begin();
        return reaching(Destination::workspace(workspace.id), displayTitle(workspace), "Workspace · main window", false,
                        offeredAction(keymap_.bindingSelectingWorkspaceAt(static_cast<int>(index) + 1), offered_));
    }

    // The display titles of the workspaces holding the project, in stored order.
    std::string holders(const Uuid& project) const {
        std::string titles;
        for (const Workspace& workspace : workspaces_.workspaces()) {
            if (!workspace.holds(project)) continue;
            if (!titles.empty()) titles += ", ";
            titles += displayTitle(workspace);
        }
        return titles;
    }

    // The number the line has, or would have, in the workspace's main window.
    std::int64_t number(const Workspace& workspace, const Line& line) {
        // The numbers of a workspace are worked out at the first line that asks and kept for the
        // rest. They run on across its projects: after a project with three lines, the next one
        // starts at 4.
        auto [numbers, fresh] = numbers_.try_emplace(workspace.id);
        if (fresh) {
            std::int64_t next = 1;
            for (const Uuid& project : workspace.projects) {
                const auto group = groups_.find(project);
                if (group == groups_.end()) continue;
                // `next` goes up even when the line already has a number, so a repeated line keeps
                // its first number and leaves a gap.
                for (const Line& each : group->second->lines) numbers->second.try_emplace(each.id(), next++);
            }
        }
        const auto found = numbers->second.find(line.id());
        // A line outside the workspace's projects falls back to its position in the list.
        return found == numbers->second.end() ? line.position : found->second;
    }

    // Looks in the main window's list rather than at the computed number, because the two can
    // differ. A line that is not in that list has no shortcut.
    std::optional<Action> accelerator(const Line& line) const {
        const auto found = mainPositions_.find(line.id());
        if (found == mainPositions_.end()) return std::nullopt;
        return offeredAction(keymap_.bindingSelectingSessionAt(static_cast<int>(found->second)), offered_);
    }

    const WorkspaceList& workspaces_;
    const SessionList& list_;
    const Uuid& captured_;
    const std::unordered_set<Uuid>& detached_;
    const std::optional<std::unordered_set<Action>>& offered_;
    const Keymap& keymap_;
    std::unordered_map<Uuid, const Group*> groups_;
    std::unordered_map<LineID, std::int64_t> mainPositions_;
    std::unordered_map<Uuid, std::unordered_map<LineID, std::int64_t>> numbers_;
    std::unordered_set<LineID> used_;
};

// A session the list does not know has no project and so no arrival.
std::optional<CommandDestinations::Arrival> sessionArrival(const Uuid& session, const WorkspaceList& workspaces,
                                                           const SessionList& list, const Uuid& captured,
                                                           const std::unordered_set<Uuid>& detached) {
    const auto project = list.projectOf(SidebarSelection::session(session));
    if (!project) return std::nullopt;
    // This comes before the search for a workspace, because a detached session is reached in its
    // own window even when no workspace holds its project.
    if (detached.contains(session)) return CommandDestinations::Arrival::session(std::nullopt, session);
    const auto& all = workspaces.workspaces();
    const auto first = std::find_if(all.begin(), all.end(), [&](const Workspace& w) { return w.holds(*project); });
    if (first == all.end()) return std::nullopt;
    // The first holder in stored order is the fallback. The walk reaches the same workspace first
    // when neither the current nor the captured one holds the project, so number and arrival
    // agree.
    return CommandDestinations::Arrival::session(choose(workspaces, captured, *project, *first).id, session);
}

} // namespace

std::vector<Entry> CommandDestinations::entries(const WorkspaceList& workspaces, const SessionList& list,
                                                const SessionList& main, const Uuid& captured,
                                                const std::unordered_set<Uuid>& detached,
                                                const std::optional<std::unordered_set<Action>>& offered,
                                                const Keymap& keymap) {
    // The temporary lives until the entries have been returned by value, so its references stay
    // good throughout.
    return Walk(workspaces, list, main, captured, detached, offered, keymap).entries();
}

std::vector<Entry> CommandDestinations::settingsEntries(bool inSettings) {
    using Section = SettingsWalk::Section;
    // The pages differ only in section, title and keywords; `inSettings` is the same for all three
    // and is captured.
    const auto page = [&](Section section, const char* title, std::vector<std::string> keywords) {
        return Entry::reaching(Destination::settings(section), title, "Settings", false, std::nullopt, std::nullopt,
                               std::move(keywords), inSettings);
    };
    return {page(Section::appearance, "Appearance settings", {"font", "text size", "interface scale", "scale", "reset"}),
            page(Section::notifications, "Notification settings", {"banners"}),
            page(Section::updates, "Update settings", {"automatic", "version"})};
}

std::optional<CommandDestinations::Arrival> CommandDestinations::arrival(const Destination& destination,
                                                                         const WorkspaceList& workspaces,
                                                                         const SessionList& list, const Uuid& captured,
                                                                         const std::unordered_set<Uuid>& detached) {
    if (const auto* workspace = std::get_if<Destination::Workspace>(&destination.value)) {
        if (!workspaces.workspace(workspace->id)) return std::nullopt;
        // The current workspace has an arrival of its own, decided by what is current now rather
        // than when the entry was built.
        return workspace->id == workspaces.currentID() ? Arrival::currentWorkspace() : Arrival::workspace(workspace->id);
    }
    if (const auto* project = std::get_if<Destination::Project>(&destination.value)) {
        const Workspace* holder = workspaces.workspace(project->workspace);
        // A project opens in the very workspace its entry named, with no other chosen in its
        // place. That workspace must still hold it and the list must still know it.
        if (!holder || !holder->holds(project->project) || !list.projectOf(SidebarSelection::project(project->project)))
            return std::nullopt;
        return Arrival::project(project->workspace, project->project);
    }
    if (const auto* row = std::get_if<Destination::Row>(&destination.value)) {
        for (const Group& group : list.groups) {
            // The line is found by its identity and arrived at through the session it names as its
            // focus, so a line whose identity has changed gives none.
            for (const Line& line : group.lines)
                if (line.id() == row->line) return sessionArrival(line.focus(), workspaces, list, captured, detached);
        }
        return std::nullopt;
    }
    if (const auto* pane = std::get_if<Destination::Pane>(&destination.value))
        return sessionArrival(pane->session, workspaces, list, captured, detached);
    // Settings is the one kind left. A new kind of destination needs a branch above, or `std::get`
    // throws here.
    return Arrival::settings(std::get<Destination::Settings>(destination.value).section);
}

} // namespace lumvane
