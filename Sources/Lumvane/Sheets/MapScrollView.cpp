/*
 * Scrolls a document up and down in steps, jumping or gliding on the frame clock, and paints a
 * fading band at the foot while more lies below. A step counts from where the body is heading, and
 * the glide then moves the vertical adjustment a little each frame. Changes of that adjustment
 * queue the redraw that keeps the band right. A non-zero tick id marks a glide under way.
 */
#include "Lumvane/Sheets/MapScrollView.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>
#include <gdkmm/frameclock.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/settings.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Without default settings to ask, steps glide.
bool animates() {
    const auto settings = Gtk::Settings::get_default();
    return !settings || settings->property_gtk_enable_animations().get_value();
}

} // namespace

MapScrollView::MapScrollView(Gtk::Widget& document, double line, double overlap)
    : Glib::ObjectBase("LumvaneMapScrollView"), line_(line), overlap_(overlap) {
    set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    set_has_frame(false);
    set_focusable(false);
    set_child(document);
    if (Gtk::Widget* viewport = get_child())
        viewport->set_focusable(false);
    get_vadjustment()->signal_value_changed().connect([this] { queue_draw(); });
    // A new document height or page size can show or hide the band without moving the offset, so
    // this signal needs its own redraw.
    get_vadjustment()->signal_changed().connect([this] { queue_draw(); });
    DisplaySettings::shared().redraws(*this);
}

MapScrollView::~MapScrollView() { stopGliding(); }

// The one unit of slack hides the band at the end despite fractions: with an upper of 1000 and a
// page of 400, it shows at 598 but not at 599.
bool MapScrollView::showsFade() const {
    const auto adjustment = get_vadjustment();
    return adjustment->get_upper() - 1 > adjustment->get_value() + adjustment->get_page_size();
}

void MapScrollView::step(MapScroll step) {
    const auto adjustment = get_vadjustment();
    const double from = target();
    const double goal = offset(step, from, adjustment->get_page_size(), adjustment->get_upper(), line_, overlap_);
    // A glide already heading for this goal is left to finish.
    if (goal == from)
        return;
    if (!animates()) {
        // A tick left running would overwrite the jump on the next frame.
        stopGliding();
        adjustment->set_value(goal);
        return;
    }
    glideTo(goal);
}

// Eased out from where the body stands now, so a step given during a glide carries on from there.
void MapScrollView::glideTo(double offset) {
    stopGliding();
    from_ = get_vadjustment()->get_value();
    to_ = offset;
    // Zero means no frame seen yet: the first tick sets the start, so a wait before it takes
    // nothing from the glide.
    started_ = 0;
    tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
        const gint64 now = clock->get_frame_time();
        if (started_ == 0)
            started_ = now;
        // Frame times are in microseconds, so the glide lasts 150000 of them; at 75000 progress is
        // 0.5 and the body has covered 0.875 of the way.
        const double progress = std::min(1.0, static_cast<double>(now - started_) / (glide * 1e6));
        const double eased = 1 - std::pow(1 - progress, 3);
        get_vadjustment()->set_value(from_ + (to_ - from_) * eased);
        if (progress < 1)
            return true;
        // Returning false removes the callback, so its id must be forgotten here, or `stopGliding`
        // would remove it again.
        tick_ = 0;
        return false;
    });
}

void MapScrollView::stopGliding() {
    if (tick_ != 0)
        remove_tick_callback(tick_);
    tick_ = 0;
}

void MapScrollView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // The order is the stacking: document, band, then bar.
    if (Gtk::Widget* viewport = get_child())
        snapshot_child(*viewport, snapshot);
    if (showsFade())
        drawFade(snapshot);
    if (Gtk::Scrollbar* bar = get_vscrollbar(); bar != nullptr && bar->get_visible())
        snapshot_child(*bar, snapshot);
}

void MapScrollView::drawFade(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const {
    const double band = InterfaceSize::shared().scale().scaled(fadeHeight);
    const float top = static_cast<float>(get_height() - band);
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, top, static_cast<float>(get_width()), static_cast<float>(band));
    const graphene_point_t start = GRAPHENE_POINT_INIT(0, top);
    const graphene_point_t end = GRAPHENE_POINT_INIT(0, static_cast<float>(get_height()));
    const Gdk::RGBA fill = Surfaces::colour(DisplaySettings::shared().palette().helpCardFill);
    // Same colour at zero alpha, so only the opacity changes along the band.
    GdkRGBA clear = *fill.gobj();
    clear.alpha = 0;
    const GskColorStop stops[] = {{0, clear}, {1, *fill.gobj()}};
    gtk_snapshot_append_linear_gradient(snapshot->gobj(), &area, &start, &end, stops, 2);
}

} // namespace lumvane
