/*
 * Keeps the drawn rows current from three timers. Showing the list starts the ages, and a window
 * that can be seen starts the state beat. Each refresh of the states then has travel() decide
 * whether the ring timer runs, which advances one motion phase shared by the rows. States and
 * phases reach the rows through eachRow(), which pairs drawn views with shown lines. Window
 * signals lead back to theWindowsVisibilityMoved(), which starts the state beat or stops it
 * together with the rings.
 */
#include "Lumvane/Sidebar/SidebarRefresh.h"

#include <algorithm>
#include <optional>

#include <gdkmm/toplevel.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/settings.h>

#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Sidebar/SessionStateMark.h"
#include "Lumvane/Sidebar/SidebarTicker.h"
#include "LumvaneCore/SessionList/SessionMotion.h"

namespace lumvane {

namespace {

std::vector<Uuid> sessionsOf(const SessionList::Line& line) {
    std::vector<Uuid> ids;
    ids.reserve(line.rows.size());
    for (const auto& row : line.rows)
        ids.push_back(row.id);
    return ids;
}

// Empty when GTK can't compute the bounds, as for widgets without a common ancestor; both callers
// take that as not visible.
std::optional<graphene_rect_t> boundsIn(const Gtk::Widget& widget, const Gtk::Widget& ancestor) {
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(const_cast<GtkWidget*>(widget.gobj()), const_cast<GtkWidget*>(ancestor.gobj()),
                                   &bounds))
        return std::nullopt;
    return bounds;
}

// The comparison is strict, so spans that merely touch don't meet: a row at 100, 26 high, misses a
// range ending at 100. A span of no height meets nothing.
bool meets(double top, double height, double from, double to) {
    return std::min(top + height, to) > std::max(top, from);
}

// Whether some of a widget lies inside an ancestor's own allocation.
bool showsWithin(const Gtk::Widget& widget, const Gtk::Widget& ancestor) {
    const auto bounds = boundsIn(widget, ancestor);
    return bounds && meets(bounds->origin.x, bounds->size.width, 0, ancestor.get_width()) &&
           meets(bounds->origin.y, bounds->size.height, 0, ancestor.get_height());
}

// A repeating timer; it runs until its connection is dropped.
sigc::connection every(unsigned milliseconds, std::function<void()> tick) {
    return Glib::signal_timeout().connect(
        [tick = std::move(tick)] {
            tick();
            return true;
        },
        milliseconds);
}

} // namespace

SidebarRefresh::SidebarRefresh(SessionSidebar& list) : list_(list) {}

// The callbacks capture this, so timers and window signals must be cut here; a watched window can
// outlive this object.
SidebarRefresh::~SidebarRefresh() {
    for (auto* timer : {&ageTimer_, &stateTimer_, &motionTimer_})
        timer->disconnect();
    for (auto& connection : watches_)
        connection.disconnect();
}

// Refreshes once before arming the timer, so the ages are right at once and not a second later. A
// timer already running is left alone.
void SidebarRefresh::startAgeUpdates() {
    agesAreVisible_ = true;
    refreshAges();
    travel();
    if (!ageTimer_.connected())
        ageTimer_ = every(ageMilliseconds, [this] { refreshAges(); });
}

void SidebarRefresh::stopAgeUpdates() {
    agesAreVisible_ = false;
    ageTimer_.disconnect();
    travel();
}

// Goes only as far as the shorter side, in groups and in lines, so views and shown lines that
// differ in number can't be read past their end.
void SidebarRefresh::eachRow(const std::function<void(SidebarRowView&, std::size_t, std::size_t)>& visit) const {
    const auto& drawn = list_.drawn();
    const auto& groups = list_.shown().groups;
    for (std::size_t g = 0; g < std::min(drawn.size(), groups.size()); ++g)
        for (std::size_t l = 0; l < std::min(drawn[g].rows.size(), groups[g].lines.size()); ++l)
            visit(*drawn[g].rows[l], g, l);
}

void SidebarRefresh::refreshAges() {
    if (!agesAreVisible_ || !list_.isLoaded())
        return;
    // The clock is read once per pass, so the rows' ages are measured against the same moment.
    const auto now = list_.inputs().now();
    const auto& lastByteAt = list_.inputs().lastByteAt;
    for (const auto& drawn : list_.drawn())
        for (SidebarRowView* row : drawn.rows)
            row->setAge(LineReading::age(sessionsOf(row->line()), now, lastByteAt));
}

Gtk::Window* SidebarRefresh::window() const {
    if (!list_.isLoaded())
        return list_.home();
    if (auto* own = dynamic_cast<Gtk::Window*>(list_.widget().get_root()))
        return own;
    return list_.home();
}

bool SidebarRefresh::canBeSeen(const Gtk::Window& window) {
    if (!window.get_mapped())
        return false;
    const auto top = std::dynamic_pointer_cast<const Gdk::Toplevel>(window.get_surface());
    // A window without a toplevel surface has no minimised state to read, so being mapped is
    // enough.
    return !top || (top->get_state() & Gdk::Toplevel::State::MINIMIZED) != Gdk::Toplevel::State::MINIMIZED;
}

