/*
 * Shows one line of the session list and turns presses on it into choosing, detaching or carrying.
 * The owner feeds it through show, state and the setters, which keep the last values and pass them
 * to the child widgets. Changes that are spoken end in speak, which rebuilds the accessible label
 * from those values. Pointer events run through gesture_, which decides between a click and a
 * drag, and carryEnded closes a drag. Layout works from the trailing edge inward and gives the
 * titles what is left.
 */
#include "Lumvane/Sidebar/SidebarRowView.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/SessionList/NameRoom.h"

namespace lumvane {

namespace {

// Pressed this far, in points at any size, a line is carried instead of chosen.
constexpr double carryThreshold = 3.0;

// The separator goes in only once the text holds something, so "a", "b" with ", " gives "a, b",
// and an empty first part leaves no leading separator.
std::string joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : between) + part;
    return text;
}

} // namespace

SidebarRowView::SidebarRowView(const SessionList::Line& line)
    : Glib::ObjectBase("LumvaneSidebarRowView"), AccessibleRole(GTK_ACCESSIBLE_ROLE_ROW), lineID(line.id()) {
    age_.setText(std::string(LineReading::unknownAge));
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&titles_, &mark_, &age_, &chord_, &windowGlyph_})
        add(*part);
    chord_.set_visible(false);
    windowGlyph_.set_visible(false);
    chord_.set_xalign(1);
    DisplaySettings::shared().paint(*this, [](SidebarRowView& row) {
        const auto& palette = DisplaySettings::shared().palette();
        row.age_.setInk(Surfaces::ink(palette.age));
        Surfaces::ink(row.chord_, Surfaces::ink(palette.chord));
        row.windowGlyph_.setTint(Surfaces::ink(palette.chord));
    });
    InterfaceSize::shared().paint(*this, [](SidebarRowView& row) { row.restyle(); });

    onButtonDown = [this](Point point, Gdk::ModifierType modifiers) { buttonDown(point, modifiers); };
    onButtonMoved = [this](Point point) {
        // The carried item is the focused session of the line as last shown, read when the
        // threshold is passed and not at the press.
        if (gesture_.move(point, carryThreshold))
            carry(SidebarDragging::item(SidebarDragging::Carried::session(line_.focus())), *this, pill());
    };
    onButtonUp = [this](Point) {
        if (gesture_.releaseClick() && onPress)
            onPress();
    };
    show(line);
}

void SidebarRowView::restyle() {
    const InterfaceScale at = scaleNow();
    age_.setFont(Surfaces::systemFont(at.scaled(11)));
    Surfaces::font(chord_, at.scaled(11));
    Surfaces::tabularDigits(chord_);
    // The width follows the height at 16 to 14: a scaled height of 14 gives a width of 16.
    windowGlyph_.show("window.svg", at.scaled(11) * 16 / 14, at.scaled(11));
    queue_allocate();
}

void SidebarRowView::show(const SessionList::Line& line) {
    // A line that only moved to another position shows the same.
    const auto shownAlike = [](const SessionList::Row& a, const SessionList::Row& b) {
        return a.id == b.id && a.title == b.title && a.directory == b.directory && a.isWaiting == b.isWaiting;
    };
    // The four-iterator form of equal also compares the row counts, so a line that gained or lost
    // a row is never taken for the same.
    const bool same = line.tree == line_.tree &&
                      std::equal(line.rows.begin(), line.rows.end(), line_.rows.begin(), line_.rows.end(), shownAlike);
    // Stored even when nothing visible differs, because line() and the drag read line_ and must
    // not see the old one.
    line_ = line;
    if (same)
        return;
    titles_.show(line.rows);
    titles_.setFocused(line.focus());
    // Only a joined row gets a tooltip, one title to a line; it has to be switched off again when
    // the view is refilled with a single session.
    if (line.rows.size() >= 2) {
        std::vector<std::string> titles;
        for (const auto& row : line.rows)
            titles.push_back(row.title);
        set_tooltip_text(joined(titles, "\n"));
    } else {
        set_has_tooltip(false);
    }
    speak();
}

void SidebarRowView::state(const LineReading& reading, int phase) {
    mark_.setState(reading.state);
    mark_.setPhase(phase);
    // The whole reading is kept for joined rows, and its word alone for single ones;
    // accessibleLabel picks between them.
    reading_ = reading;
    said_ = reading.word;
    speak();
}

void SidebarRowView::step(int phase) { mark_.setPhase(phase); }

std::vector<Uuid> SidebarRowView::panes() const {
    std::vector<Uuid> ids;
    for (const auto& row : line_.rows)
        ids.push_back(row.id);
    return ids;
}

void SidebarRowView::setAge(const std::string& age) {
    if (age_.text() == age)
        return;
    age_.setText(age);
    speak();
}

void SidebarRowView::setChord(const std::string& text, const std::optional<std::string>& action) {
    if (chord_.get_text().raw() != text)
        chord_.set_text(text);
    chord_.set_visible(!text.empty());
    // An empty text drops the action too, so a chord that is not shown is not spoken either.
    chordAction_ = text.empty() ? std::nullopt : action;
    speak();
}

