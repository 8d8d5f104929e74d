/*
 * Judges a session by its root process, using a snapshot of the process table and a callback that
 * gives the session id of a pid. The questions share one lookup by process identity, so a reused
 * pid does not pass for the root. The overloads taking a reading fetch one table and hand it on;
 * nothing here changes the stored identity.
 */
#include "LumvaneCore/Processes/SessionRoot.h"

#include <algorithm>

namespace lumvane {
namespace {

// The result points into the table, so it is valid only as long as that table is.
const ProcessIdentity* rowOf(const ProcessIdentity& process, const ProcessTable::Table& table) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const ProcessIdentity& row) { return row.isSameProcess(process); });
    return found == table.end() ? nullptr : &*found;
}

// Another live process that could belong to the root's session.
bool isOtherCandidate(const ProcessIdentity& row, pid_t root) {
    return !row.isDefunct && row.pid >= 2 && row.pid != root;
}

} // namespace

SessionRoot::Standing SessionRoot::standing(const std::optional<ProcessTable::Table>& table) const {
    if (!table)
        return Standing::unknown;
    const ProcessIdentity* row = rowOf(started, *table);
    if (row == nullptr)
        return Standing::gone;
    return row->isDefunct ? Standing::defunct : Standing::running;
}

SessionRoot::Work SessionRoot::work(const ProcessTable::Reading& reading, const ProcessTable::Asking& asking) const {
    return work(reading(), asking);
}

SessionRoot::Work SessionRoot::work(const std::optional<ProcessTable::Table>& table,
                                    const ProcessTable::Asking& asking) const {
    if (!table)
        return Work::running;
    const ProcessIdentity* row = rowOf(started, *table);
    if (row == nullptr)
        return Work::gone;
    if (!row->isDefunct)
        return Work::running;
    // A zombie root 500 with a live process 512 whose session id is 500 still counts as running.
    // The callback is asked only about live candidates, and no further after the first match.
    const bool outlived = std::any_of(table->begin(), table->end(), [&](const ProcessIdentity& other) {
        return isOtherCandidate(other, started.pid) && asking(other.pid) == started.pid;
    });
    return outlived ? Work::running : Work::idle;
}

bool SessionRoot::isRunning(const ProcessTable::Reading& reading, const ProcessTable::Asking& asking) const {
    return work(reading, asking) == Work::running;
}

bool SessionRoot::isRunning(const std::optional<ProcessTable::Table>& table, const ProcessTable::Asking& asking) const {
    return work(table, asking) == Work::running;
}

SessionRoot::Claim SessionRoot::claim(const ProcessTable::Reading& reading, const ProcessTable::Asking& asking) const {
    // Settled before the reading, so a root that can never anchor costs no table read.
    if (!mayAnchor())
        return Claim::relinquished();
    const auto table = reading();
    if (!table)
        return Claim::unknown();
    return isAnchored(*table, asking) ? Claim::named(started.pid) : Claim::relinquished();
}

bool SessionRoot::mayAnchor() const { return started.leads == started.pid || numberWasFree; }

bool SessionRoot::isAnchored(const ProcessTable::Table& table, const ProcessTable::Asking& asking) const {
    if (!mayAnchor() || rowOf(started, table) == nullptr)
        return false;
    if (started.leads == started.pid)
        return true;
    // Only the free number speaks for the root: its session id must not belong to something older.
    bool member = false;
    // For a root 500 started at 100, a member of session 500 started at 90 shows that the id
    // belongs to an older session, so the answer is no. Equal start times pass.
    for (const ProcessIdentity& row : table) {
        if (!isOtherCandidate(row, started.pid) || asking(row.pid) != started.pid)
            continue;
        if (row.startedAt < started.startedAt)
            return false;
        member = true;
    }
    // With no other live member nothing confirms the id, so a root that was not seen leading is
    // not anchored by its free number alone.
    return member;
}

} // namespace lumvane
