/*
 * Connects one divider between joined panes to the pointer, the keyboard and assistive tools, and
 * leaves decisions about sizes to the host view. Drag positions, key presses and focus changes go
 * out to the host; readings come back from it for the accessible properties. The host pointer is
 * the state these paths share: retire() clears it, so each path tests it before use. Hit testing
 * and the focus ring are worked out afresh from the current bounds and host state.
 */
#include "Lumvane/Windows/JoinedPaneViewGutter.h"

#include <algorithm>

#include <gdkmm/general.h>
#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/Shell/FocusColour.h"
#include "Lumvane/Shell/RoundedRectangle.h"
#include "Lumvane/Windows/Pressable.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Panes/CoverRects.h"

namespace lumvane {

JoinedPaneView::Gutter::Gutter(JoinedPaneView& host, PaneFrames::Gutter value)
    : Glib::ObjectBase("LumvanePaneGutter"), AccessibleRole(GTK_ACCESSIBLE_ROLE_SEPARATOR), host_(&host),
      value_(std::move(value)), drag_(Gtk::GestureDrag::create()) {
    // Panes split to the right stand side by side, so the line between them is vertical and is
    // dragged sideways. The orientation set below is that of the line, not of the drag.
    const bool columns = value_.direction == PaneTree::Direction::right;
    set_cursor(columns ? "col-resize" : "row-resize");
    // A press here starts a drag, not an editing: the keyboard reaches a gutter by Tab or command.
    set_focus_on_click(false);
    Surfaces::accessibleLabel(*this, columns ? "Resize columns" : "Resize rows");
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_ORIENTATION,
                                   columns ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL, -1);

    // The closures can still run after retire(), so they test the host first; a press is then
    // reported as not taken.
    pressed = [this](const Press& press) { return host_ != nullptr && host_->pressDivider(press); };
    focusChanged = [this](bool gained) {
        if (host_ == nullptr)
            return;
        if (gained)
            host_->gutterTookFocus(*this);
        else
            host_->dividerLostFocus();
    };

    // The gutter stays where it is during a drag, so every step is read from where it began.
    drag_->set_button(GDK_BUTTON_PRIMARY);
    drag_->signal_drag_begin().connect([this](double x, double y) {
        // The start is kept in the host's coordinates because the gesture reports offsets from the
        // press: a press at x 5 on a gutter placed at x 300 starts at 305, and an offset of 20
        // then gives 325.
        dragStart_ = inHost(x, y);
        if (host_ != nullptr)
            host_->beginDrag(value_.path, dragStart_);
    });
    drag_->signal_drag_update().connect([this](double dx, double dy) {
        if (host_ != nullptr)
            host_->moveDrag({dragStart_.x + dx, dragStart_.y + dy}, false);
    });
    drag_->signal_drag_end().connect([this](double dx, double dy) {
        if (host_ != nullptr)
            host_->moveDrag({dragStart_.x + dx, dragStart_.y + dy}, true);
    });
    add_controller(drag_);
    describe();
}

Point JoinedPaneView::Gutter::inHost(double x, double y) const {
    const Rect frame = ManualLayout::frameOf(*this);
    return {frame.x + x, frame.y + y};
}

std::vector<Rect> JoinedPaneView::Gutter::exposed() const {
    if (host_ == nullptr)
        return {};
    const Rect bounds{0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())};
    const Rect covered = host_->coveredByTheList();
    const auto* root = get_root();
    double x = covered.x, y = covered.y;
    // The list's rectangle is moved from the root's coordinates into the gutter's own, since the
    // bounds above start at 0, 0. Without a root its corner is used as it stands.
    if (root != nullptr)
        gtk_widget_translate_coordinates(GTK_WIDGET(const_cast<Gtk::Root*>(root)->gobj()),
                                         const_cast<GtkWidget*>(gobj()), covered.x, covered.y, &x, &y);
    return CoverRects::exposed(bounds, {x, y, covered.width, covered.height});
}

// GTK asks this when it looks for the widget under the pointer. Answering false over the covered
// part lets the search go on to other widgets, and a retired gutter has no rectangles, so it is
// not hit at all.
bool JoinedPaneView::Gutter::contains_vfunc(double x, double y) const {
    const auto rects = exposed();
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& rect) { return within({x, y}, rect); });
}

bool JoinedPaneView::Gutter::isCurrentDivider() const {
    return host_ != nullptr && host_->editing() && host_->editing()->path() == value_.path;
}

// Only the current divider shows a ring, and only while it holds the keyboard.
void JoinedPaneView::Gutter::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!has_focus() || !isCurrentDivider())
        return;
    const Rect ring = Rect{0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())}.insetBy(ringInset);
    const auto cairo = snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height()));
    RoundedRectangle::trace(cairo, ring, ringCornerRadius);
    Gdk::Cairo::set_source_rgba(cairo, FocusColour::of(*this));
    cairo->set_line_width(ringWidth);
    cairo->stroke();
}

void JoinedPaneView::Gutter::describe() {
    const auto reading = host_ != nullptr ? host_->dividerReading(value_.path) : std::nullopt;
    auto* accessible = GTK_ACCESSIBLE(gobj());
    // Accessible properties keep their last value until they are reset, so a divider without a
    // reading has all five cleared rather than announcing an old one.
    if (!reading) {
        for (const auto property : {GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT,
                                    GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, GTK_ACCESSIBLE_PROPERTY_VALUE_MAX,
                                    GTK_ACCESSIBLE_PROPERTY_DESCRIPTION})
            gtk_accessible_reset_property(accessible, property);
        return;
    }
    gtk_accessible_update_property(accessible, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, reading->value,
                                   GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, reading->valueDescription().c_str(), -1);
    // The limits are given as a pair; with one of them absent both are cleared, so no half range
    // is left from an earlier reading.
    if (reading->minimum && reading->maximum)
        gtk_accessible_update_property(accessible, GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, *reading->minimum,
                                       GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, *reading->maximum, -1);
    else {
        gtk_accessible_reset_property(accessible, GTK_ACCESSIBLE_PROPERTY_VALUE_MIN);
        gtk_accessible_reset_property(accessible, GTK_ACCESSIBLE_PROPERTY_VALUE_MAX);
    }
    if (const auto refusal = reading->refusal())
        gtk_accessible_update_property(accessible, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, refusal->c_str(), -1);
    else
        gtk_accessible_reset_property(accessible, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
}

} // namespace lumvane