void SidebarRowView::setDetached(bool detached) {
    if (detached == detached_)
        return;
    detached_ = detached;
    windowGlyph_.set_visible(detached);
    // The glyph takes room from the age and the titles, so their places must be worked out again.
    queue_allocate();
    speak();
}

void SidebarRowView::setCurrent(bool current) {
    if (current == current_)
        return;
    current_ = current;
    titles_.setSelected(current);
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_SELECTED, current, -1);
    // The selection is painted in snapshot_vfunc, so a redraw is enough and no layout is needed.
    queue_draw();
}

// A joined row is worded by its reading once it has one. Otherwise the parts are joined here: a
// detached idle session titled "Build" with an unknown age and no chord reads "Idle in its own
// window, Build". The line must have at least one row, since the first is read unchecked.
std::string SidebarRowView::accessibleLabel() const {
    const std::string& age = age_.text();
    if (line_.rows.size() >= 2 && reading_)
        return reading_->spoken(detached_, age, chordAction_);
    std::vector<std::string> parts{said_ + (detached_ ? " in its own window" : "")};
    parts.push_back(line_.rows.front().title);
    if (age != LineReading::unknownAge)
        parts.push_back(age);
    if (chordAction_)
        parts.push_back(*chordAction_);
    return joined(parts, ", ");
}

// GTK 4.8 has no announcements: what changed is read from the label.
void SidebarRowView::speak() {
    std::string label = accessibleLabel();
    // Setters call this freely; only a label that differs from the last one reaches the assistive
    // technologies.
    if (label == spoken_)
        return;
    spoken_ = std::move(label);
    Surfaces::accessibleLabel(*this, spoken_);
}

void SidebarRowView::buttonDown(Point point, Gdk::ModifierType modifiers) {
    // Each press starts afresh: an earlier gesture is dropped, and a join accepted for an earlier
    // drag cannot colour how the next one ends.
    gesture_.cancel();
    joinWasAccepted = false;
    if (detachesOnPress(modifiers)) {
        if (onCommandPress)
            onCommandPress();
        // A detaching press is never handed to gesture_, so it acts at button down and starts
        // neither a click nor a drag.
        return;
    }
    gesture_.press(point);
}

void SidebarRowView::carryEnded() {
    SidebarDragging::theDragHasEnded();
    // The flag set during the drag selects the ending, and when finish returns true the line is
    // chosen just as by a click.
    if (gesture_.finish(joinWasAccepted ? SidebarRowGesture::Ending::join : SidebarRowGesture::Ending::move) &&
        onPress)
        onPress();
}

void SidebarRowView::layout(double /*width*/, double height) {
    followThePill();
    const InterfaceScale at = scaleNow();
    const TrailingRail trail = SessionSidebar::rail();
    const auto measures = SessionSidebar::nameMeasures();
    const double edge = railEdge();
    const double glyphWidth = detached_ ? windowGlyph_.width() : 0;

    const double side = SessionStateMark::side();
    // The mark keeps its fractional place, while the glyph, the age and the titles below are
    // rounded to whole points vertically.
    placeExactly(mark_, {markCentre() - side / 2, (height - side) / 2, side, side});

    if (chord_.get_visible())
        placeTrailing(chord_, edge - 8, height);
    // This edge comes from the list's shared rail and not from this line's own chord, so the age
    // stays put when the chord appears or goes.
    const double ageTrailing = edge - trail.ageEdge();
    if (detached_) {
        const double h = windowGlyph_.height();
        place(windowGlyph_, {ageTrailing - glyphWidth, std::round((height - h) / 2), glyphWidth, h});
    }

    const double reserve = (detached_ ? at.scaled(8) + glyphWidth : 0) + trail.ageEdge();
    const bool ageShows = NameRoom::keepsTheLane(pill().maxX() - reserve - titleStart(),
                                                 at.scaled(8) + measures.ageLane, measures.body, at);
    // Shown or not as the child's part of this pass: hiding it outright would ask the list for a
    // new size in the middle of its layout.
    if (ageShows != ageShows_) {
        ageShows_ = ageShows;
        age_.set_child_visible(ageShows);
    }
    // Continuing with those numbers, a rail at 240 and scaled(6) at 6: without the age the titles
    // end at 179. With an age 20 wide, its trailing edge is 240 - 40 - 19 = 181 and the titles end
    // at 181 - 20 - 8 = 153.
    double titleEnd = edge - reserve;
    if (ageShows) {
        const double trailing = ageTrailing - (detached_ ? glyphWidth + at.scaled(6) : 0);
        const Size age = age_.size();
        place(age_, {trailing - age.width, std::round((height - age.height) / 2), age.width, age.height});
        titleEnd = trailing - age.width - at.scaled(8);
    }
    const double titleHeight = at.scaled(heightAt100);
    place(titles_, {titleStart(), std::round((height - titleHeight) / 2), std::max(titleEnd - titleStart(), 0.0),
                    titleHeight});
}

void SidebarRowView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // Drawn before the base class paints, so that the selection lies beneath the line's content.
    if (current_)
        drawSelection(snapshot, true);
    SidebarLine::snapshot_vfunc(snapshot);
}

} // namespace lumvane
