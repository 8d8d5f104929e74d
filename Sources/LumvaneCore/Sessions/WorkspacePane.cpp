/*
 * Keeps one session for each workspace and uses it to choose what to show on arrival, falling back
 * to the end of the list.
 */
#include "LumvaneCore/Sessions/WorkspacePane.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

void WorkspacePane::remember(const std::optional<Uuid>& session, const Uuid& workspace) {
    if (session)
        shown_[workspace] = *session;
    else
        shown_.erase(workspace);
}

std::optional<Uuid> WorkspacePane::session(const Uuid& arrivingAt, const SessionList& list) const {
    const auto found = shown_.find(arrivingAt);
    if (found != shown_.end()) {
        const auto rows = list.rows();
        // A remembered session that is no longer among the rows is passed over but not erased.
        if (std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.id == found->second; }))
            return found->second;
    }
    const auto lines = list.lines();
    if (lines.empty())
        return std::nullopt;
    return lines.back().focus();
}

void WorkspacePane::forget(const Uuid& workspace) { shown_.erase(workspace); }

} // namespace lumvane

std::size_t std::hash<lumvane::WorkspacePane>::operator()(const lumvane::WorkspacePane& pane) const noexcept {
    // Equal maps may iterate in different orders, so the hash must not depend on order.
    return lumvane::unorderedHash(pane.shown_);
}
