/*
 * Gives hand-drawn controls their hover light, pointer cursor, context menu and primary press.
 * Motion events and changes of the window's active state feed `hovered_`, and a change of it
 * queues a redraw. Subclasses shape this through answersPointer(), pointerRects() and
 * pointerArriving(). GlyphButton adds a centred icon and a press that is ignored where the
 * floating list covers it; that cover is kept in window coordinates and converted when needed.
 */
#include "Lumvane/Windows/Pressable.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Panes/CoverRects.h"
#include <gtkmm/snapshot.h>

namespace lumvane {

// The right and bottom edges are excluded, so adjoining rects never both hold a point and an empty
// rect holds none. From x 10 with width 20, 10 is inside and 30 is not.
bool within(Point point, Rect rect) {
    return point.x >= rect.minX() && point.x < rect.maxX() && point.y >= rect.minY() && point.y < rect.maxY();
}

Pressable::Pressable() {
    set_focusable(false);
    set_can_focus(false);
    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_enter().connect([this](double x, double y) {
        // Runs first because a subclass may renew the state that answersPointer() reads, as
        // PaneSplitButton does with its availability.
        pointerArriving();
        setHovered(answersPointer(inWindow({x, y})) && holdsPointer(), true);
        pointAt({x, y});
    });
    motion->signal_motion().connect([this](double x, double y) { pointAt({x, y}); });
    motion->signal_leave().connect([this] { setHovered(false, true); });
    add_controller(motion);

    auto secondary = Gtk::GestureClick::create();
    secondary->set_button(GDK_BUTTON_SECONDARY);
    secondary->signal_pressed().connect([this](int, double x, double y) {
        if (!menuModel_)
            return;
        if (onContextClick)
            onContextClick();
        // The popover is built at the first secondary click and then reused; setMenu() exchanges
        // its model.
        if (!menu_) {
            menu_ = std::make_unique<Gtk::PopoverMenu>(menuModel_);
            menu_->set_parent(*this);
            menu_->set_has_arrow(false);
            if (menuMade)
                menuMade(*menu_);
        }
        const Gdk::Rectangle at(static_cast<int>(x), static_cast<int>(y), 1, 1);
        menu_->set_pointing_to(at);
        menu_->popup();
    });
    add_controller(secondary);

    // The window is reachable through the root once the widget is realized, so the watch starts
    // here and ends at unrealize.
    signal_realize().connect([this] { watchWindow(); });
    signal_unrealize().connect([this] { windowActive_.disconnect(); });
    DisplaySettings::shared().redraws(*this);
}

Pressable::~Pressable() {
    windowActive_.disconnect();
    // A popover attached with set_parent() is not released by its parent, so it must be unparented
    // before this widget goes.
    if (menu_)
        menu_->unparent();
}

void Pressable::setMenu(const Glib::RefPtr<Gio::MenuModel>& menu) {
    menuModel_ = menu;
    if (menu_)
        menu_->set_menu_model(menu);
}

// For changes that come without pointer motion, such as availability or cover. It updates the
// light but does not call pointerMoved().
void Pressable::pointerAnswerChanged() {
    const bool now = holdsPointer();
    if (now != hovered_) {
        hovered_ = now;
        queue_draw();
    }
}

bool Pressable::holdsPointer() const {
    auto* window = dynamic_cast<Gtk::Window*>(const_cast<Pressable*>(this)->get_root());
    if (window == nullptr || !window->is_active() || !get_mapped())
        return false;
    const auto point = pointerInWindow(*window);
    if (!point || !answersPointer(*point))
        return false;
    // The pick finds the topmost widget, often a child such as the glyph, so its ancestors are
    // searched for this one. If something else lies on top, the walk misses it and the pointer
    // does not count as held.
    for (const Gtk::Widget* hit = window->pick(point->x, point->y, Gtk::PickFlags::DEFAULT); hit != nullptr;
         hit = hit->get_parent())
        if (hit == this)
            return true;
    return false;
}

// A widget of 100 by 30 is lit from (8, 1) over 84 by 28.
Rect Pressable::litShape() const {
    const Rect all = bounds();
    return {all.x + 8, all.y + 1, all.width - 16, all.height - 2};
}

std::vector<Rect> Pressable::pointerRects() const { return {bounds()}; }

Point Pressable::inWindow(Point local) const {
    double x = local.x, y = local.y;
    auto* self = const_cast<Pressable*>(this);
    // Without a root the point comes back unchanged.
    if (auto* root = dynamic_cast<Gtk::Widget*>(self->get_root()))
        self->translate_coordinates(*root, local.x, local.y, x, y);
    return {x, y};
}

Point Pressable::fromWindow(Point window) const {
    double x = window.x, y = window.y;
    auto* self = const_cast<Pressable*>(this);
    if (auto* root = dynamic_cast<Gtk::Widget*>(self->get_root()))
        root->translate_coordinates(*self, window.x, window.y, x, y);
    return {x, y};
}

void Pressable::size_allocate_vfunc(int width, int height, int baseline) {
    ManualLayout::size_allocate_vfunc(width, height, baseline);
    // GTK leaves it to the parent of a popover to present it at each allocation; otherwise an open
    // menu would not follow the widget.
    if (menu_)
        menu_->present();
}

void Pressable::drawLit(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const {
    if (isLit())
        Surfaces::fill(snapshot, Surfaces::colour(DisplaySettings::shared().palette().hoverFill), litShape(),
                       litCornerRadius());
}

void Pressable::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // The fill goes down first so the children are drawn over it.
    drawLit(snapshot);
    ManualLayout::snapshot_vfunc(snapshot);
}

void Pressable::setHovered(bool hovered, bool tellMoved) {
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    queue_draw();
    if (tellMoved)
        pointerMoved();
}

// The window turning active or inactive is GTK's moment to read the hover again.
void Pressable::trackingUpdate() { setHovered(holdsPointer(), true); }

void Pressable::pointAt(Point local) {
    const auto rects = pointerRects();
    const bool hand = std::any_of(rects.begin(), rects.end(), [&](const Rect& rect) { return within(local, rect); });
    if (hand)
        set_cursor("pointer");
    else
        set_cursor(Glib::RefPtr<Gdk::Cursor>());
}

void Pressable::watchWindow() {
    // Drops the former connection first, so realizing again does not leave two handlers.
    windowActive_.disconnect();
    if (auto* window = dynamic_cast<Gtk::Window*>(get_root()))
        windowActive_ = window->property_is_active().signal_changed().connect([this] { trackingUpdate(); });
}

ButtonRole::ButtonRole()
    : Glib::ExtraClassInit([](void* type, void*) {
          // GTK takes a widget's default accessible role from its class, so it is set while the
          // class is initialised and not on the instance.
          gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(type), GTK_ACCESSIBLE_ROLE_BUTTON);
      }) {}

GlyphButton::GlyphButton() {
    add(glyph_);
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    click->signal_pressed().connect([this](int, double x, double y) {
        // The cover is in window coordinates, so the press is converted before the comparison.
        if (!within(inWindow({x, y}), covered_))
            pressed();
    });
    add_controller(click);
}

void GlyphButton::setCoveredByTheList(Rect covered) {
    if (covered == covered_)
        return;
    covered_ = covered;
    // The list may have moved over or off a resting pointer, which sends no motion event.
    pointerAnswerChanged();
}

std::vector<Rect> GlyphButton::pointerRects() const {
    // Only the origin needs converting, as the size is the same in both systems. What remains of
    // the bounds outside the cover shows the hand cursor.
    const Point origin = fromWindow(covered_.origin());
    return CoverRects::exposed(bounds(), {origin.x, origin.y, covered_.width, covered_.height});
}

void GlyphButton::layout(double width, double height) {
    const double w = glyph_.width(), h = glyph_.height();
    // Rounding keeps the glyph on whole points: 15.8 wide in a button of 20 leaves 2.1 at the
    // side, placed at 2.
    place(glyph_, {std::round((width - w) * 0.5), std::round((height - h) * 0.5), w, h});
}

} // namespace lumvane
