/*
 * Carries out what the state machine `float_` decides about the floating session list. Pointer,
 * focus, menu, activity and full-screen events are put to `float_`, and the Move it returns goes
 * through answer(), which runs the timers or slides the panel. The panel's place is `x_` alone:
 * travel() changes it frame by frame, and layOut() passes it on to the overlay, the window buttons
 * and the panes. The list's ground has one home at a time, the column or the panel, and
 * moveTheGround() takes it across. floats() has to be called first to supply the overlay and the
 * list.
 */
#include "Lumvane/Windows/SidebarFloatHost.h"

#include <algorithm>
#include <cmath>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/MenuHub.h"
#include "Lumvane/Sidebar/PillRail.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Windows/MainSplit.h"
#include "Lumvane/Windows/WindowBackdrop.h"

namespace lumvane {

namespace {

using Owner = SidebarFloat::Owner;
using Move = SidebarFloat::Move;

unsigned milliseconds(double seconds) { return static_cast<unsigned>(std::lround(seconds * 1000)); }

bool motionIsReduced() {
    const auto settings = Gtk::Settings::get_default();
    return settings && !settings->property_gtk_enable_animations().get_value();
}

// Whether the left button is down now, read from the pointer itself.
bool theLeftButtonIsDown(Gtk::Window& window) {
    GtkNative* native = GTK_NATIVE(window.gobj());
    GdkSurface* surface = gtk_native_get_surface(native);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window.gobj())));
    GdkDevice* pointer = seat == nullptr ? nullptr : gdk_seat_get_pointer(seat);
    // A window with no surface yet, or a seat without a pointer, counts as the button being up.
    if (surface == nullptr || pointer == nullptr)
        return false;
    double x = 0, y = 0;
    GdkModifierType mask{};
    gdk_surface_get_device_position(surface, pointer, &x, &y, &mask);
    return (mask & GDK_BUTTON1_MASK) != 0;
}

} // namespace

SidebarFloatHost::SidebarFloatHost(MainSplit& split) : split_(split) {
    // Lines inside keep their pill clear of the panel's rounded trailing edge.
    view_.add_css_class(floatingListClass);
    view_.clip().onLayout = [this](double width, double height) {
        // The ground is placed here only while it has been lifted into the panel; in the column
        // its place is not this view's to decide.
        if (list_ != nullptr && list_->ground().get_parent() == &view_.clip())
            ManualLayout::place(list_->ground(), {0, 0, width, height});
    };
}

SidebarFloatHost::~SidebarFloatHost() {
    // The callbacks below hold a bare `this`, and some sit on objects shared with others, such as
    // the menu hub and the window, so each is taken off by hand.
    stopTheClocks();
    fullScreenSettling_.disconnect();
    quieting_.disconnect();
    for (auto& connection : watching_)
        connection.disconnect();
    if (tick_ != 0)
        view_.remove_tick_callback(tick_);
    if (Gtk::Window* shown = window(); shown != nullptr && events_)
        shown->remove_controller(events_);
}

WindowOverlay* SidebarFloatHost::overlay() const { return overlay_.get(); }

double SidebarFloatHost::width(std::optional<double> room, double kept) {
    if (!room)
        return narrowest;
    // The column's width is kept if it fits between the margins, but `narrowest` wins over both.
    // With an inset of 8, a room of 300 and a kept width of 320, the result is 284, or `narrowest`
    // if that is larger.
    return std::max(std::min(*room - 2 * inset, kept), narrowest);
}

double SidebarFloatHost::width() const {
    return width(overlay() == nullptr ? std::nullopt : std::optional<double>(overlay()->get_width()), split_.width().current());
}

Rect SidebarFloatHost::frame() const {
    const double height = overlay() == nullptr ? 0 : overlay()->get_height();
    // `x_` moves while the panel travels, so this is where it is now and not where it will rest. A
    // window lower than the two margins gives a height of 0.
    return {x_, inset, width(), std::max(height - 2 * inset, 0.0)};
}

// True from the first frame of an arrival until a departure has landed, so also while the panel is
// partly out.
bool SidebarFloatHost::isIn() const { return overlay() != nullptr && overlay()->holds(view_); }

