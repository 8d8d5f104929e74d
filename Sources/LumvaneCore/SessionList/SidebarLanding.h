#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// Where a session or a project carried over the session list would land, read from where the
// list's groups and lines stand in its column (y growing downward). Only group bodies take
// sessions, so a shut group's header and the gaps between groups take none; projects land in the
// gap among the groups nearest the pointer. The list's owner still has to agree to a landing.
struct SidebarLanding {
    struct Row {
        Rect bounds; // in the column
        Uuid focus;  // the session the line stands for
    };
    struct Group {
        std::optional<Uuid> project; // none for the heading of an empty list
        Rect header;
        Rect body; // no height while the group is shut
        std::vector<Row> rows;
    };

    // At 100 %: the gap between two groups and the height of a line.
    static constexpr double groupGap = 6;
    static constexpr double rowPitch = 26;

    std::vector<Group> groups;
    InterfaceScale scale;

    // The carried session at the point: into the gap above or below the line under it, or onto
    // that line; none outside every open group's lines.
    std::optional<SidebarDrop> session(const Uuid& session, Point point) const;
    // The carried project into the gap among the groups at the point's height.
    SidebarDrop project(const Uuid& project, Point point) const;
    // How many groups have their middle, halfway down from the top of the header to the bottom of
    // the body, above `y`: a point in a group's upper half stands before it, in its lower half after.
    std::int64_t gap(double y) const;
    // Where the line between groups goes for a gap: half a group gap above the group after it, or
    // below the last group; none without groups.
    std::optional<double> boundary(std::int64_t gap) const;
    // Where the line goes for a landing among groups or among a group's lines; none for a join,
    // a transfer, or a group that is gone or has no lines.
    std::optional<double> boundary(const SidebarDrop& drop) const;

private:
    // The first open group whose body spans `y`.
    const Group* groupAt(double y) const;
};

} // namespace lumvane
