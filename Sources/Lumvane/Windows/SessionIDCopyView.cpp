/*
 * Shows a short notice about a copied session ID, lets it stand for a while and takes it away
 * again. show fills in the words, starts a fade and arms one timer; the timer fades the notice out
 * and ends in goAway, which also runs at once when the window stops being active. Timers and fades
 * finish later than the call that began them, so each show and goAway raises gesture_, and a
 * callback carrying an older number does nothing. One fade runs at a time, driven by the frame
 * clock.
 */
#include "Lumvane/Windows/SessionIDCopyView.h"

#include <cmath>

#include <glibmm/main.h>
#include <gdkmm/frameclock.h>
#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

constexpr double cornerRadius = 10;
constexpr double shadowRadius = 7.5;
constexpr double shadowDrop = 4; // downward


// Two parabolas that meet at t = 0.5 with the value 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
double easeInOut(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }

} // namespace

SessionIDCopyView::SessionIDCopyView() {
    // Presses pass through the notice to whatever lies under it.
    set_can_target(false);
    words_.set_text(std::string(SessionIDCopy::words));
    words_.set_xalign(0);
    name_.set_ellipsize(Pango::EllipsizeMode::END);
    name_.set_xalign(0);
    name_.set_hexpand(true);
    idPrefix_.set_xalign(0);
    Surfaces::ink(words_, Surfaces::label(0));
    Surfaces::ink(name_, Surfaces::label(1));
    Surfaces::ink(idPrefix_, Surfaces::label(1));
    check_.setTint(Surfaces::label(1));
    check_.set_valign(Gtk::Align::CENTER);
    text_.set_valign(Gtk::Align::CENTER);
    text_.set_halign(Gtk::Align::START);
    line_.append(name_);
    line_.append(idPrefix_);
    text_.append(words_);
    text_.append(line_);
    outer_.append(check_);
    outer_.append(text_);
    add(outer_);
    DisplaySettings::shared().redraws(*this);
    InterfaceSize::shared().paint(*this, [](SessionIDCopyView& view) { view.scale(); });
    widest_ = scaled(widestAt100);
    // The window is looked up on realizing, when the view has a root, and let go on unrealizing,
    // because the handler holds a plain pointer to that window.
    signal_realize().connect([this] { watchWindow(); });
    signal_unrealize().connect([this] { windowActive_.disconnect(); });
    // Hidden and fully transparent is the resting state; show tests the visibility to choose its
    // fade.
    set_visible(false);
    set_opacity(0);
}

// The window handler and the tick callback hold a plain this, so both must end before the view
// does.
SessionIDCopyView::~SessionIDCopyView() {
    leaving_.disconnect();
    windowActive_.disconnect();
    stopFading();
}

// Read afresh at each use, so a change of the setting while the notice stands decides how it
// leaves. Without settings, animations count as on.
bool SessionIDCopyView::animationsOff() {
    const auto settings = Gtk::Settings::get_default();
    return settings && !settings->property_gtk_enable_animations().get_value();
}

void SessionIDCopyView::scale() {
    Surfaces::font(words_, scaled(13), Pango::Weight::SEMIBOLD);
    Surfaces::font(name_, scaled(11));
    Surfaces::font(idPrefix_, scaled(11), Pango::Weight::NORMAL, true);
    check_.show("checkmark.svg", scaled(11), scaled(11));
    line_.set_spacing(static_cast<int>(scaled(5)));
    text_.set_spacing(static_cast<int>(scaled(2)));
    outer_.set_spacing(static_cast<int>(scaled(9)));
    outer_.set_margin_start(static_cast<int>(scaled(12)));
    outer_.set_margin_end(static_cast<int>(scaled(12)));
    outer_.set_margin_top(static_cast<int>(scaled(10)));
    outer_.set_margin_bottom(static_cast<int>(scaled(10)));
    queue_resize();
}

void SessionIDCopyView::show(const SessionIDCopy& copy, double width) {
    copied_ = copy;
    name_.set_text(copy.name());
    idPrefix_.set_text("· " + copy.idPrefix);
    Surfaces::accessibleLabel(*this, copy.announcement());
    // A negative width counts as 0, and a wide pane does not stretch the notice past its scaled
    // limit. measure_vfunc applies the result.
    widest_ = std::min(std::max(width, 0.0), scaled(widestAt100));
    ++gesture_;
    // Must be read before set_visible(true), or a first showing would look like a repeated one.
    const bool wasHidden = !get_visible();
    set_visible(true);
    queue_resize();

    const unsigned showing = gesture_;
    const WeakWidget<SessionIDCopyView> weak(*this);
    // A hidden notice fades in from 0. One standing at full opacity dips to 0.7 and returns, so
    // that a repeated copy can be seen. One caught in a fade rises from its present opacity, and
    // starting that fade drops the old one with its follow-up, so a notice on its way out stays.
    if (animationsOff()) {
        stopFading();
        set_opacity(1);
    } else if (wasHidden) {
        set_opacity(0);
        fade(1, 0.12, nullptr);
    } else if (get_opacity() == 1) {
        fade(0.7, 0.06, [weak, showing] {
            if (auto* view = weak.get(); view != nullptr && view->gesture_ == showing)
                view->fade(1, 0.06, nullptr);
        });
    } else {
        fade(1, 0.12, nullptr);
    }

    // A repeated copy starts the stay again from the beginning instead of leaving at the first
    // one's time.
    leaving_.disconnect();
    const double seconds = animationsOff() ? stayWithoutMotion : stay;
    leaving_ = Glib::signal_timeout().connect(
        [weak, showing] {
            auto* view = weak.get();
            if (view == nullptr || view->gesture_ != showing)
                return false;
            if (animationsOff())
                view->goAway();
            else
                view->fade(0, 0.2, [weak, showing] {
                    if (auto* gone = weak.get(); gone != nullptr && gone->gesture_ == showing)
                        gone->goAway();
                });
            // False ends the timeout after one run.
            return false;
        },
        static_cast<unsigned>(std::lround(seconds * 1000)));
}