Gtk::Window* SidebarFloatHost::window() const {
    return overlay() == nullptr ? nullptr : dynamic_cast<Gtk::Window*>(overlay()->get_root());
}

void SidebarFloatHost::floats(WindowOverlay& overlay, SessionSidebar* list) {
    overlay_ = WeakWidget<WindowOverlay>(overlay);
    list_ = list;
    overlay.pointerLeft = [this] { answer(float_.pointerLeftTheWindow()); };
    // A layout hook already on the overlay is kept and runs first; replacing it would lose
    // whatever its owner places there.
    auto placed = std::move(overlay.onLayout);
    overlay.onLayout = [this, placed = std::move(placed)](double width, double height) {
        if (placed)
            placed(width, height);
        placeInTheOverlay();
        windowSizeIs({width, height});
    };
    // Brings `float_` and the window buttons into line with the split as it stands, before the
    // first event arrives.
    columnIs(split_.isCollapsed());
    columnShows(!split_.isCollapsed());
    if (list_ != nullptr)
        list_->onKeyboardFocus = [this](bool gained) { keyboardFocusChanged(gained); };
    watching_.push_back(MenuHub::shared().tracking().connect([this](bool began) {
        if (began)
            answer(float_.nativeInteractionBegan(Owner::menu));
        else
            theNativeInteractionEnded(Owner::menu);
    }));
    Gtk::Window* shown = window();
    if (shown == nullptr)
        return;
    // Every press, release and move of the window is seen here first and passed on unchanged.
    events_ = Gtk::EventControllerLegacy::create();
    events_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    events_->signal_event().connect([this](const Glib::RefPtr<const Gdk::Event>& event) { return sawAnEvent(event); },
                                    false);
    shown->add_controller(events_);
    watching_.push_back(shown->property_is_active().signal_changed().connect([this] { theWindowsActivityChanged(); }));
    // GTK says only that full screen changed, not when it begins and ends: the list holds still
    // from the change until the window's size is quiet again.
    watching_.push_back(shown->property_fullscreened().signal_changed().connect([this] { fullScreenChanged(); }));
}

// The events.

bool SidebarFloatHost::sawAnEvent(const Glib::RefPtr<const Gdk::Event>& event) {
    GdkEvent* raw = const_cast<GdkEvent*>(event->gobj());
    const GdkEventType type = gdk_event_get_event_type(raw);
    const bool left = (type == GDK_BUTTON_PRESS || type == GDK_BUTTON_RELEASE) &&
                      gdk_button_event_get_button(raw) == GDK_BUTTON_PRIMARY;
    // Handled before the surface is checked, so that a release over another surface, such as a
    // popover, still ends the hold its press began.
    if (type == GDK_BUTTON_RELEASE) {
        if (left)
            theNativeInteractionEnded(Owner::hand);
        return false;
    }
    Gtk::Window* shown = window();
    // Popovers have surfaces and coordinates of their own, so only moves and left presses on the
    // window's own surface go further.
    if ((type != GDK_MOTION_NOTIFY && !left) || shown == nullptr ||
        gdk_event_get_surface(raw) != gtk_native_get_surface(GTK_NATIVE(shown->gobj())))
        return false;
    double x = 0, y = 0, shiftX = 0, shiftY = 0;
    gdk_event_get_position(raw, &x, &y);
    gtk_native_get_surface_transform(GTK_NATIVE(shown->gobj()), &shiftX, &shiftY);
    // Events count from the surface's corner, which may lie outside the window's content because
    // of its shadow: at x 130 with a shift of 20, the point is at 110 in the window.
    const Point at{x - shiftX, y - shiftY};
    if (left) {
        pressed(at);
    } else {
        const bool leftIsDown = (gdk_event_get_modifier_state(raw) & GDK_BUTTON1_MASK) != 0;
        answer(float_.pointerMoved(at.x, rightEdge(), inTheWindow(at), leftIsDown));
    }
    return false;
}

// A press on the floating list, or in the band over it, holds it until the button comes up; one
// anywhere else sends it away for good.
void SidebarFloatHost::pressed(Point at) {
    if (!float_.isShowing())
        return;
    if (isInTheHeaderBand(at) || (isIn() && frame().contains(at)))
        answer(float_.nativeInteractionBegan(Owner::hand));
    else
        answer(float_.pressedTheContent());
}

