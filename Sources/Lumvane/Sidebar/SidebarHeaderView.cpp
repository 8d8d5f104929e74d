/*
 * Runs one header row from a handful of flags: the setters change a flag, then recolour the name,
 * send the glyphs to new opacities and update what assistive technologies hear, as far as that
 * flag matters to each. The opacities come from glyphTargets() alone. A press is kept in
 * pressedAt_ until it becomes either a carry, once the pointer has moved far enough, or a click on
 * release; whichever comes first clears it. While a drag's picture is drawn, shutCopy_ overrides
 * the open, held and hover states, and is put back straight after.
 */
#include "Lumvane/Sidebar/SidebarHeaderView.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/ProjectMark.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/SessionList/NameRoom.h"
#include "LumvaneCore/SessionList/ShutCount.h"

namespace lumvane {

namespace {

// Distance from the press at which a click turns into a carry: a move of (2, 2) is about 2.83 and
// still a click, (3, 0) carries.
constexpr double carryThreshold = 3.0;

// Takes its values as arguments because the constructor picks the role with it before the members
// exist. speak() asks the same question, so the expanded state is set just on headers made as
// buttons.
bool aHeaderWithSessions(const std::optional<Uuid>& project, std::int64_t sessions) {
    return project.has_value() && sessions > 0;
}

std::string keyText(const std::optional<Key>& key) { return key ? KeyboardLabels::current().text(*key) : ""; }

} // namespace

// A header that can fold speaks as a button with its expanded state; any other as a plain label.
SidebarHeaderView::SidebarHeaderView(const std::string& title, Project::Icon icon, Project::Colour colour,
                                     std::optional<Uuid> project, std::int64_t sessions, std::optional<Key> chord)
    : Glib::ObjectBase(aHeaderWithSessions(project, sessions) ? "LumvaneSidebarHeaderView" : "LumvaneSidebarHeading"),
      AccessibleRole(aHeaderWithSessions(project, sessions) ? GTK_ACCESSIBLE_ROLE_BUTTON : GTK_ACCESSIBLE_ROLE_LABEL),
      project(project), sessions(sessions), teachingKey_(chord), icon_(icon), colour_(colour), fade_(*this) {
    text_.set_text(title);
    text_.set_ellipsize(Pango::EllipsizeMode::START);
    text_.set_single_line_mode(true);
    text_.set_xalign(0);
    chord_.set_text(keyText(chord));
    for (Gtk::Label* label : {&chord_, &heldChord_})
        label->set_xalign(1);
    // Without sessions there is no count label at all, so each later use tests the pointer first.
    if (sessions >= 1) {
        count_ = std::make_unique<Gtk::Label>(ShutCount::said(sessions));
        count_->set_xalign(1);
    }
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&mark_, &text_, &plus_, &chord_, &heldChord_})
        add(*part);
    if (count_)
        add(*count_);
    for (Gtk::Widget* glyph : std::initializer_list<Gtk::Widget*>{&plus_, &chord_, &heldChord_})
        glyph->set_opacity(0);
    if (count_)
        count_->set_opacity(0);

    DisplaySettings::shared().paint(*this, [](SidebarHeaderView& header) {
        const auto& palette = DisplaySettings::shared().palette();
        for (Gtk::Label* label : {&header.chord_, &header.heldChord_})
            Surfaces::ink(*label, Surfaces::ink(palette.chord));
        if (header.count_)
            Surfaces::ink(*header.count_, Surfaces::ink(palette.count));
        header.mark_.setTint(ProjectMark::colour(header.colour_));
        header.plus_.setTint(Surfaces::label(1));
        header.recolourName();
    });
    InterfaceSize::shared().paint(*this, [](SidebarHeaderView& header) { header.restyle(); });

    // The drag gesture behind onButtonDown gives no press count, so a second gesture records it
    // for buttonUp() to tell a double click.
    clicks_ = Gtk::GestureClick::create();
    clicks_->set_button(GDK_BUTTON_PRIMARY);
    clicks_->signal_pressed().connect([this](int count, double, double) { pressCount_ = count; });
    add_controller(clicks_);
    onButtonDown = [this](Point point, Gdk::ModifierType) { buttonDown(point); };
    onButtonMoved = [this](Point point) { buttonMoved(point); };
    onButtonUp = [this](Point) { buttonUp(); };

    showTheRightGlyphs(false);
    speak();
}

