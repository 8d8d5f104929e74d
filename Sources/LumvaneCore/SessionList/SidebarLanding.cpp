/*
 * Maps a pointer position to a landing, and a landing back to the height of its marker line. A
 * session goes through the open group under the pointer and then that group's rows, while a
 * project only counts group middles. Everything is read from the stored geometry, so groups must
 * be listed from top to bottom.
 */
#include "LumvaneCore/SessionList/SidebarLanding.h"

#include <algorithm>

namespace lumvane {

const SidebarLanding::Group* SidebarLanding::groupAt(double y) const {
    for (const Group& group : groups)
        if (group.body.height > 0 && group.body.minY() <= y && y <= group.body.maxY())
            return &group;
    return nullptr;
}

std::optional<SidebarDrop> SidebarLanding::session(const Uuid& session, Point point) const {
    const Group* group = groupAt(point.y);
    // The heading of an empty list has no project a session could land in.
    if (group == nullptr || !group->project)
        return std::nullopt;
    // Where two lines touch, the upper one takes the shared edge; its lower gap is the next line's
    // upper gap, so the landing is the same.
    for (std::size_t index = 0; index < group->rows.size(); ++index) {
        const Row& row = group->rows[index];
        const auto band = SidebarDrop::band(point, row.bounds, scale);
        if (!band)
            continue;
        const auto at = static_cast<std::int64_t>(index);
        switch (*band) {
        case SidebarDrop::Band::before: return SidebarDrop::session(session, *group->project, at);
        case SidebarDrop::Band::after: return SidebarDrop::session(session, *group->project, at + 1);
        case SidebarDrop::Band::join: return SidebarDrop::join(session, row.focus);
        }
    }
    return std::nullopt;
}

SidebarDrop SidebarLanding::project(const Uuid& project, Point point) const {
    return SidebarDrop::project(project, gap(point.y));
}

std::int64_t SidebarLanding::gap(double y) const {
    return std::ranges::count_if(groups, [y](const Group& group) {
        // Groups spanning 0 to 100 and 106 to 206 have middles at 50 and 156, so y = 40 gives gap
        // 0, 100 gives 1 and 200 gives 2.
        return (group.header.minY() + group.body.maxY()) / 2 < y;
    });
}

std::optional<double> SidebarLanding::boundary(std::int64_t gap) const {
    if (groups.empty())
        return std::nullopt;
    const double half = scale.scaled(groupGap) / 2;
    if (gap >= 0 && gap < static_cast<std::int64_t>(groups.size()))
        return groups[static_cast<std::size_t>(gap)].header.minY() - half;
    // Also the answer for a gap out of range, a negative one included.
    return groups.back().body.maxY() + half;
}

std::optional<double> SidebarLanding::boundary(const SidebarDrop& drop) const {
    if (const auto* project = std::get_if<SidebarDrop::Project>(&drop.value))
        return boundary(project->at);
    const auto* session = std::get_if<SidebarDrop::Session>(&drop.value);
    if (session == nullptr)
        return std::nullopt;
    const auto group = std::ranges::find_if(groups, [&](const Group& each) { return each.project == session->into; });
    if (group == groups.end() || group->rows.empty())
        return std::nullopt;
    // Counts pitches from the first row, so the gap after the last line needs no row: from 30, gap
    // 2 at 100 % lies at 82.
    return group->rows.front().bounds.minY() + static_cast<double>(session->at) * scale.scaled(rowPitch);
}

} // namespace lumvane
