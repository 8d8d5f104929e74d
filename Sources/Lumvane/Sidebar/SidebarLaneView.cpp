/*
 * Lays out and paints the lane's views, and answers the drags that pass over it. Enter and motion
 * events go to answer(), which tells an item carried from the list from dropped files and returns
 * the action to offer. A drop goes to perform(), which works out the landing again from its own
 * point instead of reusing that of the last move. Closures set from outside decide where things
 * land and carry the landing out, while the lane itself keeps the border, the slide's offset and
 * the fade.
 */
#include "Lumvane/Sidebar/SidebarLaneView.h"

#include <array>

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Sidebar/PillRail.h"
#include "Lumvane/Sidebar/SidebarLeavingView.h"
#include "Lumvane/Windows/DroppedItems.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

SidebarLaneView::SidebarLaneView() : Glib::ObjectBase("LumvaneSidebarLaneView") {
    set_focusable(false);
    set_overflow(Gtk::Overflow::HIDDEN);
    add(dropBorder_);
    DisplaySettings::shared().redraws(*this);
    setUpDrops();
}

void SidebarLaneView::setStrip(double strip) {
    if (strip == strip_)
        return;
    strip_ = strip;
    // The strip moves the children without changing what size the lane wants, so a new allocation
    // is enough and no measuring is asked for.
    queue_allocate();
}