// Connects to a window once, however often its visibility is checked. The destroy handler removes
// the pointer, so a later window at the same address is watched anew.
void SidebarRefresh::watch(Gtk::Window& window) {
    if (std::find(watched_.begin(), watched_.end(), &window) != watched_.end())
        return;
    watched_.push_back(&window);
    const auto moved = [this] { theWindowsVisibilityMoved(); };
    // Connected after the default handlers, so get_mapped() already gives the new answer when the
    // callback asks.
    watches_.push_back(window.signal_map().connect(moved, true));
    watches_.push_back(window.signal_unmap().connect(moved, true));
    watches_.push_back(window.signal_realize().connect([this, &window] { watchTheSurface(window); }, true));
    watches_.push_back(window.signal_destroy().connect([this, &window] { std::erase(watched_, &window); }));
    watchTheSurface(window);
}

// A window's surface is made at its realizing; minimising shows only in its state.
void SidebarRefresh::watchTheSurface(Gtk::Window& window) {
    if (const auto top = std::dynamic_pointer_cast<Gdk::Toplevel>(window.get_surface()))
        watches_.push_back(top->property_state().signal_changed().connect([this] { theWindowsVisibilityMoved(); }));
}

// Finds the window anew each time and watches it before judging it, so one that can't be seen yet
// still reports when it can. The ages aren't touched here.
void SidebarRefresh::theWindowsVisibilityMoved() {
    Gtk::Window* seen = window();
    if (seen != nullptr)
        watch(*seen);
    if (seen != nullptr && canBeSeen(*seen)) {
        startStateUpdates();
        return;
    }
    stateTimer_.disconnect();
    stopTravelling();
}

void SidebarRefresh::beat() {
    list_.inputs().readTitles();
    refreshStates(true);
}

void SidebarRefresh::startStateUpdates() {
    // Repeated visibility signals cause no extra beat while the timer runs; a stopped one beats at
    // once and then waits for its interval.
    if (stateTimer_.connected())
        return;
    beat();
    stateTimer_ = every(stateMilliseconds, [this] { beat(); });
}

void SidebarRefresh::refreshStates(bool beat) {
    if (!list_.isLoaded())
        return;
    // Kept as a member because visibleMarks() reads the states between beats too, as when
    // startAgeUpdates() calls travel().
    states_ = list_.inputs().statesOfSessions(beat);
    const auto& groups = list_.shown().groups;
    const auto& edgeOf = list_.inputs().edgeOf;
    eachRow([&](SidebarRowView& row, std::size_t g, std::size_t l) {
        row.state(LineReading(groups[g].lines[l], states_, edgeOf), motionPhase_);
    });
    travel();
}

// The scroll's range is read from its adjustment, which a scroll moves at once; the column's
// children are placed again only at the next frame.
bool SidebarRefresh::canBeSeen(const SidebarRowView& row) const {
    if (!row.get_mapped())
        return false;
    auto& list = const_cast<SessionSidebar&>(list_);
    const auto inColumn = boundsIn(row, list.column());
    if (!inColumn)
        return false;
    const auto range = list.scroll().get_vadjustment();
    if (!meets(inColumn->origin.y, inColumn->size.height, range->get_value(), range->get_value() + range->get_page_size()))
        return false;
    // Lines slid out of a shutting group are still mapped and may lie in the scrolled range. In a
    // sheet of 78 standing at -39, the first row spans -39 to -13 of the body and so doesn't show.
    const Gtk::Widget* sheet = row.get_parent();
    const Gtk::Widget* body = sheet != nullptr ? sheet->get_parent() : nullptr;
    return body == nullptr || showsWithin(row, *body);
}

std::vector<LineMark> SidebarRefresh::visibleMarks() const {
    std::vector<LineMark> marks;
    const auto& groups = list_.shown().groups;
    const auto& edgeOf = list_.inputs().edgeOf;
    eachRow([&](SidebarRowView& row, std::size_t g, std::size_t l) {
        if (canBeSeen(row))
            marks.push_back(LineReading(groups[g].lines[l], states_, edgeOf).mark);
    });
    return marks;
}

// Asks about the marks alone: the fixed arguments take the place of the window's visibility and
// the animation setting, which travel() passes.
bool SidebarRefresh::aVisibleMarkIsRunning() const {
    return SessionMotion::runs(visibleMarks(), true, false);
}

void SidebarRefresh::travel() {
    if (!list_.isLoaded()) {
        stopTravelling();
        return;
    }
    const Gtk::Window* own = dynamic_cast<const Gtk::Window*>(list_.widget().get_root());
    if (!SessionMotion::runs(visibleMarks(), own != nullptr && canBeSeen(*own), SidebarTicker::animationsAreOff())) {
        stopTravelling();
        return;
    }
    // Called on each state beat, so a running timer is left alone; restarting it would cut a
    // step's interval short.
    if (!motionTimer_.connected())
        motionTimer_ = every(SessionStateMark::beatMilliseconds, [this] { step(); });
}

void SidebarRefresh::step() {
    motionPhase_ = SessionMotion::step(motionPhase_);
    eachRow([this](SidebarRowView& row, std::size_t, std::size_t) { row.step(motionPhase_); });
}

// Puts the rows back to phase 0, but walks them only if the phase had moved, since travel() comes
// here on each beat without a running mark.
void SidebarRefresh::stopTravelling() {
    motionTimer_.disconnect();
    if (motionPhase_ == 0)
        return;
    motionPhase_ = 0;
    eachRow([](SidebarRowView& row, std::size_t, std::size_t) { row.step(0); });
}

} // namespace lumvane
