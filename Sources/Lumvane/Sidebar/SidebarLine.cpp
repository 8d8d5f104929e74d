/*
 * Gives the list's rows their shared height, placing helpers, selection drawing and drag handling.
 * One gesture on the primary button feeds the three onButton callbacks with points in the row's
 * own coordinates, and a subclass decides from them when to call carry(). That starts a drag with
 * a picture of the row and dims the row; the drag's finish or cancel leads through endCarry(),
 * which restores the row and then calls carryEnded().
 */
#include "Lumvane/Sidebar/SidebarLine.h"

#include <cmath>

#include <gtk/gtk.h>
#include <gdkmm/surface.h>
#include <gtkmm/native.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// A still image of what `view` draws inside `shape`, drawn afresh: a view that has just changed
// how it looks has no picture of itself to offer yet. None when it draws nothing there.
Glib::RefPtr<Gdk::Paintable> pictureOf(const Gtk::Widget& view, Rect shape) {
    auto* drawn = const_cast<GtkWidget*>(view.gobj());
    GtkWidget* parent = gtk_widget_get_parent(drawn);
    double originX = 0, originY = 0;
    // The view is drawn through its parent, which adds the view's place there, so that origin is
    // needed to take it off again.
    if (parent == nullptr || !gtk_widget_translate_coordinates(drawn, parent, 0, 0, &originX, &originY))
        return {};
    GtkSnapshot* snapshot = gtk_snapshot_new();
    const graphene_rect_t clip = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height));
    gtk_snapshot_push_clip(snapshot, &clip);
    // Brings the shape's corner to (0, 0): a view at (0, 40) in its parent with a shape at (8, 0)
    // is shifted by (-8, -40).
    const graphene_point_t shift =
        GRAPHENE_POINT_INIT(static_cast<float>(-shape.x - originX), static_cast<float>(-shape.y - originY));
    gtk_snapshot_translate(snapshot, &shift);
    gtk_widget_snapshot_child(parent, drawn, snapshot);
    gtk_snapshot_pop(snapshot);
    // This uses up the snapshot; the node it returns is null when nothing was drawn and otherwise
    // has to be released here.
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    GtkNative* native = gtk_widget_get_native(drawn);
    if (node == nullptr || native == nullptr) {
        if (node != nullptr)
            gsk_render_node_unref(node);
        return {};
    }
    GdkTexture* still = gsk_renderer_render_texture(gtk_native_get_renderer(native), node, &clip);
    gsk_render_node_unref(node);
    return Glib::wrap(GDK_PAINTABLE(still));
}

} // namespace

// At a scaled(19) of 19 the centre is 9.5 + 16 = 25.5 and the title starts at 35; the 16 does not
// grow with the interface size.
double SidebarLine::markCentre() { return scaled(19) * 0.5 + 16; }
double SidebarLine::titleStart() { return scaled(19) + 16; }

// Control alone or Shift alone is not enough; every bit of a flag must be held.
bool detachesOnPress(Gdk::ModifierType state) {
    const auto held = [&](Gdk::ModifierType flag) { return (state & flag) == flag; };
    // GDK 4.8 hands X11 pointer presses the server's own Mod4 bit, where Super sits, unmapped.
    constexpr auto x11Super = static_cast<Gdk::ModifierType>(1 << 6);
    return held(Gdk::ModifierType::SUPER_MASK) || held(x11Super) ||
           (held(Gdk::ModifierType::CONTROL_MASK) && held(Gdk::ModifierType::SHIFT_MASK));
}

SidebarLine::SidebarLine() {
    button_ = Gtk::GestureDrag::create();
    button_->set_button(GDK_BUTTON_PRIMARY);
    button_->signal_drag_begin().connect([this](double x, double y) {
        if (onButtonDown)
            onButtonDown({x, y}, button_->get_current_event_state());
    });
    // The gesture reports offsets from the press, so a start of (40, 10) and an offset of (3, -2)
    // are passed on as (43, 8).
    button_->signal_drag_update().connect([this](double dx, double dy) {
        double x = 0, y = 0;
        if (onButtonMoved && button_->get_start_point(x, y))
            onButtonMoved({x + dx, y + dy});
    });
    button_->signal_drag_end().connect([this](double dx, double dy) {
        double x = 0, y = 0;
        if (onButtonUp && button_->get_start_point(x, y))
            onButtonUp({x + dx, y + dy});
    });
    add_controller(button_);
    InterfaceSize::shared().paint(*this, [](SidebarLine& line) { line.queue_resize(); });
}

