/*
 * Keeps status records by session and combines them with process facts into the state to show.
 * Reports and notices come in through heard() and noticed(), which create an entry when needed;
 * the other changes act on an existing entry or do nothing. settle() removes records that the root
 * process or the terminal's foreground group has made stale, while state() changes nothing and
 * works out its answer from the records and its arguments at each call.
 */
#include "LumvaneCore/ProgramOutput/SessionActivity.h"

#include <algorithm>

namespace lumvane {

const StatusRecords* SessionActivity::entry(const Uuid& session) const {
    const auto found = records.find(session);
    return found == records.end() ? nullptr : &found->second;
}

std::optional<StatusRecords::Reading> SessionActivity::reading(const Uuid& session) const {
    const auto* records = entry(session);
    return records != nullptr ? records->reading() : std::nullopt;
}

std::uint64_t SessionActivity::episodes(const Uuid& session) const {
    const auto* records = entry(session);
    return records != nullptr ? records->episodes : 0;
}

std::optional<std::string> SessionActivity::rootTitle(const Uuid& session) const {
    const auto* records = entry(session);
    return records != nullptr ? records->rootTitle() : std::nullopt;
}

std::optional<std::string> SessionActivity::rootApp(const Uuid& session) const {
    const auto* records = entry(session);
    return records != nullptr ? records->rootApp() : std::nullopt;
}

bool SessionActivity::isWaiting(const Uuid& session) const {
    const auto read = reading(session);
    return read && read->isWaiting();
}

// The stopped flag is tested first, so a refused report does not even create an entry.
bool SessionActivity::heard(const ProgramStatus::Report& report, const Session& session) {
    return !session.isStopped && records[session.id].apply(report);
}

bool SessionActivity::noticed(const Session& session) {
    return !session.isStopped && records[session.id].noticed();
}

// Looks the session up with find, not [], so a change to an unknown session answers false and
// leaves no empty entry behind.
bool SessionActivity::onEntry(const Uuid& session, bool (StatusRecords::*change)()) {
    const auto found = records.find(session);
    return found != records.end() && (found->second.*change)();
}

bool SessionActivity::reset(const Uuid& session) { return onEntry(session, &StatusRecords::reset); }

bool SessionActivity::promptBegan(const Uuid& session) { return onEntry(session, &StatusRecords::promptBegan); }

bool SessionActivity::answered(const Uuid& session) { return onEntry(session, &StatusRecords::acknowledge); }

// This drops the episode count with the entry, so counting restarts at 0; reset() keeps it.
bool SessionActivity::forget(const Uuid& session) { return records.erase(session) > 0; }

bool SessionActivity::settle(const Session& session, const std::optional<SessionRoot>& root,
                             const std::optional<ProcessTable::Table>& table, std::optional<int> pty, bool beat,
                             const Session::Asking& asking) {
    const auto found = records.find(session.id);
    if (found == records.end() || found->second.isEmpty())
        return false;
    auto& entryRecords = found->second;
    if (!root)
        return entryRecords.rootEnded();
    switch (root->standing(table)) {
    case SessionRoot::Standing::defunct:
    case SessionRoot::Standing::gone:
        return entryRecords.rootEnded();
    // Without a definite answer about the root the records stay, as dropping them could lose a
    // live session's status.
    case SessionRoot::Standing::unknown:
        return false;
    case SessionRoot::Standing::running:
        break;
    }
    // The terminal is asked last, after the cheaper tests. A foreground group equal to the root's
    // pid means that the shell itself is in front; an unknown group does not match, so nothing is
    // dropped.
    if (!beat || session.kind != SessionKind::terminal || !pty || asking(*pty) != root->started.pid)
        return false;
    return entryRecords.shellInFront();
}

SessionState SessionActivity::state(const Session& session, const std::optional<SessionRoot>& root,
                                    const std::optional<ProcessTable::Table>& table, std::optional<int> pty,
                                    const Session::Asking& asking) const {
    const auto read = reading(session.id);
    // Waiting outranks the stopped and ended states, so an unanswered request stays visible until
    // its records are answered or dropped.
    if (read && read->isWaiting())
        return SessionState::waiting;
    if (session.isStopped)
        return SessionState::stopped;
    if (!root)
        return SessionState::ended;
    // With no process table, the root can be called neither ended nor running, so the session
    // shows as idle.
    if (!table)
        return SessionState::idle;
    const auto row = std::find_if(table->begin(), table->end(),
                                  [&](const ProcessIdentity& process) { return process.isSameProcess(root->started); });
    if (row == table->end())
        return SessionState::ended;
    if (row->isDefunct)
        return SessionState::idle;
    // A waiting reading has returned above, so what is left is working or idle. It outranks the
    // guess from the foreground group below.
    if (read)
        return std::holds_alternative<StatusRecords::Reading::Working>(read->value) ? SessionState::working
                                                                                    : SessionState::idle;
    if (session.kind != SessionKind::terminal || !pty)
        return SessionState::idle;
    const auto group = asking(*pty);
    // Without reports, a foreground group other than the shell's counts as work: root pid 500 with
    // group 731 in front is working, while 500 or an unknown group is idle.
    return !group || *group == root->started.pid ? SessionState::idle : SessionState::working;
}

} // namespace lumvane
