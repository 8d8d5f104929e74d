/*
 * Gives a GTK widget children that stand where its owner puts them, while the widget itself asks
 * for no room. An allocation pass raises the pass number, runs the layout step in which the owner
 * places children, then repeats the last allocation of shown children that the step left out. The
 * records in placed_ drive both that repeat and the drawing, so they must be dropped whenever a
 * child is added anew or removed.
 */
#include "Lumvane/Windows/ManualLayout.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

namespace lumvane {

ManualLayout::ManualLayout() : Glib::ObjectBase("LumvaneManualLayout") {}

ManualLayout::~ManualLayout() {
    // GTK expects a widget's children to be unparented before it is finalized. Each turn asks for
    // the first child again because unparenting shortens the list.
    while (Gtk::Widget* child = get_first_child())
        child->unparent();
}

void ManualLayout::add(Gtk::Widget& child) {
    if (child.get_parent() != nullptr)
        child.unparent();
    // An old record would have the child drawn at a frame from before it was added; without one it
    // waits for its next placing.
    placed_.erase(&child);
    gtk_widget_insert_before(child.gobj(), gobj(), nullptr);
}

void ManualLayout::addBelow(Gtk::Widget& child, Gtk::Widget& sibling) {
    // A child can't be its own sibling, and unparenting it first would leave nothing to insert it
    // before.
    if (&child == &sibling)
        return;
    if (child.get_parent() != nullptr)
        child.unparent();
    placed_.erase(&child);
    child.insert_before(*this, sibling);
}

void ManualLayout::remove(Gtk::Widget& child) {
    if (child.get_parent() == this) {
        // Both maps are keyed by address, so an entry left behind could later be taken for another
        // widget's.
        clips_.erase(&child);
        placed_.erase(&child);
        child.unparent();
        queue_allocate();
    }
}

bool ManualLayout::holds(const Gtk::Widget& child) const { return child.get_parent() == this; }

// A hidden child is passed over and keeps its earlier record. The height is measured for the width
// already raised to the minimum: a frame 100.4 wide with a minimum of 120 becomes 120, and the
// height is the one needed at 120.
void ManualLayout::place(Gtk::Widget& child, Rect frame) {
    if (!child.get_visible())
        return;
    // GTK asks for a measure before every allocation; a child is never allocated below its minimum.
    int minimumWidth = 0, naturalWidth = 0, minimumHeight = 0, naturalHeight = 0, ignored = 0;
    child.measure(Gtk::Orientation::HORIZONTAL, -1, minimumWidth, naturalWidth, ignored, ignored);
    const int width = std::max(static_cast<int>(std::lround(frame.width)), minimumWidth);
    child.measure(Gtk::Orientation::VERTICAL, width, minimumHeight, naturalHeight, ignored, ignored);
    const int height = std::max(static_cast<int>(std::lround(frame.height)), minimumHeight);
    allocate(child, {static_cast<double>(std::lround(frame.x)), static_cast<double>(std::lround(frame.y))}, width, height);
}

void ManualLayout::allocate(Gtk::Widget& child, Point origin, int width, int height) {
    auto* parent = dynamic_cast<ManualLayout*>(child.get_parent());
    // The parent's current pass number marks the child as placed, so keepUnplacedWhereTheyWere
    // leaves it alone. A child of another kind of parent is allocated but not recorded.
    const Placed placed{origin, width, height, parent == nullptr ? 0 : parent->pass_};
    allocateAt(child, placed);
    if (parent != nullptr)
        parent->placed_[&child] = placed;
}

// GTK asks for a measure before every allocation; a child is never allocated below its minimum.
void ManualLayout::allocateAt(Gtk::Widget& child, const Placed& placed) {
    int minimumWidth = 0, minimumHeight = 0, ignored = 0;
    child.measure(Gtk::Orientation::HORIZONTAL, -1, minimumWidth, ignored, ignored, ignored);
    // The minimum is asked for again because a repeated record may be older than the child's
    // present minimum.
    const int width = std::max(placed.width, minimumWidth);
    child.measure(Gtk::Orientation::VERTICAL, width, minimumHeight, ignored, ignored, ignored);
    const graphene_point_t at = GRAPHENE_POINT_INIT(static_cast<float>(placed.origin.x), static_cast<float>(placed.origin.y));
    gtk_widget_allocate(child.gobj(), width, std::max(placed.height, minimumHeight), -1,
                        gsk_transform_translate(nullptr, &at));
}

void ManualLayout::clip(Gtk::Widget& child, std::optional<Rect> clip) {
    if (clip)
        clips_[&child] = *clip;
    else
        clips_.erase(&child);
    // A clip changes only the drawing, so no new allocation is asked for.
    queue_draw();
}

std::optional<Rect> ManualLayout::clipOf(const Gtk::Widget& child) const {
    const auto found = clips_.find(&child);
    return found == clips_.end() ? std::nullopt : std::optional<Rect>(found->second);
}

Size ManualLayout::fitting(const Gtk::Widget& child, std::optional<double> width) {
    int minimum = 0, naturalWidth = 0, naturalHeight = 0, ignored = 0;
    child.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, naturalWidth, ignored, ignored);
    // The width returned can exceed the one asked for: 80 with a minimum of 100 gives 100, and the
    // height that goes with 100.
    const int across = width ? std::max(static_cast<int>(std::lround(*width)), minimum) : naturalWidth;
    child.measure(Gtk::Orientation::VERTICAL, across, minimum, naturalHeight, ignored, ignored);
    return {static_cast<double>(across), static_cast<double>(naturalHeight)};
}

