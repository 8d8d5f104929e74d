/*
 * Keeps the item the keyboard stands on in the session list and turns list key presses into moves,
 * folds and choices. `install` hooks it to the ground, which holds the real GTK focus; headers and
 * rows never get it, so `focus_` alone says which item is meant. After a press or a focus change
 * `refreshKeyboardRing` repairs that item against what is shown, asks for a redraw and updates
 * what is spoken. The ground calls `ring` back for the place to draw.
 */
#include "Lumvane/Sidebar/SidebarKeyboard.h"

#include <algorithm>

#include <gtkmm/adjustment.h>
#include <gtkmm/root.h>
#include <gtkmm/window.h>

#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/LocalControlFocus.h"

namespace lumvane {

namespace {

std::optional<Rect> boundsIn(const Gtk::Widget& widget, const Gtk::Widget& ancestor) {
    graphene_rect_t bounds;
    // This fails when the two share no common ancestor or no transform between them can be worked
    // out; callers then get nothing.
    if (!gtk_widget_compute_bounds(const_cast<GtkWidget*>(widget.gobj()), const_cast<GtkWidget*>(ancestor.gobj()),
                                   &bounds))
        return std::nullopt;
    return Rect(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
}

Rect intersection(const Rect& a, const Rect& b) {
    const double left = std::max(a.minX(), b.minX());
    const double top = std::max(a.minY(), b.minY());
    const double right = std::min(a.maxX(), b.maxX());
    const double bottom = std::min(a.maxY(), b.maxY());
    // Rectangles that merely touch, such as spans 0 to 10 and 10 to 20, count as not meeting.
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// What assistive technologies hear of an item: its label and its value, those it has.
std::string spokenOf(Gtk::Widget& view) {
    if (const auto* row = dynamic_cast<const SidebarRowView*>(&view))
        return row->accessibleLabel();
    if (const auto* header = dynamic_cast<const SidebarHeaderView*>(&view))
        return header->accessibleLabel();
    return {};
}

} // namespace

SidebarKeyboard::SidebarKeyboard(SessionSidebar& list) : list_(list) {}

void SidebarKeyboard::install() {
    SidebarGround& ground = list_.ground();
    Surfaces::accessibleLabel(ground, "Sessions");
    ground.pressed = [this](const LocalKeyboardView::Press& press) {
        // False leaves the press unhandled here, as for a key that stands for no list command.
        if (!press.code)
            return false;
        const auto list = LocalControlPress::list(*press.code, press.held, press.isRepeat);
        return list && pressInList(*list);
    };
    ground.focusChanged = [this](bool gained) { focusChanged(gained); };
    ground.ring = [this] { return ring(); };
}

bool SidebarKeyboard::ownsKeyboard() const {
    const auto* root = list_.ground().get_root();
    // The ground itself must hold the focus; a focused child would not count.
    return root != nullptr && const_cast<Gtk::Root*>(root)->get_focus() == &list_.ground();
}

bool SidebarKeyboard::canRequestAccessibilityFocus() const {
    const SidebarGround& ground = list_.ground();
    const auto* window = dynamic_cast<const Gtk::Window*>(ground.get_root());
    const auto visible = boundsIn(list_.scroll(), ground).value_or(Rect());
    return LocalControlFocus(ownsKeyboard(), window != nullptr && window->is_active(), !ground.get_mapped(),
                             visible.size())
        .canRequestAccessibilityFocus;
}

SessionListFocus SidebarKeyboard::fromTheSelection() const {
    return SessionListFocus(list_.selected, list_.shown(), list_.collapsed());
}

// The focus is checked after the grab, since the grab's own answer does not show where the focus
// ended up.
bool SidebarKeyboard::takeTheKeyboard() { return list_.ground().grab_focus() && ownsKeyboard(); }

bool SidebarKeyboard::focusList() {
    list_.widget();
    SidebarGround& ground = list_.ground();
    if (!ground.get_mapped() || ground.get_root() == nullptr) {
        focus_.reset();
        return false;
    }
    // Set before the grab, so that `focusChanged` finds an item already there; it is dropped again
    // below if the grab fails.
    focus_ = fromTheSelection();
    if (takeTheKeyboard())
        ground.showTheFocus(); // the list is walked from the keyboard: its ring shows at once
    else
        focus_.reset();
    refreshKeyboardRing(true);
    return focus_.has_value();
}

void SidebarKeyboard::focusListItem(const SessionListFocus::Item& item) {
    if (!canRequestAccessibilityFocus() || list_.ground().get_root() == nullptr)
        return;
    // Worked on as a copy, so an item the list does not accept leaves the present focus untouched.
    SessionListFocus focus = focus_.value_or(fromTheSelection());
    if (!focus.focus(item, list_.shown(), list_.collapsed()))
        return;
    focus_ = focus;
    if (!takeTheKeyboard())
        return;
    // A ground that already held the keyboard has no focus change to report, so the callback is
    // made here too.
    if (list_.onKeyboardFocus)
        list_.onKeyboardFocus(true);
    refreshKeyboardRing(true);
}

bool SidebarKeyboard::isListItemFocused(const SessionListFocus::Item& item) const {
    return ownsKeyboard() && canRequestAccessibilityFocus() && focus_ && focus_->item == item;
}

void SidebarKeyboard::focusChanged(bool gained) {
    // Losing the keyboard forgets the item; gaining it keeps one that `focusList` or
    // `focusListItem` has just set and otherwise starts from the selection.
    if (!gained)
        focus_.reset();
    else if (!focus_)
        focus_ = fromTheSelection();
    if (list_.onKeyboardFocus)
        list_.onKeyboardFocus(gained);
    refreshKeyboardRing(false);
}

Gtk::Widget* SidebarKeyboard::keyboardItemView() const {
    if (!focus_ || !focus_->item)
        return nullptr;
    const auto& drawn = list_.drawn();
    if (const auto* project = std::get_if<SessionListFocus::Item::Project>(&focus_->item->value)) {
        const auto found = std::find_if(drawn.begin(), drawn.end(), [&](const auto& group) { return group.project == project->id; });
        return found == drawn.end() ? nullptr : found->header.get();
    }
    // A row's view is found in two steps: its group and index come from the shown list, then the
    // same index is read from the drawn group with the same project. This relies on both keeping
    // their lines in the same order; a group drawn with fewer rows than it shows gives null, not a
    // wrong row.
    const auto& line = std::get<SessionListFocus::Item::Row>(focus_->item->value).line;
    for (const auto& group : list_.shown().groups) {
        const auto at = std::find_if(group.lines.begin(), group.lines.end(), [&](const auto& each) { return each.id() == line; });
        if (at == group.lines.end())
            continue;
        const auto index = static_cast<std::size_t>(at - group.lines.begin());
        const auto same = std::find_if(drawn.begin(), drawn.end(), [&](const auto& each) { return each.project == group.id; });
        if (same == drawn.end() || index >= same->rows.size())
            return nullptr;
        return same->rows[index];
    }
    return nullptr;
}

Rect SidebarKeyboard::ring() const {
    Gtk::Widget* item = keyboardItemView();
    const SidebarGround& ground = list_.ground();
    const auto bounds = item ? boundsIn(*item, ground) : std::nullopt;
    const auto visible = boundsIn(list_.scroll(), ground);
    if (!bounds || !visible)
        return {};
    // Inset by 4 at the sides and 1 above and below, so an item of 200 by 24 gets a ring of 192 by
    // 22, then cut to the visible part of the list.
    const Rect inset(bounds->x + 4, bounds->y + 1, bounds->width - 8, bounds->height - 2);
    return intersection(inset, *visible);
}

void SidebarKeyboard::scrollIntoView(Gtk::Widget& view) {
    const auto bounds = boundsIn(view, list_.column());
    // Bounds in the column are in the adjustment's own units, and the page moves only as far as it
    // must to show the item.
    if (bounds)
        list_.scroll().get_vadjustment()->clamp_page(bounds->minY(), bounds->maxY());
}

void SidebarKeyboard::refreshKeyboardRing(bool scrollToItem) {
    if (!list_.isLoaded())
        return;
    // Repaired before the view is looked up, because the list may have changed or folded since the
    // item was set.
    if (focus_)
        focus_->repair(list_.shown(), list_.collapsed());
    if (Gtk::Widget* item = keyboardItemView(); item && scrollToItem)
        scrollIntoView(*item);
    list_.ground().queue_draw();
    announce();
}

// GTK 4.8 can neither point assistive technologies at a child that holds no focus nor announce:
// the list's own description says the item the keyboard stands on.
void SidebarKeyboard::announce() {
    Gtk::Widget* item = ownsKeyboard() ? keyboardItemView() : nullptr;
    if (item == nullptr) {
        // Forgotten when the keyboard leaves, so coming back to the same item sets the description
        // again.
        announced_ = WeakWidget<Gtk::Widget>();
        return;
    }
    // Redraws that stay on the same item do not repeat it. The reference is weak, so a view that
    // has been destroyed is not mistaken for a new one.
    if (announced_.get() == item)
        return;
    announced_ = WeakWidget<Gtk::Widget>(*item);
    const std::string spoken = spokenOf(*item);
    gtk_accessible_update_property(GTK_ACCESSIBLE(list_.ground().gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                   spoken.c_str(), -1);
}

// Reports the press as handled even when it changes nothing, such as Right on an open project.
bool SidebarKeyboard::pressInList(const LocalControlPress::List& press) {
    using List = LocalControlPress::List;
    if (std::holds_alternative<List::Cancel>(press.value)) {
        if (list_.onLeaveKeyboard)
            list_.onLeaveKeyboard();
    } else if (focus_ && focus_->item) {
        const auto& shown = list_.shown();
        const auto project = focus_->foldingProject();
        const bool shut = project && list_.isShut(project->uuidString());
        if (const auto* move = std::get_if<List::Move>(&press.value))
            focus_->move(move->lines, shown, list_.collapsed());
        else if (std::holds_alternative<List::Left>(press.value)) {
            // Left on a line inside a group goes to its header first; a second Left there folds
            // the group if it is open.
            if (!project)
                focus_->focusHeader(shown);
            else if (!shut)
                list_.toggleProject(*project);
        } else if (std::holds_alternative<List::Right>(press.value)) {
            if (project && shut)
                list_.toggleProject(*project);
        } else if (std::holds_alternative<List::Toggle>(press.value)) {
            if (project)
                list_.toggleProject(*project);
        } else if (std::holds_alternative<List::Activate>(press.value))
            activate();
    }
    refreshKeyboardRing(true);
    return true;
}

// Needs `focus_` to be set, which `pressInList` checks before calling.
void SidebarKeyboard::activate() {
    const auto selection = focus_->selection(list_.shown());
    if (!selection)
        return;
    if (const auto* project = selection->asProject()) {
        if (list_.onChooseProject)
            list_.onChooseProject(project->id);
        // Choosing a project leaves the keyboard with the list, even if the callback moved it;
        // choosing a session leaves it wherever the callback put it.
        takeTheKeyboard();
    } else if (const auto* session = selection->asSession()) {
        if (list_.onChoose)
            list_.onChoose(session->id);
    }
}

} // namespace lumvane