void SessionIDCopyView::goAway() {
    copied_.reset();
    // Makes callbacks still under way stale, so an old timer cannot take away a later notice.
    ++gesture_;
    leaving_.disconnect();
    stopFading();
    set_visible(false);
    set_opacity(0);
}

// Replaces a running fade and starts from the opacity reached, so there is no jump. seconds must
// be above zero, as the tick divides by it; then runs only if the fade reaches its end.
void SessionIDCopyView::fade(double to, double seconds, std::function<void()> then) {
    stopFading();
    fadeFrom_ = get_opacity();
    fadeTo_ = to;
    fadeSeconds_ = seconds;
    fadeStart_ = -1;
    fadeThen_ = std::move(then);
    fadeTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
        const gint64 now = clock->get_frame_time();
        // Time counts from the first frame drawn, not from the call, so a late frame skips
        // nothing. Frame times are in microseconds: 30000 into a fade of 0.12 s gives t = 0.25,
        // and from 0 to 1 an opacity of 0.125.
        if (fadeStart_ < 0)
            fadeStart_ = now;
        const double t = std::min(static_cast<double>(now - fadeStart_) / (fadeSeconds_ * 1e6), 1.0);
        set_opacity(fadeFrom_ + (fadeTo_ - fadeFrom_) * easeInOut(t));
        if (t < 1)
            return true;
        // Cleared before the follow-up runs, because that may start another fade: clearing it
        // afterwards would lose the new tick's id, and stopFading must not remove the tick that is
        // running now. The follow-up is moved out for the same reason, so a new fade can fill
        // fadeThen_ while the old function still runs.
        fadeTick_ = 0;
        if (auto then = std::move(fadeThen_)) {
            fadeThen_ = nullptr;
            then();
        }
        return false;
    });
}

// Leaves the opacity where it is and drops the follow-up without calling it.
void SessionIDCopyView::stopFading() {
    if (fadeTick_ != 0)
        remove_tick_callback(fadeTick_);
    fadeTick_ = 0;
    fadeThen_ = nullptr;
}

void SessionIDCopyView::watchWindow() {
    // Realized again in another window, the view must not keep listening to the first. A root that
    // is no Gtk::Window is not watched.
    windowActive_.disconnect();
    if (auto* window = dynamic_cast<Gtk::Window*>(get_root()))
        windowActive_ = window->property_is_active().signal_changed().connect([this, window] {
            if (!window->is_active())
                goAway();
        });
}

Gtk::SizeRequestMode SessionIDCopyView::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::HEIGHT_FOR_WIDTH;
}

void SessionIDCopyView::measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural,
                                      int& minimumBaseline, int& naturalBaseline) const {
    int ignored = 0;
    outer_.measure(orientation, forSize, minimum, natural, ignored, ignored);
    if (orientation == Gtk::Orientation::HORIZONTAL) {
        // Caps the natural width but never goes below the minimum, which GTK requires. With
        // widest_ at 240.7, a natural 300 becomes 240; if the minimum were 260, it would be 260.
        const int limit = static_cast<int>(std::floor(widest_));
        natural = std::max(std::min(natural, limit), minimum);
    }
    minimumBaseline = naturalBaseline = -1;
}

void SessionIDCopyView::layout(double width, double height) { place(outer_, {0, 0, width, height}); }

void SessionIDCopyView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto& palette = DisplaySettings::shared().palette();
    const Rect bounds{0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())};
    GskRoundedRect outline;
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(bounds.width), static_cast<float>(bounds.height));
    gsk_rounded_rect_init_from_rect(&outline, &area, static_cast<float>(cornerRadius));
    // Painted from back to front: the shadow around the outline, the fill, the hairline, then the
    // words and the check mark. The children come last, or the fill would cover them.
    gtk_snapshot_append_outset_shadow(snapshot->gobj(), &outline, Surfaces::colour(palette.helpCardShadow).gobj(), 0,
                                      static_cast<float>(shadowDrop), 0, static_cast<float>(shadowRadius));
    Surfaces::fill(snapshot, Surfaces::colour(palette.paletteFill), bounds, cornerRadius);
    Surfaces::hairline(snapshot, palette.copyStroke, *this, bounds, cornerRadius);
    snapshotChildren(snapshot);
}

} // namespace lumvane
