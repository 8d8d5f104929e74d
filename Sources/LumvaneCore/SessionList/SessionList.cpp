/*
 * Builds the sidebar's model from projects and joined rows and answers questions about it.
 * Construction repairs the joined rows, cuts each project's sessions into lines that are either
 * one session or a whole tree, numbers those lines, and records where each session stands in a
 * sorted index. Lookups by session go through that index to a group, line and row. Stepping comes
 * in two forms: over stops, which include project headers, and over lines, which do not. The
 * waiting search walks single rows.
 */
#include "LumvaneCore/SessionList/SessionList.h"

#include <algorithm>
#include <unordered_map>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/ProgramOutput/PromptTitle.h"

namespace lumvane {

namespace {

constexpr std::string_view titleSeparator = " \u00B7 ";

// The repaired rows with, for each session, the first tree holding it.
struct TreeIndex {
    JoinedRows rows;
    // Parallel to `rows.trees`: the same number names a tree and its panes.
    std::vector<std::vector<Uuid>> panes;
    std::unordered_map<Uuid, std::size_t> holding;

    explicit TreeIndex(JoinedRows repaired) : rows(std::move(repaired)) {
        panes.reserve(rows.trees.size());
        for (std::size_t tree = 0; tree < rows.trees.size(); ++tree) {
            panes.push_back(rows.trees[tree].panes());
            for (const Uuid& pane : panes.back()) holding.emplace(pane, tree);
        }
    }