// Once a hold ends the pointer is judged again where it is now.
void SidebarFloatHost::theNativeInteractionEnded(Owner owner) {
    float_.nativeInteractionEnded(owner);
    Gtk::Window* shown = window();
    if (shown == nullptr)
        return;
    // The release may have gone to a menu or the window manager and not been seen here. With the
    // button up, the hand's hold is ended too, or the list could stay held.
    if (!theLeftButtonIsDown(*shown))
        float_.nativeInteractionEnded(Owner::hand);
    const auto at = pointerInWindow(*shown);
    // The 0 stands in when the pointer's place is unknown; the last argument is then false, so it
    // is not taken for a point at the window's edge.
    answer(float_.pointerIsAt(at ? at->x : 0, rightEdge(), at && inTheWindow(*at)));
}

void SidebarFloatHost::fullScreenChanged() {
    // This hold is ended by the timer that holdUntilTheSizeIsQuiet() starts, so the two calls
    // belong together.
    answer(float_.nativeInteractionBegan(Owner::fullScreen));
    theControlsFollowTheList();
    holdUntilTheSizeIsQuiet();
}

// The window manager gives the window its new size in its own time, maybe in steps: each new size
// while the change holds the list starts the quiet again.
void SidebarFloatHost::windowSizeIs(Size size) {
    // Layouts also come from layOut() on each frame of a travel. Only a real change of size may
    // restart the wait, or the sliding panel would keep putting off its end.
    const bool moved = size != laidOutAt_;
    laidOutAt_ = size;
    if (moved && fullScreenSettling_.connected())
        holdUntilTheSizeIsQuiet();
}

void SidebarFloatHost::holdUntilTheSizeIsQuiet() {
    // Restarting replaces the running timer, so the hold ends once, a full wait after the last
    // change.
    fullScreenSettling_.disconnect();
    fullScreenSettling_ = Glib::signal_timeout().connect(
        [this] {
            theControlsFollowTheList();
            theNativeInteractionEnded(Owner::fullScreen);
            return false;
        },
        fullScreenSettleMilliseconds);
}

// A menu of the window's own takes the keyboard from it for a moment as it opens and closes, so a
// loss counts only once the window is still inactive when the events of the moment are through.
void SidebarFloatHost::theWindowsActivityChanged() {
    Gtk::Window* shown = window();
    if (shown == nullptr)
        return;
    // If the window becomes active again before the idle callback runs, the pending loss is
    // forgotten.
    quieting_.disconnect();
    if (shown->is_active()) {
        if (split_.isCollapsed())
            float_.cameBack();
        else
            float_.pinned();
        return;
    }
    quieting_ = Glib::signal_idle().connect([this] {
        if (const Gtk::Window* still = window(); still != nullptr && !still->is_active() && !MenuHub::shared().isTracking())
            answer(float_.wentQuiet());
        return false;
    });
}

void SidebarFloatHost::keyboardFocusChanged(bool gained) {
    // Moving the ground between parents makes it lose and regain the keyboard. Taken at face
    // value, that would release or reveal the list in the middle of the move.
    if (movingTheGround_)
        return;
    if (!gained)
        releaseKeyboard();
    else if (split_.isCollapsed())
        answer(float_.revealForKeyboard());
}

bool SidebarFloatHost::inTheWindow(Point at) const {
    const Gtk::Window* shown = window();
    return shown != nullptr && Rect(0, 0, shown->get_width(), shown->get_height()).contains(at);
}

bool SidebarFloatHost::isInTheHeaderBand(Point at) const {
    // Everything left of the panel's trailing edge counts, the margin beside the panel included.
    // `x_` is the present place, so the band grows and shrinks with the travel.
    return float_.isShowing() && at.y >= 0 && at.y < view_.topInset && at.x < x_ + width();
}

