/*
 * Flattens the sidebar into one ordered list of session ids and answers which waiting session
 * comes next. The constructor fills `order` and `waiting` once from the workspaces, the list and
 * the detached set; `next` then only reads them.
 */
#include "LumvaneCore/ProgramOutput/WaitingSessions.h"

#include <algorithm>

namespace lumvane {
namespace {

template <typename Visit>
void eachRow(const SessionList::Group& group, const Visit& visit) {
    for (const auto& line : group.lines)
        for (const auto& row : line.rows)
            visit(row);
}

} // namespace

WaitingSessions::WaitingSessions(const WorkspaceList& workspaces, const SessionList& list,
                                 const std::unordered_set<Uuid>& detached) {
    std::unordered_set<Uuid> listed;
    const auto take = [&](const SessionList::Row& row) {
        // A project held by two workspaces offers its rows twice. The first place wins, which
        // keeps one entry per session in `order`, as the search in `next` expects.
        if (!listed.insert(row.id).second)
            return;
        order.push_back(row.id);
        if (row.isWaiting)
            waiting.insert(row.id);
    };
    for (const Workspace& workspace : workspaces.workspaces())
        for (const Uuid& project : workspace.projects) {
            const auto group = std::find_if(list.groups.begin(), list.groups.end(),
                                            [&](const SessionList::Group& each) { return each.id == project; });
            if (group != list.groups.end())
                eachRow(*group, take);
        }
    for (const auto& group : list.groups)
        eachRow(group, [&](const SessionList::Row& row) {
            if (detached.contains(row.id))
                take(row);
        });
}

std::optional<Uuid> WaitingSessions::next(const std::optional<Uuid>& current) const {
    if (order.empty())
        return std::nullopt;
    const auto at = current ? std::find(order.begin(), order.end(), *current) : order.end();
    // With four sessions and `current` at index 2 the search tries 3, 0, 1, 2. An absent or
    // unknown `current` starts at 0.
    const std::size_t start = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
    for (std::size_t step = 0; step < order.size(); ++step) {
        const Uuid& candidate = order[(start + step) % order.size()];
        if (waiting.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace lumvane