    // The tree to show as a line from the session at `first`: only one whose panes, in pane
    // order, are the project's next sessions, so a line never takes sessions past the project's
    // end or out of their order.
    std::optional<std::size_t> lineFrom(const std::vector<Session>& sessions, std::size_t first) const {
        const auto found = holding.find(sessions[first].id);
        if (found == holding.end()) return std::nullopt;
        const std::vector<Uuid>& treePanes = panes[found->second];
        // Checked before the loop so that `first + pane` stays in range.
        if (treePanes.size() > sessions.size() - first) return std::nullopt;
        for (std::size_t pane = 0; pane < treePanes.size(); ++pane) {
            // For sessions a, b, c the tree b, c gives a line from b. A tree c, b gives none: from
            // b the order differs, from c only one session is left. Its sessions then stand as
            // single lines.
            if (treePanes[pane] != sessions[first + pane].id) return std::nullopt;
        }
        return found->second;
    }
};

// Flattens the projects so that the repair gets the whole sidebar order along with a lookup of
// each session's project; a session outside `projects` has none.
TreeIndex repairedFor(const std::vector<ProjectSessions>& projects, const JoinedRows& joined) {
    std::vector<Uuid> order;
    std::unordered_map<Uuid, Uuid> projectOf;
    for (const ProjectSessions& project : projects) {
        for (const Session& session : project.sessions) {
            order.push_back(session.id);
            projectOf.emplace(session.id, project.project.id);
        }
    }
    return TreeIndex(joined
                         .repaired(order,
                                   [&](const Uuid& session) -> std::optional<Uuid> {
                                       const auto found = projectOf.find(session);
                                       if (found == projectOf.end()) return std::nullopt;
                                       return found->second;
                                   })
                         .rows);
}

// Walks the project's sessions from the front, taking a whole tree or one session at a time.
// `counter` is shared by all groups, so positions run on: groups of two and three lines hold 1 to
// 2 and 3 to 5.
SessionList::Group groupOf(const ProjectSessions& project, const TreeIndex& trees, std::int64_t& counter) {
    SessionList::Group group{project.project.id, project.project.name, project.project.icon, project.project.colour,
                             {}, {}};
    const std::vector<Session>& sessions = project.sessions;
    group.rows.reserve(sessions.size());
    for (std::size_t first = 0; first < sessions.size();) {
        const auto tree = trees.lineFrom(sessions, first);
        // Never 0, which would keep the loop from advancing: a tree is found here only through one
        // of its panes.
        const std::size_t count = tree ? trees.panes[*tree].size() : 1;
        SessionList::Line line;
        line.position = ++counter;
        line.rows.reserve(count);
        for (std::size_t index = first; index < first + count; ++index)
            line.rows.emplace_back(sessions[index], line.position, project.project.directory);
        if (tree) line.tree = trees.rows.trees[*tree];
        // The rows are copied out before the next statement moves the line away.
        group.rows.insert(group.rows.end(), line.rows.begin(), line.rows.end());
        group.lines.push_back(std::move(line));
        first += count;
    }
    return group;
}

} // namespace

// `groupOf` passes the project's directory as `project`, not its name. The title is worked out
// here once and kept.
SessionList::Row::Row(const Session& session, std::int64_t position, std::string_view project)
    : id(session.id),
      title(session.rowTitle(project, PromptTitle::thisMac(), Session::RowNaming::shipped)),
      directory(session.directory),
      isWaiting(session.isWaiting),
      position(position) {}

// A line without a tree is named by its front row, so `rows` must not be empty here or in `focus`.
SessionList::Line::ID SessionList::Line::id() const { return tree ? ID::joined(tree->id) : ID::session(rows.front().id); }

const Uuid& SessionList::Line::focus() const { return tree ? tree->focus : rows.front().id; }

bool SessionList::Line::holds(const Uuid& session) const {
    return std::any_of(rows.begin(), rows.end(), [&](const Row& row) { return row.id == session; });
}

// Searches rows rather than lines, so a session inside a joined line is found even when it is not
// the focus. A selected project, or a session of another group, gives none.
std::optional<HeldSelection> SessionList::Group::held(const std::optional<SidebarSelection>& selection,
                                                      const Keymap& keymap) const {
    const auto* session = selection ? selection->asSession() : nullptr;
    if (session == nullptr) return std::nullopt;
    for (const Row& row : rows) {
        if (row.id != session->id) continue;
        std::optional<Keymap::Binding> chord;
        // Only positions 1 to 9 are looked up. The rows of a joined line share its position and so
        // its chord.
        if (row.position >= 1 && row.position <= 9)
            chord = keymap.bindingSelectingSessionAt(static_cast<int>(row.position));
        return HeldSelection{row.id, row.title, chord};
    }
    return std::nullopt;
}

SessionList::SessionList(const std::vector<ProjectSessions>& projects, const WorkspaceList* in,
                         const std::vector<ProjectSessions>* across, const JoinedRows& joined) {
    // `across` replaces the listed projects in the question of which ones hold sessions; without
    // it the listed ones answer.
    const std::set<Uuid> holding = ShutGroups::holdingSessions(across ? *across : projects);
    if (in) {
        workspace = in->currentID();
        foldable = ShutGroups::foldable(in->workspaces(), holding);
    } else {
        for (const ProjectSessions& project : projects) {
            if (holding.contains(project.project.id)) foldable.emplace(project.project.id, std::nullopt);
        }
    }
    const TreeIndex trees = repairedFor(projects, joined);
    std::int64_t counter = 0;
    groups.reserve(projects.size());
    for (const ProjectSessions& project : projects) groups.push_back(groupOf(project, trees, counter));
    // Places are indices into `groups`, so they are right only while its groups, lines and rows
    // keep their order.
    for (std::uint32_t group = 0; group < groups.size(); ++group) {
        const auto& lines = groups[group].lines;
        for (std::uint32_t line = 0; line < lines.size(); ++line) {
            for (std::uint32_t row = 0; row < lines[line].rows.size(); ++row)
                places_.push_back({lines[line].rows[row].id, group, line, row});
        }
    }
    // Sorted for the binary search in `place`. Stable, so a session occurring twice is found at
    // its first place in sidebar order.
    std::stable_sort(places_.begin(), places_.end(), [](const Place& a, const Place& b) { return a.session < b.session; });
}

const SessionList::Place* SessionList::place(const Uuid& session) const {
    const auto found = std::lower_bound(places_.begin(), places_.end(), session,
                                        [](const Place& p, const Uuid& id) { return p.session < id; });
    return found == places_.end() || found->session != session ? nullptr : &*found;
}

std::vector<SessionList::Line> SessionList::lines() const {
    std::vector<Line> all;
    for (const Group& group : groups) all.insert(all.end(), group.lines.begin(), group.lines.end());
    return all;
}

std::vector<SessionList::Row> SessionList::rows() const {
    std::vector<Row> all;
    for (const Group& group : groups) all.insert(all.end(), group.rows.begin(), group.rows.end());
    return all;
}

const SessionList::Line* SessionList::lineContaining(const Uuid& session) const {
    const Place* found = place(session);
    return found ? &groups[found->group].lines[found->line] : nullptr;
}

std::optional<Uuid> SessionList::sessionAt(std::int64_t position) const {
    // Tested before the cast, as 0 would wrap to a huge unsigned index.
    if (position < 1) return std::nullopt;
    auto index = static_cast<std::size_t>(position - 1);
    // With groups of two and three lines, position 4 becomes index 3, leaves the first group as 1
    // and lands on the second group's second line.
    for (const Group& group : groups) {
        if (index < group.lines.size()) return group.lines[index].focus();
        index -= group.lines.size();
    }
    return std::nullopt;
}

std::optional<Uuid> SessionList::projectOf(const SidebarSelection& selection) const {
    if (const auto* project = selection.asProject()) {
        // A project without sessions has no place, so the groups themselves are searched.
        const bool known = std::any_of(groups.begin(), groups.end(), [&](const Group& g) { return g.id == project->id; });
        return known ? std::optional<Uuid>(project->id) : std::nullopt;
    }
    const Place* found = place(selection.asSession()->id);
    return found ? std::optional<Uuid>(groups[found->group].id) : std::nullopt;
}

std::optional<std::string> SessionList::titleOver(const Uuid& session) const {
    const Place* found = place(session);
    return found ? std::optional<std::string>(groups[found->group].title) : std::nullopt;
}

std::optional<PaneStrip> SessionList::stripOver(const Uuid& session) const {
    const Place* found = place(session);
    if (!found) return std::nullopt;
    const Row& row = groups[found->group].lines[found->line].rows[found->row];
    return PaneStrip(row.title, row.directory);
}

std::optional<std::string> SessionList::windowTitleOf(const Uuid& session) const {
    const Line* line = lineContaining(session);
    if (line == nullptr) return std::nullopt;
    std::string title;
    for (const Row& row : line->rows) {
        // Compared by address, since two rows may have the same title.
        if (&row != &line->rows.front()) title += titleSeparator;
        title += row.title;
    }
    return title;
}

std::vector<SidebarSelection> SessionList::stops() const {
    std::vector<SidebarSelection> all;
    for (const Group& group : groups) {
        // The header is a stop even when its project has no lines.
        all.push_back(SidebarSelection::project(group.id));
        for (const Line& line : group.lines) all.push_back(SidebarSelection::session(line.focus()));
    }
    return all;
}

std::optional<SidebarSelection> SessionList::stepStops(const std::optional<SidebarSelection>& from, int step) const {
    if (!from) return std::nullopt;
    SidebarSelection start = *from;
    if (const auto* session = from->asSession()) {
        // `stops` knows a joined line only by its focused session, so another pane of it must
        // first be turned into that one.
        if (const Line* line = lineContaining(session->id)) start = SidebarSelection::session(line->focus());
    }
    const std::vector<SidebarSelection> all = stops();
    const auto found = std::find(all.begin(), all.end(), start);
    if (found == all.end()) return std::nullopt;
    // Signed, so that one step back from the first stop gives -1 and ends with none; there is no
    // wrapping round.
    const std::ptrdiff_t index = (found - all.begin()) + step;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(all.size())) return std::nullopt;
    return all[static_cast<std::size_t>(index)];
}

