/*
 * Answers which of the held sessions run, what quitting would end and which state each is in, by
 * setting the rows against a reading of the process table. Construction drops repeated ids, so the
 * later steps start from one row per session. Counts by project or workspace pass through whose,
 * which picks the rows, and then running, which tries the child knowledge before the table. The
 * quit question and the quit loss both start from lost, which asks the roots against the table and
 * leaves child aside. Pointers handed between these steps aim into rows, so rows must not change
 * while they are in use.
 */
#include "LumvaneCore/Sessions/SessionCensus.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace lumvane {
namespace {

// False both for a session with no reading and for one whose reading is something other than
// waiting, since the pointer is null in either case.
bool isBlocked(const SessionActivity& activity, const Uuid& session) {
    const auto read = activity.reading(session);
    const auto* waiting = read ? std::get_if<StatusRecords::Reading::Waiting>(&read->value) : nullptr;
    return waiting && std::holds_alternative<StatusRecords::Attention::Blocked>(waiting->attention.value);
}

std::vector<SessionCensus::Row> once(std::vector<SessionCensus::Row> rows) {
    std::unordered_set<Uuid> seen;
    // insert reports false for an id already seen, which marks the row for removal: ids A, B, A
    // leave the first A and B.
    std::erase_if(rows, [&](const SessionCensus::Row& row) { return !seen.insert(row.session.id).second; });
    return rows;
}

} // namespace

SessionCensus::SessionCensus(std::vector<Row> rows, ProcessTable::Reading reading, ProcessTable::Asking asking)
    : rows(once(std::move(rows))), reading(std::move(reading)), sessionOf(std::move(asking)) {}

bool SessionCensus::isRunning(const Row& row, const std::optional<ProcessTable::Table>& table) const {
    return row.root && row.root->isRunning(table, sessionOf);
}

// An empty result means the table must decide. A row without a root is settled as not running
// before child is looked at, so its child value doesn't matter.
std::optional<bool> SessionCensus::isKnownRunning(const Row& row) {
    if (!row.root)
        return false;
    switch (row.child) {
    case Child::running: return true;
    case Child::reaped: return false;
    case Child::unknown: break;
    }
    return std::nullopt;
}

std::size_t SessionCensus::running(const std::vector<const Row*>& among) const {
    // The outer optional says whether the table has been read, the inner one is what the reading
    // gave. Testing the outer keeps a reading that came back empty from being repeated for the
    // next row. With children running, reaped, unknown, unknown, the third row makes the read and
    // the fourth reuses it.
    std::optional<std::optional<ProcessTable::Table>> table;
    return static_cast<std::size_t>(std::count_if(among.begin(), among.end(), [&](const Row* row) {
        if (const auto known = isKnownRunning(*row))
            return *known;
        if (!table)
            table = reading();
        return isRunning(*row, *table);
    }));
}

// Returns pointers into rows, in row order. The covering is built once for the whole pass, and a
// row that no project covers is skipped before belongs is called.
std::vector<const SessionCensus::Row*> SessionCensus::whose(const std::function<bool(const Project&)>& belongs,
                                                            const ProjectStore& projects) const {
    std::vector<const Row*> found;
    const ProjectStore::Covering covering(projects);
    for (const Row& row : rows) {
        const Project* project = covering.of(row.session.directory);
        if (project && belongs(*project))
            found.push_back(&row);
    }
    return found;
}

std::vector<SessionCensus::Row> SessionCensus::rowsInProject(const Uuid& project, const ProjectStore& projects) const {
    std::vector<Row> found;
    for (const Row* row : whose([&](const Project& each) { return each.id == project; }, projects))
        found.push_back(*row);
    return found;
}

std::size_t SessionCensus::runningSessions(const Uuid& project, const ProjectStore& projects) const {
    return running(whose([&](const Project& each) { return each.id == project; }, projects));
}

std::size_t SessionCensus::runningSessions(const Workspace& workspace, const ProjectStore& projects) const {
    return running(whose([&](const Project& each) { return workspace.holds(each.id); }, projects));
}

std::size_t SessionCensus::runningSessions(const Uuid& workspace, const WorkspaceList& workspaces,
                                           const ProjectStore& projects) const {
    const auto found = std::find_if(workspaces.workspaces().begin(), workspaces.workspaces().end(),
                                    [&](const Workspace& each) { return each.id == workspace; });
    // An unlisted workspace returns here before any row is looked at, so it costs no table read.
    return found == workspaces.workspaces().end() ? 0 : runningSessions(*found, projects);
}

