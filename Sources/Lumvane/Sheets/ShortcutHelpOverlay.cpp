/*
 * Shows the shortcut map as a backdrop and a card in a window's root overlay. Moving, revealing or
 * changing the content leads to `place`, which compares the room with the one last built for and
 * calls `build` only when they differ or the record was cleared. Size changes arrive through the
 * backdrop's allocation and reach `place` from an idle callback. While the map is hidden nothing
 * is built; the cleared record waits for the next reveal.
 */
#include "Lumvane/Sheets/ShortcutHelpOverlay.h"

#include <cmath>

#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/WindowBackdrop.h"

namespace lumvane {

MapBackdrop::MapBackdrop() : Glib::ObjectBase("LumvaneMapBackdrop") {
    set_can_target(false);
    set_focusable(false);
    DisplaySettings::shared().redraws(*this);
}

void MapBackdrop::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    Surfaces::fill(snapshot, Surfaces::colour(DisplaySettings::shared().palette().helpBackdropFill),
                   Rect(0, 0, get_width(), get_height()), 0);
}

// The callback runs in the middle of GTK's layout pass, so a handler must put off work that
// changes the layout.
void MapBackdrop::size_allocate_vfunc(int width, int height, int) {
    if (allocated)
        allocated(width, height);
}

MapCard::MapCard() {
    set_halign(Gtk::Align::CENTER);
    set_valign(Gtk::Align::CENTER);
    set_focusable(false);
    DisplaySettings::shared().redraws(*this);
    // The foot keeps its own height at the bottom and the body takes the rest: in a card 400 high
    // with a foot of 30, the body is 370 high and the foot starts at 370.
    onLayout = [this](double width, double height) {
        const double foot = content_.foot ? content_.foot->height() : 0;
        if (content_.body)
            ManualLayout::place(*content_.body, Rect(0, 0, width, height - foot));
        if (content_.foot)
            ManualLayout::place(*content_.foot, Rect(0, height - foot, width, foot));
    };
}

MapCard::~MapCard() { release(); }

// Out of the card first, then the body before the document it holds.
void MapCard::release() {
    while (Gtk::Widget* child = get_first_child())
        remove(*child);
    content_.body.reset();
    content_.document.reset();
    content_.foot.reset();
}

// A body is required, since it is added without a check; the foot may be null. The old views are
// released before the new content replaces their owners.
void MapCard::hold(Content content) {
    release();
    content_ = std::move(content);
    add(*content_.body);
    if (content_.foot)
        add(*content_.foot);
    queue_resize();
}

void MapCard::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                            int& naturalBaseline) const {
    const double length = orientation == Gtk::Orientation::HORIZONTAL ? content_.size.width : content_.size.height;
    // Rounded up so that a fraction is not cut off: 300.2 asks for 301. Minimum equals natural, so
    // the card has one size whatever room is on offer.
    minimum = natural = static_cast<int>(std::ceil(length));
    minimumBaseline = naturalBaseline = -1;
}

void MapCard::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const SurfacePalette& palette = DisplaySettings::shared().palette();
    const Rect bounds(0, 0, get_width(), get_height());
    GskRoundedRect outline;
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(bounds.width), static_cast<float>(bounds.height));
    gsk_rounded_rect_init_from_rect(&outline, &area, static_cast<float>(radius));
    const Gdk::RGBA shadow = Surfaces::colour(palette.helpCardShadow);
    gtk_snapshot_append_outset_shadow(snapshot->gobj(), &outline, shadow.gobj(), 0, static_cast<float>(shadowDrop), 0,
                                      static_cast<float>(shadowBlur));
    Surfaces::fill(snapshot, Surfaces::colour(palette.helpCardFill), bounds, radius);
    // The clip holds the children alone. The shadow is drawn before it because it lies outside the
    // outline, and the rim after the pop so that the children cannot cover it. Each push needs its
    // pop.
    gtk_snapshot_push_rounded_clip(snapshot->gobj(), &outline);
    snapshotChildren(snapshot);
    gtk_snapshot_pop(snapshot->gobj());
    Surfaces::hairline(snapshot, palette.helpCardStroke, *this, bounds, radius);
}