std::optional<SidebarSelection> SessionList::selectionAfter(const std::optional<SidebarSelection>& from) const {
    return stepStops(from, 1);
}

std::optional<SidebarSelection> SessionList::selectionBefore(const std::optional<SidebarSelection>& from) const {
    return stepStops(from, -1);
}

std::optional<Uuid> SessionList::stepLines(const std::optional<Uuid>& from, int step) const {
    const Place* found = from ? place(*from) : nullptr;
    if (!found) return std::nullopt;
    // Rebuilds the line's position from its place: the first line of the second group, after a
    // group of two, is 0 + 1 + 2 = 3, and a step of 1 asks for 4. `sessionAt` answers none beyond
    // either end.
    std::int64_t position = found->line + 1;
    for (std::uint32_t group = 0; group < found->group; ++group) position += static_cast<std::int64_t>(groups[group].lines.size());
    return sessionAt(position + step);
}

std::optional<Uuid> SessionList::sessionAfter(const std::optional<Uuid>& from) const { return stepLines(from, 1); }

std::optional<Uuid> SessionList::sessionBefore(const std::optional<Uuid>& from) const { return stepLines(from, -1); }

std::optional<bool> SessionList::isAvailable(Action action, const std::optional<SidebarSelection>& standingOn) const {
    // Measured in stops, so the action is available even when only a project header follows. Other
    // actions get none, which is no verdict, rather than false.
    if (action == Action::nextSession) return selectionAfter(standingOn).has_value();
    if (action == Action::previousSession) return selectionBefore(standingOn).has_value();
    return std::nullopt;
}