void SidebarLine::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                int& minimumBaseline, int& naturalBaseline) const {
    Pressable::measure_vfunc(orientation, forSize, minimum, natural, minimumBaseline, naturalBaseline);
    // Minimum and natural are made equal to fix the row's height; a scaled 28.6 is cut to 28.
    if (orientation == Gtk::Orientation::VERTICAL)
        minimum = natural = static_cast<int>(scaled(heightAt100));
}

void SidebarLine::size_allocate_vfunc(int width, int height, int baseline) {
    ++laidOut_;
    Pressable::size_allocate_vfunc(width, height, baseline);
}

void SidebarLine::followThePill() { rail_.follow(pill(), bounds()); }

void SidebarLine::placeExactly(Gtk::Widget& child, Rect frame) {
    if (!child.get_visible())
        return;
    // Only the size is rounded; the origin keeps its fraction.
    allocate(child, {frame.x, frame.y}, static_cast<int>(std::lround(frame.width)), static_cast<int>(std::lround(frame.height)));
}

// A child 11 wide ending at 292 starts at 281. The size is returned so that the caller can fit
// other parts before it.
Size SidebarLine::placeTrailing(Gtk::Widget& child, double trailing, double height) {
    const Size size = fitting(child);
    place(child, {trailing - size.width, std::round((height - size.height) / 2), size.width, size.height});
    return size;
}

void SidebarLine::drawSelection(const Glib::RefPtr<Gtk::Snapshot>& snapshot, bool stroked) const {
    const Rect shape = pill();
    const auto& palette = DisplaySettings::shared().palette();
    if (!stroked) {
        Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), shape, 6);
        return;
    }
    // Half a pixel comes off each side, so a pill of 200 by 28 is filled as 199 by 27; one too
    // small for that draws nothing.
    const Rect inset{shape.x + 0.5, shape.y + 0.5, shape.width - 1, shape.height - 1};
    if (inset.width <= 0 || inset.height <= 0)
        return;
    Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), inset, 6);
    Surfaces::border(snapshot, Surfaces::colour(palette.selectionBorder), shape, 6.5, 1);
}

void SidebarLine::carry(const Glib::RefPtr<Gdk::ContentProvider>& content, const Gtk::Widget& drawn, Rect iconShape) {
    auto* native = get_native();
    auto device = button_->get_device();
    if (native == nullptr || !device)
        return;
    // Read before the gesture is reset below, since the press point is lost with it.
    double startX = 0, startY = 0;
    button_->get_start_point(startX, startY);
    double x = 0, y = 0, shiftX = 0, shiftY = 0, pointerX = 0, pointerY = 0;
    translate_coordinates(*dynamic_cast<Gtk::Widget*>(native), startX, startY, x, y);
    native->get_surface_transform(shiftX, shiftY);
    GdkSurface* surface = native->get_surface()->gobj();
    gdk_surface_get_device_position(surface, device->gobj(), &pointerX, &pointerY, nullptr);
    SidebarDragging::theCarryBegins();
    // The offsets are how far the pointer has moved since the press, in surface coordinates:
    // pointer 153, press 140 and surface shift 10 give 3.
    GdkDrag* drag = gdk_drag_begin(surface, device->gobj(), content->gobj(), GDK_ACTION_MOVE,
                                   std::round(pointerX - x - shiftX), std::round(pointerY - y - shiftY));
    button_->reset();
    if (drag == nullptr)
        return;
    if (iconShape.width > 0 && iconShape.height > 0)
        if (const auto picture = pictureOf(drawn, iconShape))
            gtk_drag_icon_set_from_paintable(drag, picture->gobj(), static_cast<int>(startX - iconShape.x),
                                             static_cast<int>(startY - iconShape.y));
    carried_ = true;
    // Dimmed after the picture is made, because a view's opacity is part of what it draws.
    set_opacity(0.45);
    drag_ = drag;
    g_signal_connect_swapped(drag, "dnd-finished", G_CALLBACK(+[](SidebarLine* self) { self->endCarry(true); }), this);
    g_signal_connect_swapped(drag, "cancel", G_CALLBACK(+[](SidebarLine* self) { self->endCarry(false); }), this);
}

// A drag can outlast its row, so its signals are disconnected before the row goes.
SidebarLine::~SidebarLine() { forgetTheDrag(); }

// The view holds the drag's reference until it ends, and hears no more of it after.
void SidebarLine::forgetTheDrag() {
    if (drag_ == nullptr)
        return;
    g_signal_handlers_disconnect_by_data(drag_, this);
    g_object_unref(drag_);
    drag_ = nullptr;
}

void SidebarLine::endCarry(bool dropped) {
    // The drag's own window goes only once told how the drop went.
    gdk_drag_drop_done(drag_, dropped);
    forgetTheDrag();
    carried_ = false;
    set_opacity(1.0);
    // Called last, so a subclass finds the row at full opacity and no drag held.
    carryEnded();
}

} // namespace lumvane