Rect ManualLayout::frameOf(const Gtk::Widget& child) {
    graphene_rect_t bounds;
    const Gtk::Widget* parent = child.get_parent();
    // A child without a parent, or whose bounds can't be computed, gives an empty frame at the
    // origin.
    if (parent == nullptr || !gtk_widget_compute_bounds(const_cast<GtkWidget*>(child.gobj()),
                                                        const_cast<GtkWidget*>(parent->gobj()), &bounds))
        return {};
    return {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height};
}

Gtk::SizeRequestMode ManualLayout::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void ManualLayout::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                 int& naturalBaseline) const {
    // With a minimum of zero the children never hold the widget open; -1 means it has no baseline.
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
}

void ManualLayout::layout(double width, double height) {
    if (onLayout)
        onLayout(width, height);
}

void ManualLayout::size_allocate_vfunc(int width, int height, int) {
    // The number rises before the layout so that frames given in this pass carry it and older ones
    // stand out afterwards.
    ++pass_;
    layout(width, height);
    keepUnplacedWhereTheyWere();
}

// A shown child's own change of size asks this widget for a pass, and a pass that places other
// children only (the panes' frames still to come, say) would leave it without a current allocation.
void ManualLayout::keepUnplacedWhereTheyWere() {
    for (Gtk::Widget* child = get_first_child(); child != nullptr; child = child->get_next_sibling()) {
        if (!child->get_visible() || !child->get_child_visible())
            continue;
        const auto found = placed_.find(child);
        // In pass 7, a child stamped 7 was just placed and is skipped, while one stamped 6 gets
        // its old frame again and the stamp 7. A child never placed has no record and is left
        // alone.
        if (found != placed_.end() && found->second.pass != pass_) {
            found->second.pass = pass_;
            allocateAt(*child, found->second);
        }
    }
}

void ManualLayout::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) { snapshotChildren(snapshot); }

void ManualLayout::snapshotChildren(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    for (Gtk::Widget* child = get_first_child(); child != nullptr; child = child->get_next_sibling()) {
        if (!placed_.contains(child))
            continue;
        const auto clip = clipOf(*child);
        if (clip) {
            const graphene_rect_t area = GRAPHENE_RECT_INIT(static_cast<float>(clip->x), static_cast<float>(clip->y),
                                                            static_cast<float>(clip->width), static_cast<float>(clip->height));
            // Each pushed clip needs its own pop after the child, or the children drawn next would
            // be clipped as well.
            gtk_snapshot_push_clip(snapshot->gobj(), &area);
        }
        snapshot_child(*child, snapshot);
        if (clip)
            gtk_snapshot_pop(snapshot->gobj());
    }
}

} // namespace lumvane
