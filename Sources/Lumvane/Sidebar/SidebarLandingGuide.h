#pragma once

#include <cstdint>
#include <optional>

#include "Lumvane/Sidebar/SidebarDragging.h"
#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"
#include "LumvaneCore/SessionList/SidebarLanding.h"

namespace lumvane {

class SessionSidebar;

// The list's side of a drag over its lane: where a carried line or header, or dropped folders,
// would land among the drawn groups, and what shows it, the insertion line between lines or
// groups or the join ring round a line. A landing stands only when the list's owner would take
// it. Main thread only.
class SidebarLandingGuide {
public:
    explicit SidebarLandingGuide(SessionSidebar& list);

    // Gives the lane the closures through which it asks the list.
    void install();

    // The drawn groups and lines where the column places them.
    SidebarLanding landing() const;
    // The landing at a point of the column that the owner would take.
    std::optional<SidebarDrop> drop(const SidebarDragging::Carried& carried, Point point) const;
    // The ring round the line a join lands on, else the line where the landing goes; neither
    // without one.
    void showTheLine(const std::optional<SidebarDrop>& drop);
    // The insertion line centred on `y` of the column, or hidden.
    void showTheLine(std::optional<double> y);
    // The gap among the groups for folders at a point of the lane, with its line; none for an
    // empty list.
    std::optional<std::int64_t> whereFoldersWouldLand(Point lanePoint);
    // In each layout pass of the column: the line and the ring where they were last shown.
    void placeTheMarks();

private:
    // The same over the groups and lines read once for a move of the drag.
    std::optional<SidebarDrop> drop(const SidebarLanding& drawn, const SidebarDragging::Carried& carried,
                                    Point point) const;
    void showTheLine(const SidebarLanding& drawn, const std::optional<SidebarDrop>& drop);
    void hideTheMarks();
    Point inTheColumn(Point lanePoint) const;
    // Where the ring goes round the line that shows the session; none when no line does.
    std::optional<Rect> ringRound(const Uuid& session) const;
    bool take(const SidebarDrop& drop);

    SessionSidebar& list_;
    Rect lineFrame_;
    Rect ringFrame_;
};

} // namespace lumvane