void SidebarFloatHost::answer(Move move) {
    // Makes a timer that fires once, asks `float_` the given question and feeds the reply back
    // into answer().
    const auto oneShot = [this](double seconds, Move (SidebarFloat::*fired)()) {
        return Glib::signal_timeout().connect(
            [this, fired] {
                answer((float_.*fired)());
                return false;
            },
            milliseconds(seconds));
    };
    switch (move) {
    case Move::nothing: break;
    case Move::startDwelling:
        // Any timer still running is dropped first, so at most one dwell is pending; `leaving_` is
        // treated alike below.
        dwelling_.disconnect();
        dwelling_ = oneShot(SidebarFloat::dwell, &SidebarFloat::dwellEnded);
        break;
    case Move::stopDwelling: dwelling_.disconnect(); break;
    case Move::arrive:
        dwelling_.disconnect();
        bringTheLayerIn();
        break;
    case Move::startLeaving:
        leaving_.disconnect();
        leaving_ = oneShot(SidebarFloat::grace, &SidebarFloat::graceEnded);
        break;
    case Move::stopLeaving: leaving_.disconnect(); break;
    case Move::leave:
        leaving_.disconnect();
        takeTheLayerAway();
        break;
    }
}

// From the split.

void SidebarFloatHost::columnIs(bool collapsed) {
    // Done whichever way the column goes: the panel and its timers belong to the state being left,
    // and the ground must be back in the column before it is shown there.
    stopTheClocks();
    dropTheLayer();
    if (!collapsed) {
        float_.pinned();
        return;
    }
    const Gtk::Window* shown = window();
    const auto at = shown == nullptr ? std::nullopt : pointerInWindow(*shown);
    // Tells `float_` whether the pointer already stands in the strip at the left edge as the
    // column hides; an unknown place counts as outside it.
    float_.hidden(at && at->x >= 0 && at->x <= SidebarFloat::strip);
}

void SidebarFloatHost::columnShows(bool onScreen) {
    columnIsOnScreen_ = onScreen;
    theControlsFollowTheList();
}

void SidebarFloatHost::pinIntoTheColumn() { dropTheLayer(); }

bool SidebarFloatHost::revealForKeyboard() {
    float_.cameBack();
    answer(float_.revealForKeyboard());
    // True once the panel is in the overlay, even if still sliding; false if there was no overlay
    // or backdrop to bring it into.
    return isIn();
}

void SidebarFloatHost::releaseKeyboard() { answer(float_.releaseKeyboard()); }

bool SidebarFloatHost::focusTheList() { return list_ != nullptr && list_->focusList(); }

// Moving the panel.

void SidebarFloatHost::bringTheLayerIn() {
    WindowBackdrop* backdrop = WindowBackdrop::of(window());
    if (overlay() == nullptr || backdrop == nullptr) {
        // `float_` has already decided on an arrival, so it must hear that none took place.
        float_.couldNotArrive();
        return;
    }
    // A panel called back while leaving is still in: it keeps its `x_` and turns round there, and
    // the new travel drops the landing that would have removed it.
    if (!isIn()) {
        x_ = -width();
        // Over the band and the panes, under the window buttons riding on it.
        overlay()->addBelow(view_, backdrop->buttons());
        // Comes after the view is in the overlay, because a widget can take the keyboard only
        // inside a window.
        moveTheGround(true);
        if (split_.ageUpdates)
            split_.ageUpdates(true);
    }
    theControlsFollowTheList();
    travel(inset, SidebarFloat::arriving, {});
}

void SidebarFloatHost::takeTheLayerAway() {
    // The keyboard goes back to the terminal before the slide begins, so that keys are not typed
    // into a list on its way out.
    if (const Gtk::Window* shown = window(); list_ != nullptr && shown != nullptr && shown->get_focus() == &list_->ground())
        split_.focusTheTerminal();
    if (!isIn()) {
        float_.leftCompletely();
        return;
    }
    // The clean-up waits for the landing, since the list has to stay visible while it slides. If
    // the travel is cut short, none of this runs.
    travel(-frame().width, SidebarFloat::leaving, [this] {
        overlay()->remove(view_);
        moveTheGround(false);
        theControlsFollowTheList();
        // Asked at the landing, because the column may have opened during the slide and the list
        // is then on screen there.
        if (split_.isCollapsed() && split_.ageUpdates)
            split_.ageUpdates(false);
        float_.leftCompletely();
    });
}

void SidebarFloatHost::dropTheLayer() {
    // Leaves at once, without a slide or the landing of a travel under way. `float_` is not told
    // here; columnIs() does that afterwards.
    stopTravelling();
    WindowControls::carry(0, window());
    if (!isIn())
        return;
    overlay()->remove(view_);
    moveTheGround(false);
    split_.pane().setCoveredByTheList({});
}

