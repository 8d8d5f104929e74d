/*
 * Works out the session order a project would have after one line moves, leaving the list itself
 * unchanged. A drop gap or a direction is first turned into a target line index, counted from 0
 * within the group, and the overload taking a position then builds the order. Lines move whole, so
 * the sessions of a joined row stay together. There is no move when the session is not in the
 * project or the target is the line's present place or outside the group.
 */
#include "LumvaneCore/SessionList/SessionOrder.h"

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/SessionList/InsertionGap.h"

namespace lumvane {

std::optional<SessionOrder::Found> SessionOrder::find(const Uuid& session, const Uuid& project) const {
    for (const SessionList::Group& group : list.groups) {
        if (group.id != project) continue;
        for (std::size_t line = 0; line < group.lines.size(); ++line) {
            if (group.lines[line].holds(session)) return Found{&group, line};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<SessionOrder::Move> SessionOrder::moving(const Uuid& session, const Uuid& project,
                                                       std::ptrdiff_t position) const {
    const auto found = find(session, project);
    if (!found) return std::nullopt;
    std::vector<SessionList::Line> lines = found->group->lines;
    const auto from = static_cast<std::ptrdiff_t>(found->line);
    if (position < 0 || position >= static_cast<std::ptrdiff_t>(lines.size()) || position == from) return std::nullopt;
    SessionList::Line moved = std::move(lines[found->line]);
    // The position is an index in the finished order, so it needs no shift after the removal:
    // moving A from 0 to 2 in A B C D leaves B C D, then gives B C A D.
    lines.erase(lines.begin() + from);
    lines.insert(lines.begin() + position, std::move(moved));
    Move move{project, {}};
    for (const SessionList::Line& line : lines) {
        for (const SessionList::Row& row : line.rows) move.sessions.push_back(row.id);
    }
    return move;
}

std::optional<SessionOrder::Move> SessionOrder::movingDropped(const Uuid& session, const Uuid& project,
                                                              std::ptrdiff_t gap) const {
    const auto found = find(session, project);
    if (!found) return std::nullopt;
    const auto target = InsertionGap::neighbour(static_cast<int>(found->line), static_cast<int>(gap),
                                                static_cast<int>(found->group->lines.size()));
    if (!target) return std::nullopt;
    return moving(session, project, *target);
}

std::optional<SessionOrder::Move> SessionOrder::moving(const Uuid& session, MoveDirection direction) const {
    const auto project = list.projectOf(SidebarSelection::session(session));
    if (!project) return std::nullopt;
    const auto found = find(session, *project);
    if (!found) return std::nullopt;
    // At either end of the group the sum can fall outside it, and the range check in the call
    // turns that into no move.
    return moving(session, *project, static_cast<std::ptrdiff_t>(found->line) + step(direction));
}

} // namespace lumvane

std::size_t std::hash<lumvane::SessionOrder::Move>::operator()(const lumvane::SessionOrder::Move& move) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, move.project);
    for (const auto& session : move.sessions) lumvane::hashCombine(seed, session);
    return seed;
}