ShortcutHelpOverlay::ShortcutHelpOverlay(ShortcutHelp drawn) : drawn_(std::move(drawn)) {
    backdrop_.set_visible(false);
    card_.set_visible(false);
    // The zeros are placeholders: `allocated` ignores its arguments and measures the host window
    // instead.
    backdrop_.allocated = [this](int, int) { allocated(0, 0); };
    // A new interface size drops the card; the next placement builds it at that size.
    InterfaceSize::shared().paint(backdrop_, [this](MapBackdrop&) { laidOutFor_.reset(); });
}

ShortcutHelpOverlay::~ShortcutHelpOverlay() {
    // The pending callback captures this object, so it must go first. The backdrop and card are
    // members and have to leave the overlay before they are destroyed.
    replace_.disconnect();
    leaveHost();
}

// Null until the map has been moved into an overlay, after that overlay is gone, or while its root
// is not a window.
Gtk::Window* ShortcutHelpOverlay::host() const {
    Gtk::Overlay* overlay = host_.get();
    return overlay != nullptr ? dynamic_cast<Gtk::Window*>(overlay->get_root()) : nullptr;
}

void ShortcutHelpOverlay::leaveHost() {
    if (Gtk::Overlay* overlay = host_.get()) {
        if (backdrop_.get_parent() == overlay)
            overlay->remove_overlay(backdrop_);
        if (card_.get_parent() == overlay)
            overlay->remove_overlay(card_);
    }
    host_ = WeakWidget<Gtk::Overlay>();
}

void ShortcutHelpOverlay::moveInto(Gtk::Window& window) {
    WindowBackdrop* root = WindowBackdrop::of(&window);
    if (root == nullptr || root == host_.get())
        return;
    leaveHost();
    // Overlay children stack in the order they are added, so the card must follow the backdrop to
    // stand above it.
    root->add_overlay(backdrop_);
    root->add_overlay(card_);
    host_ = WeakWidget<Gtk::Overlay>(*root);
    place();
}

void ShortcutHelpOverlay::show(const ShortcutHelp& help) {
    if (help == drawn_)
        return;
    drawn_ = help;
    // Clearing the record forces a build even though the room is the same.
    laidOutFor_.reset();
    place();
}

void ShortcutHelpOverlay::reveal(bool shown) {
    // Set before `place`, which returns at once while this is false.
    visible_ = shown;
    backdrop_.set_visible(shown);
    card_.set_visible(shown);
    place();
}

void ShortcutHelpOverlay::scroll(MapScroll step) {
    if (MapScrollView* body = card_.body(); body != nullptr && laidOutFor_)
        body->step(step);
}

// A new size of the window re-centres the card by itself; only a new room builds it again, once
// the allocation is over.
void ShortcutHelpOverlay::allocated(int, int) {
    const Gtk::Window* window = host();
    // A connected `replace_` means a placement is already waiting; it will read the size current
    // at that time, so several allocations in a row share it.
    if (!visible_ || window == nullptr || replace_.connected())
        return;
    const Size room(window->get_width() - roomInset, window->get_height() - roomInset);
    if (laidOutFor_ && *laidOutFor_ == room)
        return;
    replace_ = Glib::signal_idle().connect([this] {
        place();
        // Returning false removes the idle source after one run.
        return false;
    });
}

void ShortcutHelpOverlay::place() {
    // A direct call makes a waiting placement needless, so it is dropped even when nothing is
    // built below.
    replace_.disconnect();
    const Gtk::Window* window = host();
    if (!visible_ || window == nullptr)
        return;
    // The same sum as in `allocated`, and the two must agree: a window of 800 by 600 leaves 776 by
    // 576.
    const Size room(window->get_width() - roomInset, window->get_height() - roomInset);
    if (!laidOutFor_ || *laidOutFor_ != room)
        build(room);
}

void ShortcutHelpOverlay::build(Size room) {
    const ShortcutMapLayout layout(measure_, InterfaceSize::shared().scale());
    const ShortcutMapLayout::Card built = layout.build(drawn_, room);
    MapCard::Content content;
    content.document = std::make_unique<MapSheet>(built.document, built.documentSize);
    // The body refers to the document, so the document is made first. It lives on the heap, and
    // moving the content into the card leaves that reference valid.
    content.body = std::make_unique<MapScrollView>(*content.document, built.lineScroll, layout.scaled(pageOverlap));
    if (built.foot)
        content.foot = std::make_unique<MapSheet>(built.foot->pieces, built.foot->size);
    content.size = built.size;
    card_.hold(std::move(content));
    laidOutFor_ = room;
    ++builds_;
}

} // namespace lumvane