void SidebarHeaderView::restyle() {
    const InterfaceScale at = scaleNow();
    const double glyph = at.scaled(11);
    Surfaces::font(text_, glyph, Pango::Weight::SEMIBOLD);
    for (Gtk::Label* label : {&chord_, &heldChord_})
        Surfaces::font(*label, glyph);
    if (count_)
        Surfaces::font(*count_, glyph);
    mark_.show(ProjectMark::image(icon_), glyph, glyph);
    plus_.show("plus.svg", glyph, glyph);
    queue_allocate();
}

// Rests on selected_ and, through showsHeld(), on held_, open_ and shutCopy_; code that changes
// one of these must call this again.
void SidebarHeaderView::recolourName() { Surfaces::ink(text_, Surfaces::label(selected_ || showsHeld() ? 0 : 1)); }

bool SidebarHeaderView::teaching() const { return teachesTheChord_ && teachingKey_.has_value() && !shutCopy_; }

// At most one of the first three is 1, which lets them share one place at the trailing edge. A
// shut project header with a drawn count, hovered and not teaching, gives {1, 0, 0, 1}; with the
// pointer away and a held session it gives {0, 0, 1, 1}.
std::vector<double> SidebarHeaderView::glyphTargets() const {
    const bool hovered = isHovered() && !shutCopy_;
    const auto shown = [](bool on) { return on ? 1.0 : 0.0; };
    return {shown(namesAProject() && hovered && !teaching()), shown(namesAProject() && teaching()),
            shown(showsHeld() && !hovered && !teaching()), shown(!isOpen() && countIsDrawn_)};
}

void SidebarHeaderView::showTheRightGlyphs(bool animated) {
    std::vector<Gtk::Widget*> parts{&plus_, &chord_, &heldChord_};
    std::vector<double> targets = glyphTargets();
    // Parts and targets are matched by position, so without a count label the fourth target is
    // dropped.
    if (count_)
        parts.push_back(count_.get());
    else
        targets.pop_back();
    fade_.to(parts, targets, animated);
}

void SidebarHeaderView::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_SELECTED, selected, -1);
    recolourName();
    queue_draw();
}

void SidebarHeaderView::setHeld(const std::optional<HeldSelection>& held) {
    if (held == held_)
        return;
    held_ = held;
    heldChord_.set_text(heldChordText());
    recolourName();
    showTheRightGlyphs(true);
    speak();
    queue_draw();
}

void SidebarHeaderView::setOpen(bool open) {
    if (open == open_)
        return;
    open_ = open;
    // The name gives way to the count only while shut, so its width has to be worked out again.
    queue_allocate();
    recolourName();
    showTheRightGlyphs(true);
    speak();
    queue_draw();
}

void SidebarHeaderView::setTeachesTheChord(bool teaches) {
    if (teaches == teachesTheChord_)
        return;
    teachesTheChord_ = teaches;
    showTheRightGlyphs(true);
}

std::string SidebarHeaderView::heldChordText() const {
    return held_ && held_->chord ? keyText(held_->chord->second) : "";
}

void SidebarHeaderView::refreshKeyLabels() {
    chord_.set_text(keyText(teachingKey_));
    heldChord_.set_text(heldChordText());
    queue_allocate();
}

std::string SidebarHeaderView::accessibleLabel() const {
    std::string label = text_.get_text();
    if (showsHeld())
        label += ", " + held_->said();
    return label;
}

void SidebarHeaderView::speak() {
    Surfaces::accessibleLabel(*this, accessibleLabel());
    if (aHeaderWithSessions(project, sessions))
        gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_EXPANDED, open_, -1);
}

// With the rail's edge at 300, a plus 11 wide and a scaled gap of 6, the zone begins at 300 - 8 -
// 11 - 6 = 275.
double SidebarHeaderView::plusZone() const { return railEdge() - 8 - plus_.width() - scaleNow().scaled(6); }

bool SidebarHeaderView::isLit() const {
    return namesAProject() && isHovered() && !selected_ && !showsHeld() && !shutCopy_;
}

std::vector<Rect> SidebarHeaderView::pointerRects() const {
    if (!namesAProject())
        return {};
    return {bounds()};
}

void SidebarHeaderView::buttonDown(Point point) {
    // A press on the plus acts at once and leaves this empty, so the move and release that follow
    // do nothing.
    pressedAt_.reset();
    if (!namesAProject())
        return;
    if (point.x >= plusZone()) {
        if (onNewSession)
            onNewSession();
        return;
    }
    pressedAt_ = point;
}