QuitQuestion SessionCensus::quitQuestion(const SessionActivity& activity, const ProjectStore& projects,
                                         const WorkspaceList& workspaces, std::string_view verb,
                                         const Session::Asking& foreground, const PromptTitle& on) const {
    // Each project numbered by its first appearance as the workspaces list them.
    std::unordered_map<Uuid, std::int64_t> order;
    for (const Workspace& workspace : workspaces.workspaces())
        for (const Uuid& project : workspace.projects)
            order.try_emplace(project, static_cast<std::int64_t>(order.size()));

    struct Keyed {
        // Compared from left to right: group, project number, position among the running rows. An
        // idle unblocked row at index 0 in project 0 has {1, 0, 0} and comes after a working row
        // at index 1 in project 2 with {0, 2, 1}.
        std::array<std::int64_t, 3> key;
        QuitQuestion::Row row;
    };
    std::vector<Keyed> keyed;
    const auto lostRows = lost(activity, foreground);
    for (std::size_t index = 0; index < lostRows.size(); ++index) {
        const Lost& each = lostRows[index];
        const Session& session = each.row->session;
        const auto project = projects.projectFor(session.directory);
        // A session can be covered by a project that no workspace lists. It then sorts with the
        // uncovered ones through the largest number, yet still shows that project's name and is
        // titled against its directory.
        const auto listed = project ? order.find(project->id) : order.end();
        const bool first = each.state == SessionState::working || each.isBlocked;
        keyed.push_back({{first ? 0 : 1, listed == order.end() ? std::numeric_limits<std::int64_t>::max() : listed->second,
                          static_cast<std::int64_t>(index)},
                         {session.id, each.state,
                          session.rowTitle(project ? project->directory : session.directory, on,
                                           Session::RowNaming::shipped),
                          project ? project->name : std::string()}});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<QuitQuestion::Row> sorted;
    for (Keyed& each : keyed)
        sorted.push_back(std::move(each.row));
    return QuitQuestion(std::move(sorted), verb);
}

std::vector<SessionCensus::Lost> SessionCensus::lost(const SessionActivity& activity,
                                                     const Session::Asking& foreground) const {
    std::vector<Lost> found;
    if (rows.empty())
        return found;
    const auto table = reading();
    for (const Row& row : rows) {
        if (!isRunning(row, table))
            continue;
        // The state comes from the same table that found the row running, so the two answers can't
        // disagree through a process ending between two reads.
        found.push_back({&row, activity.state(row.session, row.root, table, row.pty, foreground),
                         isBlocked(activity, row.session.id)});
    }
    return found;
}

SessionCensus::QuitLoss SessionCensus::quitLoss(const SessionActivity& activity,
                                                const Session::Asking& foreground) const {
    QuitLoss loss;
    for (const Lost& each : lost(activity, foreground)) {
        ++loss.running;
        // Working and waiting are tested separately, so an idle row that isn't blocked adds to
        // running alone.
        loss.working += each.state == SessionState::working ? 1 : 0;
        loss.waiting += each.isBlocked ? 1 : 0;
    }
    return loss;
}

SessionCensus::States SessionCensus::states(const SessionActivity& activity, const std::optional<ProcessTable::Table>& table,
                                            const Session::Asking& foreground) const {
    States found;
    found.reserve(rows.size());
    for (const Row& row : rows)
        found.try_emplace(row.session.id, activity.state(row.session, row.root, table, row.pty, foreground));
    return found;
}

SessionCensus::States SessionCensus::states(const SessionActivity& activity, const Session::Asking& foreground) const {
    if (rows.empty())
        return {};
    return states(activity, reading(), foreground);
}

SessionCensus::Settled SessionCensus::statesSettling(SessionActivity& activity, bool beat,
                                                     const Session::Asking& foreground) const {
    if (rows.empty())
        return {};
    const auto table = reading();
    Settled settled;
    for (const Row& row : rows) {
        // Settling may change activity, so this loop finishes for all rows before the states are
        // computed below; the ids collected are those for which settle returned true.
        if (activity.settle(row.session, row.root, table, row.pty, beat, foreground))
            settled.moved.insert(row.session.id);
    }
    settled.states = states(activity, table, foreground);
    return settled;
}

} // namespace lumvane