std::optional<Uuid> SessionList::sessionReplacing(const Uuid& session) const {
    const Place* found = place(session);
    if (!found) return std::nullopt;
    const Group& group = groups[found->group];
    const Line& line = group.lines[found->line];
    if (line.tree) {
        // In a joined line the focus passes to what `removing` leaves of the tree, not to a
        // neighbouring line.
        const auto rest = line.tree->removing(session);
        return rest ? std::optional<Uuid>(rest->focus) : std::nullopt;
    }
    // The line above is preferred; only the first line falls to the one below. Other projects are
    // not considered, so a project's sole line has no replacement.
    if (found->line > 0) return group.lines[found->line - 1].focus();
    if (group.lines.size() < 2) return std::nullopt;
    return group.lines[1].focus();
}

std::optional<Uuid> SessionList::projectReplacing(const Uuid& project) const {
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (groups[index].id != project) continue;
        if (index > 0) return groups[index - 1].id;
        if (groups.size() < 2) return std::nullopt;
        return groups[1].id;
    }
    return std::nullopt;
}

bool SessionList::isAnyoneWaiting() const {
    return std::any_of(groups.begin(), groups.end(), [](const Group& group) {
        return std::any_of(group.rows.begin(), group.rows.end(), [](const Row& row) { return row.isWaiting; });
    });
}

std::optional<Uuid> SessionList::waitingSessionAfter(const std::optional<Uuid>& from) const {
    const std::vector<Row> all = rows();
    if (all.empty()) return std::nullopt;
    // Starting at the last row makes step 1 land on index 0 when `from` is absent or unknown. With
    // three rows and `from` at index 1 the order tried is 2, 0, 1, so `from` itself comes last.
    // The empty check above keeps this subtraction and the modulo valid.
    std::size_t start = all.size() - 1;
    if (from) {
        const auto found = std::find_if(all.begin(), all.end(), [&](const Row& row) { return row.id == *from; });
        if (found != all.end()) start = static_cast<std::size_t>(found - all.begin());
    }
    for (std::size_t step = 1; step <= all.size(); ++step) {
        const Row& row = all[(start + step) % all.size()];
        if (row.isWaiting) return row.id;
    }
    return std::nullopt;
}

} // namespace lumvane

std::size_t std::hash<lumvane::SessionList::Row>::operator()(const lumvane::SessionList::Row& row) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, row.id);
    lumvane::hashCombine(seed, row.title);
    lumvane::hashCombine(seed, row.directory);
    lumvane::hashCombine(seed, row.isWaiting);
    lumvane::hashCombine(seed, row.position);
    return seed;
}

std::size_t std::hash<lumvane::SessionList::Line::ID>::operator()(const lumvane::SessionList::Line::ID& id) const noexcept {
    // The kind seeds the hash, so a tree and a session with the same id do not start alike.
    std::size_t seed = id.value.index();
    std::visit([&](const auto& named) { lumvane::hashCombine(seed, named.id); }, id.value);
    return seed;
}

std::size_t std::hash<lumvane::SessionList::Line>::operator()(const lumvane::SessionList::Line& line) const noexcept {
    std::size_t seed = 0;
    for (const auto& row : line.rows) lumvane::hashCombine(seed, row);
    lumvane::hashCombine(seed, line.tree);
    lumvane::hashCombine(seed, line.position);
    return seed;
}

std::size_t std::hash<lumvane::SessionList::Group>::operator()(const lumvane::SessionList::Group& group) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, group.id);
    lumvane::hashCombine(seed, group.title);
    lumvane::hashCombine(seed, group.icon);
    lumvane::hashCombine(seed, group.colour);
    // `rows` is left out because `groupOf` puts the same rows into the lines.
    for (const auto& line : group.lines) lumvane::hashCombine(seed, line);
    return seed;
}

std::size_t std::hash<lumvane::SessionList>::operator()(const lumvane::SessionList& list) const noexcept {
    std::size_t seed = 0;
    // `places_` is left out: the constructor derives it from `groups`, so it would add nothing.
    for (const auto& group : list.groups) lumvane::hashCombine(seed, group);
    lumvane::hashCombine(seed, list.workspace);
    for (const auto& fold : list.foldable) lumvane::hashCombine(seed, fold);
    return seed;
}