void SidebarHeaderView::buttonMoved(Point point) {
    if (!pressedAt_ || std::hypot(point.x - pressedAt_->x, point.y - pressedAt_->y) < carryThreshold)
        return;
    // Cleared before the carry starts, so that a later release does not also fold the group.
    pressedAt_.reset();
    if (onSelect)
        onSelect();
    carryTheProject();
}

void SidebarHeaderView::buttonUp() {
    if (!pressedAt_)
        return;
    const Point pressed = *pressedAt_;
    pressedAt_.reset();
    if (onSelect)
        onSelect();
    if (onToggle)
        onToggle();
    // Both releases of a double click have already called onSelect and onToggle; the second then
    // opens the project too. A third quick press counts 3 and opens nothing.
    if (pressCount_ == 2 && within(pressed, frameOf(text_)) && onOpen)
        onOpen();
}

// The picture is this header drawn as its shut self: the count where it has room, never the plus,
// a chord or a held selection.
void SidebarHeaderView::carryTheProject() {
    // The changes are made without animation because carry() draws the picture before it returns;
    // a fade would be caught at its start.
    shutCopy_ = true;
    showTheRightGlyphs(false);
    recolourName();
    size_allocate(Gtk::Allocation(0, 0, get_width(), get_height()), -1);
    // The project is present here: buttonDown() keeps a press only on a header that names one.
    const auto content = SidebarDragging::item(SidebarDragging::Carried::project(*project));
    SidebarDragging::aProjectIsInTheAir = true;
    carry(content, *this, pill());
    shutCopy_ = false;
    showTheRightGlyphs(false);
    recolourName();
    queue_allocate();
    // If no drag began, carryEnded() will not be called to lower this flag.
    if (!isBeingCarried())
        SidebarDragging::aProjectIsInTheAir = false;
}

void SidebarHeaderView::carryEnded() {
    SidebarDragging::aProjectIsInTheAir = false;
    SidebarDragging::theDragHasEnded();
}

void SidebarHeaderView::layout(double /*width*/, double height) {
    followThePill();
    const InterfaceScale at = scaleNow();
    const TrailingRail trail = SessionSidebar::rail();
    const double edge = railEdge();

    const double side = mark_.width();
    place(mark_, {13, std::round((height - mark_.height()) / 2), side, mark_.height()});
    for (Gtk::Widget* glyph : std::initializer_list<Gtk::Widget*>{&plus_, &chord_, &heldChord_})
        placeTrailing(*glyph, edge - 8, height);
    // The name stops before the plus whether or not the plus shows, so hovering does not change
    // its length.
    double nameEnd = plusZone();
    if (count_) {
        const Size size = placeTrailing(*count_, edge - trail.countEdge(), height);
        const bool drawn = NameRoom::keepsTheLane(pill().maxX() - trail.countEdge() - (side + 13 + at.scaled(5)),
                                                  size.width + at.scaled(6), SessionSidebar::nameMeasures().heading, at);
        // The count's opacity depends on this answer, so the glyphs are set again, at once, when
        // it changes.
        if (drawn != countIsDrawn_) {
            countIsDrawn_ = drawn;
            showTheRightGlyphs(false);
        }
        // With the edge at 300, a countEdge() of 10, a count 12 wide and a gap of 6, the name ends
        // at 272 rather than at a plus zone of 275.
        if (!isOpen() && countIsDrawn_)
            nameEnd = std::min(nameEnd, edge - trail.countEdge() - size.width - at.scaled(6));
    }
    const double nameStart = 13 + side + at.scaled(5);
    // The name hugs its text, so a double click beside it is not on it.
    const Size name = fitting(text_);
    // A name 120 wide with 90 of room gets 90 and loses its beginning to the ellipsis; with 246 it
    // keeps 120. Negative room becomes 0.
    place(text_, {nameStart, std::round((height - name.height) / 2), std::clamp(nameEnd - nameStart, 0.0, name.width),
                  name.height});
}

// The selection is drawn first so that the labels and glyphs lie over it. Neither form appears in
// a drag's picture, as shutCopy_ rules out both.
void SidebarHeaderView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (showsHeld())
        drawSelection(snapshot, true);
    else if (selected_ && !shutCopy_)
        drawSelection(snapshot, false);
    SidebarLine::snapshot_vfunc(snapshot);
}

} // namespace lumvane
