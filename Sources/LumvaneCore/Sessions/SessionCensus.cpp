#include "LumvaneCore/Sessions/SessionCensus.h"

#include <algorithm>

namespace lumvane {
namespace {

bool isBlocked(const SessionActivity& activity, const Uuid& session) {
    const auto read = activity.reading(session);
    const auto* waiting = read ? std::get_if<StatusRecords::Reading::Waiting>(&read->value) : nullptr;
    return waiting && std::holds_alternative<StatusRecords::Attention::Blocked>(waiting->attention.value);
}

std::vector<SessionCensus::Row> once(std::vector<SessionCensus::Row> rows) {
    std::unordered_set<Uuid> seen;
    std::erase_if(rows, [&](const SessionCensus::Row& row) { return !seen.insert(row.session.id).second; });
    return rows;
}

} // namespace

SessionCensus::SessionCensus(std::vector<Row> rows, ProcessTable::Reading reading, ProcessTable::Asking asking)
    : rows(once(std::move(rows))), reading(std::move(reading)), sessionOf(std::move(asking)) {}

bool SessionCensus::isRunning(const Row& row, const std::optional<ProcessTable::Table>& table) const {
    return row.root && row.root->isRunning(table, sessionOf);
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
        if (activity.settle(row.session, row.root, table, row.pty, beat, foreground))
            settled.moved.insert(row.session.id);
    }
    settled.states = states(activity, table, foreground);
    return settled;
}

} // namespace lumvane
