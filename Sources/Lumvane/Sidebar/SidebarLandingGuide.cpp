/*
 * Turns points of the lane into places among the drawn groups, and marks each place with a line or
 * a ring. The closures handed over in install() are the way in: a move of a carried item reads the
 * geometry, picks a landing the owner accepts and shows it. Showing a mark only stores its frame,
 * makes it visible and asks the column for a layout pass; placeTheMarks() puts it there in that
 * pass. The two stored frames are thus the link between a drag event and the layout after it.
 */
#include "Lumvane/Sidebar/SidebarLandingGuide.h"

#include <algorithm>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Sidebar/PillRail.h"
#include "Lumvane/Sidebar/SessionSidebar.h"

namespace lumvane {

SidebarLandingGuide::SidebarLandingGuide(SessionSidebar& list) : list_(list) {}

// The closures capture this guide, so it has to live for as long as the lane may call them.
void SidebarLandingGuide::install() {
    SidebarLaneView& lane = list_.lane();
    lane.whereADragWouldLand = [this](const SidebarDragging::Carried& carried, Point point) {
        // The same reading picks the drop and draws its mark, so the two cannot disagree about
        // where the lines stand. A refused landing still goes to showTheLine(), which then hides
        // the marks of the previous move.
        const SidebarLanding drawn = landing();
        const auto found = drop(drawn, carried, inTheColumn(point));
        showTheLine(drawn, found);
        return found;
    };
    lane.whereFoldersWouldLand = [this](Point point) { return whereFoldersWouldLand(point); };
    lane.takeTheDrop = [this](const SidebarDrop& landing) { return take(landing); };
    lane.theDragHasGone = [this] { hideTheMarks(); };
}

// landing() describes the groups in the column's coordinates, while the lane reports points in its
// own, so a point is converted before the two are compared.
Point SidebarLandingGuide::inTheColumn(Point lanePoint) const {
    double x = lanePoint.x, y = lanePoint.y;
    list_.lane().translate_coordinates(list_.column(), lanePoint.x, lanePoint.y, x, y);
    return {x, y};
}

// The lines stand in their sheets where the placement puts them, so they are read from it rather
// than from each line's allocation.
SidebarLanding SidebarLandingGuide::landing() const {
    const InterfaceScale scale = InterfaceSize::shared().scale();
    const double width = list_.column().get_width();
    const SidebarPlacement placed = list_.placed();
    SidebarLanding landing{{}, scale};
    const auto& drawn = list_.drawn();
    // Drawn groups and placed groups are paired by index. The shorter of the two lists sets the
    // end, so a group that has only a view or only a placement is left out rather than read past
    // the end.
    for (std::size_t g = 0; g < std::min(drawn.size(), placed.groups.size()); ++g) {
        const auto& frames = placed.groups[g];
        SidebarLanding::Group group{drawn[g].project, frames.header, frames.body, {}};
        group.rows.reserve(drawn[g].rows.size());
        // A line's rectangle is relative to its sheet, the sheet to the group's body, and the body
        // to the column. With the body at 100, the sheet at 4 and a line at 30, the line's top in
        // the column is 134.
        const double top = frames.body.y + frames.sheet.y;
        for (std::size_t r = 0; r < drawn[g].rows.size(); ++r) {
            Rect bounds = SidebarPlacement::line(r, width, scale);
            bounds.x += frames.body.x + frames.sheet.x;
            bounds.y += top;
            group.rows.push_back({bounds, drawn[g].rows[r]->line().focus()});
        }
        landing.groups.push_back(std::move(group));
    }
    return landing;
}

std::optional<SidebarDrop> SidebarLandingGuide::drop(const SidebarDragging::Carried& carried, Point point) const {
    return drop(landing(), carried, point);
}

std::optional<SidebarDrop> SidebarLandingGuide::drop(const SidebarLanding& drawn, const SidebarDragging::Carried& carried,
                                                     Point point) const {
    const auto found = carried.kind == SidebarDragging::Carried::Kind::project
                           ? std::optional(drawn.project(carried.id, point))
                           : drawn.session(carried.id, point);
    // The owner is asked only about a landing that was found. Without a wouldTakeDrop closure,
    // nothing is accepted.
    if (!found || !list_.wouldTakeDrop || !list_.wouldTakeDrop(*found))
        return std::nullopt;
    return found;
}

std::optional<Rect> SidebarLandingGuide::ringRound(const Uuid& session) const {
    for (const auto& group : list_.drawn())
        for (const SidebarRowView* row : group.rows) {
            // A line can show several panes, so the session is looked for among all of them and
            // the first line that has it gets the ring.
            const auto panes = row->panes();
            if (std::ranges::find(panes, session) == panes.end())
                continue;
            graphene_rect_t bounds;
            if (!gtk_widget_compute_bounds(const_cast<GtkWidget*>(row->gobj()), list_.column().gobj(), &bounds))
                return std::nullopt;
            // The pill's rectangle is relative to its line, so the line's place in the column is
            // added: a line at y 120 with its pill at y 2 gives a ring at y 122.
            const Rect pill = row->pill();
            return Rect{bounds.origin.x + pill.x, bounds.origin.y + pill.y, pill.width, pill.height};
        }
    return std::nullopt;
}

void SidebarLandingGuide::showTheLine(const std::optional<SidebarDrop>& drop) { showTheLine(landing(), drop); }

void SidebarLandingGuide::showTheLine(const SidebarLanding& drawn, const std::optional<SidebarDrop>& drop) {
    SidebarJoinRing& ring = list_.joinRing();
    // A join whose session no line shows, or whose line has no bounds in the column, falls through
    // to the insertion line below.
    if (const auto* join = drop ? std::get_if<SidebarDrop::Join>(&drop->value) : nullptr)
        if (const auto round = ringRound(join->onto)) {
            // The typed empty optional chooses the overload for a height; a bare nullopt would fit
            // the one for a drop as well. Hiding the line first keeps the two marks from showing
            // together.
            showTheLine(std::optional<double>());
            ringFrame_ = *round;
            ring.set_visible(true);
            list_.column().queue_allocate();
            return;
        }
    ring.set_visible(false);
    showTheLine(drop ? drawn.boundary(*drop) : std::nullopt);
}

void SidebarLandingGuide::hideTheMarks() {
    list_.joinRing().set_visible(false);
    showTheLine(std::optional<double>());
}

// A 2-point line across the column's pill, kept inside the column.
void SidebarLandingGuide::showTheLine(std::optional<double> y) {
    SidebarInsertionLine& line = list_.insertionLine();
    if (!y) {
        line.set_visible(false);
        return;
    }
    const Rect pill = columnPill(list_.column());
    const double height = list_.column().get_height();
    // The line is centred on y, so it starts 1 above. In a column 300 high, a y of 0 gives a top
    // of 0 rather than -1, and a y of 300 gives 298 rather than 299. The inner maximum keeps the
    // upper limit from falling below 0, as std::clamp needs ordered limits.
    lineFrame_ = {pill.x, std::clamp(*y - 1, 0.0, std::max(height - 2, 0.0)), pill.width, 2};
    line.set_visible(true);
    list_.column().queue_allocate();
}

std::optional<std::int64_t> SidebarLandingGuide::whereFoldersWouldLand(Point lanePoint) {
    // With no groups there is no gap to mark. The lane reads the missing answer as a drop on the
    // whole list and shows its border instead.
    if (list_.shown().isEmpty()) {
        hideTheMarks();
        return std::nullopt;
    }
    list_.joinRing().set_visible(false);
    const SidebarLanding drawn = landing();
    const std::int64_t gap = drawn.gap(inTheColumn(lanePoint).y);
    showTheLine(drawn.boundary(gap));
    return gap;
}

void SidebarLandingGuide::placeTheMarks() {
    ManualLayout::place(list_.insertionLine(), lineFrame_);
    ManualLayout::place(list_.joinRing(), ringFrame_);
}

// A line whose drag ends in a join is not chosen as other drops choose it; the list may have let
// its view go by the time the owner has taken the drop.
bool SidebarLandingGuide::take(const SidebarDrop& drop) {
    WeakWidget<SidebarRowView> carriedRow;
    if (const auto* join = std::get_if<SidebarDrop::Join>(&drop.value))
        for (const auto& group : list_.drawn())
            for (SidebarRowView* row : group.rows)
                if (row->line().focus() == join->session)
                    carriedRow = WeakWidget<SidebarRowView>(*row);
    if (!list_.takeTheDrop || !list_.takeTheDrop(drop))
        return false;
    // The flag is set only after the owner has accepted; a refused drop returned above and leaves
    // the line as it was.
    if (SidebarRowView* row = carriedRow.get())
        row->joinWasAccepted = true;
    return true;
}

} // namespace lumvane