// A whole traverse of the panel's width takes `seconds`; a shorter one takes its share.
void SidebarFloatHost::travel(double target, double seconds, std::function<void()> landing) {
    stopTravelling();
    const double time = SidebarFloat::travel(seconds, motionIsReduced());
    const double span = width() + inset;
    // With a width of 280 and an inset of 8 the span is 288; a panel with 144 left to go takes
    // half the time.
    const double distance = std::abs(target - x_);
    // With no time to take or half a pixel or less to go, the panel lands at once, and `landing`
    // has run by the time this returns.
    if (span <= 0 || time <= 0 || distance <= 0.5) {
        x_ = target;
        layOut();
        if (landing)
            landing();
        return;
    }
    travel_ = Travel{x_, target, time * distance / span, std::nullopt, std::move(landing)};
    tick_ = view_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
        return travelled(clock->get_frame_time());
    });
}

bool SidebarFloatHost::travelled(std::int64_t now) {
    if (!travel_)
        return false;
    // The clock starts at the first frame, so a delay before it does not make the panel jump.
    // Frame times are microseconds, turned into seconds below.
    if (!travel_->startedAt)
        travel_->startedAt = now;
    const double elapsed = static_cast<double>(now - *travel_->startedAt) / 1e6;
    x_ = MainSplit::walked(travel_->from, travel_->to, travel_->seconds, elapsed);
    layOut();
    if (elapsed < travel_->seconds)
        return true;
    // Taken out, and the travel and tick cleared, before it is called: a landing that starts or
    // stops a travel then finds none running and does not remove this callback a second time.
    auto landing = std::move(travel_->landing);
    travel_.reset();
    tick_ = 0;
    if (landing)
        landing();
    return false;
}

// `x_` stays where it was, and the landing is thrown away without being called.
void SidebarFloatHost::stopTravelling() {
    if (tick_ != 0)
        view_.remove_tick_callback(tick_);
    tick_ = 0;
    travel_.reset();
}

// The window buttons ride on the panel while it is partly out; the panes know what it covers.
void SidebarFloatHost::layOut() {
    if (overlay() == nullptr)
        return;
    // At rest `x_` equals the inset and the shift is 0; with an inset of 8 and the panel at -280,
    // the buttons are carried 288 to the left.
    WindowControls::carry(std::min(x_ - inset, 0.0), window());
    split_.pane().setCoveredByTheList(isIn() ? frame() : Rect());
    // The view itself moves only in the overlay's next layout, whose hook calls
    // placeInTheOverlay().
    overlay()->queue_allocate();
}

void SidebarFloatHost::placeInTheOverlay() {
    if (isIn())
        ManualLayout::place(view_, frame());
}

// Stops only the timers that `float_` asked for; the full-screen wait and the check for a lost
// window run on.
void SidebarFloatHost::stopTheClocks() {
    dwelling_.disconnect();
    leaving_.disconnect();
}

// With the column collapsed and no floating list the window shows no buttons. In full screen the
// title bar is set aside, so the list's header no longer makes room for them.
void SidebarFloatHost::theControlsFollowTheList() {
    Gtk::Window* shown = window();
    WindowControls::show(isIn() || columnIsOnScreen_, shown);
    if (list_ != nullptr)
        list_->theHeaderFollowsTheLights(shown == nullptr || !shown->is_fullscreen());
    if (isIn())
        layOut();
    else
        split_.pane().setCoveredByTheList({});
}

void SidebarFloatHost::moveTheGround(bool intoThePanel) {
    if (list_ == nullptr)
        return;
    const Gtk::Window* shown = window();
    // Read before the move, as GTK takes the focus from a widget when it leaves its parent.
    const bool hadTheKeyboard = shown != nullptr && shown->get_focus() == &list_->ground();
    movingTheGround_ = true;
    if (intoThePanel)
        list_->lift(view_.clip());
    else
        list_->lower();
    list_->ground().passesAbove = intoThePanel ? view_.topInset : 0;
    if (hadTheKeyboard)
        list_->ground().grab_focus();
    // Cleared only after grab_focus(), so that regaining the keyboard is ignored just as losing it
    // was.
    movingTheGround_ = false;
}

} // namespace lumvane