void SidebarLaneView::layout(double width, double height) {
    // Each child is as large as the lane and differs only in its x. With a strip of 300 and a
    // departure of -300, the leaving list stands at 0 and the others at 300; at a strip of 0 they
    // stand at -300 and 0.
    for (Gtk::Widget* child = get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (!GTK_IS_NATIVE(child->gobj())) // its menu places itself
            place(*child, {strip_ + SidebarLeavingView::departureOf(*child), 0, width, height});
    // The border follows the rows' trailing edge, not the lane's.
    const Rect pill = columnPill(*this);
    // In a lane 260 wide whose pill ends at 250, the inset is 10. The redraw is asked for because
    // the border's frame may be the same as before while its inset is not.
    dropBorder_.trailingInset = width - pill.maxX();
    dropBorder_.queue_draw();
}

void SidebarLaneView::setFadesUnderTheBand(bool fades) {
    fadesUnderTheBand_ = fades;
    queue_draw();
}

Gdk::RGBA SidebarLaneView::fadeInk(bool floating) {
    const auto& palette = DisplaySettings::shared().palette();
    const Gdk::RGBA ground = Surfaces::colour(palette.paneFill);
    if (!floating)
        return ground;
    const Gdk::RGBA tint = Surfaces::colour(palette.floatTint);
    // The tint is laid over the ground by its own alpha, channel by channel: a tint of 1.0 at
    // alpha 0.25 over a ground of 0.2 gives 0.25 + 0.15 = 0.4. The result has alpha 1, since the
    // fade has to cover the rows fully at the edge.
    const double a = tint.get_alpha();
    Gdk::RGBA over;
    over.set_rgba(tint.get_red() * a + ground.get_red() * (1 - a), tint.get_green() * a + ground.get_green() * (1 - a),
                  tint.get_blue() * a + ground.get_blue() * (1 - a), 1);
    return over;
}

// GTK 4.8 has no mask node to fade each row that touches the top edge, so the lane paints its
// ground over them instead: opaque at the edge, clear the fade's depth below it. The border is
// drawn over the fade.
void SidebarLaneView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    for (Gtk::Widget* child = get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (child != &dropBorder_)
            snapshot_child(*child, snapshot);
    if (fadesUnderTheBand_)
        fadeTheTopEdge(snapshot);
    snapshot_child(dropBorder_, snapshot);
}

void SidebarLaneView::fadeTheTopEdge(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const {
    const Gdk::RGBA ink = fadeInk(isInTheFloatingList(*this));
    Gdk::RGBA clear = ink;
    // Both stops have the same colour and differ only in alpha, so the fade brings in no other
    // hue. Halfway down, at a depth of 6, the ground covers the rows by half.
    clear.set_alpha(0);
    const std::array<GskColorStop, 2> stops{GskColorStop{0, *ink.gobj()}, GskColorStop{1, *clear.gobj()}};
    const auto depth = static_cast<float>(fadeDepth);
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(get_width()), depth);
    const graphene_point_t top = GRAPHENE_POINT_INIT(0, 0);
    const graphene_point_t bottom = GRAPHENE_POINT_INIT(0, depth);
    gtk_snapshot_append_linear_gradient(snapshot->gobj(), &area, &top, &bottom, stops.data(), stops.size());
}

// What a drag carries is loaded as it enters and read on every move; until it is loaded the lane
// takes nothing.
void SidebarLaneView::setUpDrops() {
    // The target is created without a type because it takes three, which are given to it just
    // below.
    drops_ = Gtk::DropTarget::create(G_TYPE_INVALID, Gdk::DragAction::MOVE | Gdk::DragAction::COPY);
    std::vector<GType> types{SidebarDragging::sessionValueType(), SidebarDragging::projectValueType(),
                             GDK_TYPE_FILE_LIST};
    drops_->set_gtypes(types);
    drops_->set_preload(true);
    const auto over = [this](double x, double y) { return answer(gtk_drop_target_get_value(drops_->gobj()), {x, y}); };
    // Passing false connects these handlers ahead of the target's default ones, so the lane's
    // answer is the one that comes first.
    drops_->signal_enter().connect(over, false);
    drops_->signal_motion().connect(over, false);
    drops_->signal_leave().connect([this] { theDragHasLeft(gtk_drop_target_get_value(drops_->gobj())); });
    drops_->signal_drop().connect(
        [this](const Glib::ValueBase& value, double x, double y) { return perform(value.gobj(), {x, y}); }, false);
    add_controller(drops_);
}

std::vector<std::string> SidebarLaneView::foldersIn(const GValue* value) const {
    if (value == nullptr || !foldersWanted)
        return {};
    Glib::ValueBase files;
    // The value is copied into a C++ wrapper for droppedItems(), which leaves the one held by the
    // drop target untouched. foldersWanted is asked only when there are items to ask about.
    files.init(value);
    const auto items = droppedItems(files);
    return items.empty() ? std::vector<std::string>{} : foldersWanted(items);
}

Gdk::DragAction SidebarLaneView::answer(const GValue* value, Point point) {
    if (const auto carried = SidebarDragging::carried(value))
        return answerCarried(*carried, point);
    // The value is null until it has been loaded, so that is tested before its type is.
    if (value != nullptr && G_VALUE_HOLDS(value, GDK_TYPE_FILE_LIST))
        return answerFolders(foldersIn(value), point);
    return Gdk::DragAction(0);
}

Gdk::DragAction SidebarLaneView::answerFolders(const std::vector<std::string>& folders, Point point) {
    // Files without a wanted folder are refused, and any mark is taken away.
    if (folders.empty()) {
        hideTheLanding();
        return Gdk::DragAction(0);
    }
    const auto position = whereFoldersWouldLand ? whereFoldersWouldLand(point) : std::nullopt;
    // With no place among the groups the whole list takes them.
    dropBorder_.set_visible(!position);
    return Gdk::DragAction::COPY;
}

std::optional<SidebarDrop> SidebarLaneView::landing(const SidebarDragging::Carried& carried, Point point) const {
    return whereADragWouldLand ? whereADragWouldLand(carried, point) : std::nullopt;
}

// GDK shows the refusal cursor itself for a drag answered with no action.
Gdk::DragAction SidebarLaneView::answerCarried(const SidebarDragging::Carried& carried, Point point) {
    // Asking for the landing also shows it, as the closure draws the mark on its way. This call is
    // therefore what moves the mark on each motion, besides choosing the action.
    if (!landing(carried, point)) {
        SidebarDragging::aDropIsRefused();
        return Gdk::DragAction(0);
    }
    SidebarDragging::aDropIsWelcome();
    return Gdk::DragAction::MOVE;
}

bool SidebarLaneView::perform(const GValue* value, Point point) {
    const auto carried = SidebarDragging::carried(value);
    const bool taken = carried ? performCarried(*carried, point) : performFolders(foldersIn(value), point);
    // Working out the landing above shows its mark once more, so the marks are hidden after the
    // drop is carried out, whether or not it was taken.
    hideTheLanding();
    return taken;
}

bool SidebarLaneView::performFolders(const std::vector<std::string>& folders, Point point) {
    if (folders.empty())
        return false;
    const auto position = whereFoldersWouldLand ? whereFoldersWouldLand(point) : std::nullopt;
    // Without a gap among the groups, as in an empty list, the folders go to gap 0.
    if (onFoldersDropped)
        onFoldersDropped(folders, position.value_or(0));
    return true;
}

bool SidebarLaneView::performCarried(const SidebarDragging::Carried& carried, Point point) {
    const auto drop = landing(carried, point);
    // The drop fails when there is no acceptable landing, when no closure is set to take it, or
    // when that closure declines.
    return drop && takeTheDrop && takeTheDrop(*drop);
}

void SidebarLaneView::theDragHasLeft(const GValue* value) {
    // Only an item carried from the list has state in SidebarDragging to update; a drag of files
    // just has its marks cleared.
    if (SidebarDragging::carried(value))
        SidebarDragging::theDragHasLeft();
    hideTheLanding();
}

void SidebarLaneView::hideTheLanding() {
    dropBorder_.set_visible(false);
    if (theDragHasGone)
        theDragHasGone();
}

} // namespace lumvane
