/*
 * Lays out the session list's column beside the panes and keeps what both show in step with the
 * current session. The column's width on screen, shown_, is set by a timed walk, by the hand on
 * the divider, or by layout() from the held or edited width when neither is active. layout() then
 * turns it into child positions, so a change made elsewhere needs queue_allocate(). Showing a
 * session installs its panes, prunes the old ones, then updates the list, strip and title.
 */
#include "Lumvane/Windows/MainSplit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/PasteBytes.h"
#include "LumvaneCore/Panes/PaneKeyboard.h"
#include "LumvaneCore/Panes/StoppedPane.h"

namespace lumvane {

namespace {

using Bounds = SidebarWidth::Bounds;

// The divider is never seen and takes no room: the column and the pane side meet at its line.
constexpr double dividerThickness = 0;

} // namespace

MainSplit::ColumnHold MainSplit::holdTheColumnAtItsWidth(double room, double divider, double detailMinimum,
                                                         double kept) {
    // With a room of 1000, a pane minimum of 600 and a kept width of 260, 400 is available and the
    // column is fixed at 260. In a room of 800 only 200 is left, so it may stand between 180 and
    // 200. The target never drops below the minimum, even when less is available.
    const double available = room - divider - detailMinimum;
    const double target = std::max(std::min(available, kept), Bounds::minimum);
    if (kept < available)
        return {target, target, 200};
    return {Bounds::minimum, target, 300};
}

std::optional<DividerZone::Span> MainSplit::grip(double edge, bool grips) {
    return DividerZone::span({edge, edge + dividerThickness}, cardInset, panePadding, !grips);
}

double MainSplit::walked(double from, double to, double seconds, double elapsed) {
    // A walk without a duration is finished at once, which also avoids dividing by zero. From 0 to
    // 200 in 0.25 seconds, p is 0.25 after 0.0625 seconds and the width is 200 * 0.15625, or
    // 31.25: slow at both ends, fastest in the middle.
    const double p = seconds <= 0 ? 1 : std::clamp(elapsed / seconds, 0.0, 1.0);
    return from + (to - from) * p * p * (3 - 2 * p);
}

MainSplit::Divider::Divider(MainSplit& split)
    : Glib::ObjectBase("LumvaneSidebarDivider"), AccessibleRole(GTK_ACCESSIBLE_ROLE_SEPARATOR), split_(split),
      drag_(Gtk::GestureDrag::create()) {
    set_cursor("col-resize");
    // A press here starts a drag; the keyboard comes by the command or by Tab, and only while the
    // width can be edited.
    set_focus_on_click(false);
    set_focusable(false);
    pressed = [this](const Press& press) { return split_.pressSidebarWidth(press); };
    // Gaining the keyboard starts an edit; losing it ends the edit without a commit and without
    // restoring the focus, which has already gone elsewhere.
    focusChanged = [this](bool gained) {
        if (gained)
            split_.beginSidebarWidthEditing();
        else
            split_.endSidebarWidthEditing(false, false, AdjustmentFocus::End::focusLoss);
    };
    Surfaces::accessibleLabel(*this, "Resize sidebar");
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_ORIENTATION,
                                   GTK_ORIENTATION_VERTICAL, -1);
    drag_->set_button(GDK_BUTTON_PRIMARY);
    drag_->signal_drag_begin().connect([this](double, double) { split_.theHandTookTheDivider(); });
    // The grip follows the edge it moves, so each offset is read against where it stands now; the
    // edge stands on whole points, as it is allocated.
    drag_->signal_drag_update().connect([this](double dx, double) {
        // Asking for the grip at edge 0 gives the fixed distance from the edge to the grip's left
        // side, which turns the divider's own position back into the edge. If that distance were
        // 4, a divider at 264 would mean an edge at 260, and an offset of 10 would ask for 270.
        const double fromTheEdge = MainSplit::grip(0, true)->lower;
        split_.theHandMoved(std::round(ManualLayout::frameOf(*this).x - fromTheEdge + dx));
    });
    drag_->signal_drag_end().connect([this](double, double) { split_.theHandLetGoOfTheDivider(); });
    add_controller(drag_);
}

void MainSplit::Divider::describe() {
    const double width = split_.shownWidth();
    const std::string words = std::to_string(static_cast<long>(std::lround(width))) + " points";
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, width,
                                   GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, words.c_str(), -1);
    if (const auto editor = split_.makeSidebarWidthEditor(); editor && split_.canAdjustSidebarWidth()) {
        gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_MIN,
                                       editor->limits().lower, GTK_ACCESSIBLE_PROPERTY_VALUE_MAX,
                                       editor->limits().upper, -1);
        gtk_accessible_reset_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
    } else {
        gtk_accessible_reset_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_MIN);
        gtk_accessible_reset_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_MAX);
        gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                       SidebarDividerEditing::hiddenReason, -1);
    }
}

// Members are built in the order the header declares them: the remembered state comes before the
// width and the collapsed flag, which are read from it.
MainSplit::MainSplit(PaneContainer& pane, double smallestDetailWidth, const std::string& memoryPath)
    : pane_(pane), smallestDetailWidth_(smallestDetailWidth), divider_(*this),
      remembered_(memoryPath, [] { return SidebarMemory::ownersCarriedOver(); }), width_(remembered_.width()),
      collapsed_(!remembered_.showing()) {
    add(pane_);
    add(divider_);
    pane_.onPaste = [this](const std::string& text) {
        if (terminal_ == nullptr)
            return;
        const auto bytes = PasteBytes::bytes(text, terminal_->bracketedPaste());
        if (!bytes.empty())
            terminal_->send({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    };
    // The divider is built before the shown width and the editing state it reads, so its first
    // description has to wait until here.
    divider_.describe();
}

MainSplit::~MainSplit() {
    if (tick_ != 0)
        remove_tick_callback(tick_);
    widthEditing_.windowActivity.disconnect();
    if (widthEditing_.ring.get_parent() != nullptr)
        widthEditing_.ring.unparent();
}

void MainSplit::setColumn(Gtk::Widget& column) {
    if (column_ != nullptr)
        remove(*column_);
    column_ = &column;
    addBelow(column, pane_);
    // A new widget is child-visible by default, so the collapsed state has to be applied to it
    // here.
    drawTheColumnWhileSeen();
    queue_allocate();
}

void MainSplit::floats(WindowOverlay& overlay, SessionSidebar* list) { float_.floats(overlay, list); }

bool MainSplit::focusSessionList() {
    auto* window = dynamic_cast<Gtk::Window*>(get_root());
    if (window == nullptr || !window->is_active())
        return false;
    // While collapsed the list has to float in before it can take the focus. If it does not take
    // it, the float's keyboard hold is released again and the panes get the keyboard.
    if (collapsed_)
        static_cast<void>(float_.revealForKeyboard());
    if (float_.focusTheList())
        return true;
    float_.releaseKeyboard();
    focusTheTerminal();
    return false;
}

// Showing.

std::shared_ptr<TerminalSession> MainSplit::sessionOf(const Uuid& id) const {
    if (!sessionsForTree)
        return nullptr;
    for (const auto& session : sessionsForTree())
        if (session->session.id == id)
            return session;
    return nullptr;
}

void MainSplit::installTheCurrent(const std::shared_ptr<TerminalSession>& session, const SessionList* list) {
    const Uuid id = session->session.id;
    const std::optional<PaneTree> tree = joinedRows ? joinedRows().tree(id) : std::nullopt;
    // A session in its own window has its terminal dropped here, so pastes and focus requests do
    // not reach it from this split. The away view is told the number of panes, 1 when there is no
    // tree.
    if (isDetached(id)) {
        terminal_.reset();
        pane_.away(true, tree ? static_cast<int>(tree->panes().size()) : 1);
        return;
    }
    terminal_ = session->terminal();
    if (sessionsForTree && list != nullptr) {
        const PaneTree shown = tree.value_or(PaneTree(id, PaneTree::Node::pane(id), id));
        pane_.showTree(shown, sessionsForTree(), *list, framesForTree ? framesForTree(shown.id) : std::nullopt);
        return;
    }
    pane_.install(*terminal_);
    pane_.stopped(session->session.isStopped
                      ? std::optional(StoppedPane(session->session, Keymap::standard(), KeyboardLabels::current()))
                      : std::nullopt);
}

void MainSplit::pruneAndRefresh(const SessionList& list) {
    JoinedPaneView* joined = pane_.joined();
    if (joined == nullptr)
        return;
    std::unordered_set<Uuid> ids;
    if (sessionsForTree)
        for (const auto& session : sessionsForTree())
            ids.insert(session->session.id);
    joined->prune(ids);
    joined->refresh(list);
}

void MainSplit::showTheListAndStanding(const SessionList& list, const std::optional<SidebarSelection>& selection) {
    if (listShows)
        listShows(list, selection);
    pane_.standing(selection);
    if (JoinedPaneView* joined = pane_.joined())
        joined->standing(selection);
}

void MainSplit::retitle(const std::string& title) {
    if (auto* window = dynamic_cast<Gtk::Window*>(get_root()))
        window->set_title(title);
}

void MainSplit::show(const std::shared_ptr<TerminalSession>& session, const SessionList& list) {
    endSidebarWidthEditing(false, false, AdjustmentFocus::End::generationChange);
    current_ = session->session.id;
    // Installed directly from the argument, because the overload called next looks the session up
    // by id and finds nothing when sessionsForTree is absent or does not list it.
    installTheCurrent(session, &list);
    show(list, SidebarSelection::session(session->session.id));
    focusTheTerminal();
}

void MainSplit::show(const SessionList& list, const std::optional<SidebarSelection>& selection) {
    endSidebarWidthEditingOffItsTree();
    shownList_ = list;
    if (current_)
        if (const auto session = sessionOf(*current_))
            installTheCurrent(session, &list);
    pruneAndRefresh(list);
    showTheListAndStanding(list, selection);
    if (!current_)
        return;
    Uuid key = *current_;
    // For a session in its own window the strip follows the focus of its pane tree, while the
    // title is still looked up by the current session.
    if (isDetached(*current_) && joinedRows)
        if (const auto tree = joinedRows().tree(*current_))
            key = tree->focus;
    pane_.strip().show(list.stripOver(key));
    retitle(list.titleOver(*current_).value_or(""));
}

void MainSplit::showNothing(const SessionList& list, const std::optional<SidebarSelection>& selection) {
    endSidebarWidthEditing(false, false, AdjustmentFocus::End::generationChange);
    current_.reset();
    terminal_.reset();
    pane_.empty();
    pruneAndRefresh(list);
    showTheListAndStanding(list, selection);
    retitle("");
    focusTheTerminal();
}

void MainSplit::follow(const std::shared_ptr<TerminalSession>& session, const SessionList& list,
                       const std::optional<SidebarSelection>& selection) {
    current_ = session->session.id;
    show(list, selection);
    if (auto* window = dynamic_cast<Gtk::Window*>(get_root()); window != nullptr && window->is_active())
        focusTheTerminal();
}

void MainSplit::relinquish(const std::unordered_set<Uuid>& ids) {
    JoinedPaneView* joined = pane_.joined();
    if (joined == nullptr)
        return;
    std::unordered_set<Uuid> keeping;
    if (const auto& tree = joined->tree())
        for (const Uuid& pane : tree->panes())
            if (!ids.contains(pane))
                keeping.insert(pane);
    joined->prune(keeping);
}

void MainSplit::focusTheTerminal() {
    if (get_root() == nullptr)
        return;
    // The argument is true only with a terminal that is not stopped; the branch below uses
    // terminal_ without a check of its own and relies on that.
    if (paneKeyboard(terminal_ != nullptr && !pane_.isStopped()) == PaneKeyboard::terminal)
        terminal_->focusTerminal();
    else
        pane_.grab_focus();
}

void MainSplit::refreshKeyLabels() {
    pane_.refreshKeyLabels();
    if (shownList_)
        pruneAndRefresh(*shownList_);
    if (listRelabels)
        listRelabels();
}

bool MainSplit::canAdjustPaneDividers() const {
    const JoinedPaneView* joined = pane_.joined();
    return joined != nullptr && joined->get_visible() && joined->tree() && joined->tree()->panes().size() > 1;
}

// The column.

std::optional<SidebarDividerEditing> MainSplit::makeSidebarWidthEditor() const {
    return SidebarDividerEditing::make(shown_, room(), get_height(), smallestDetailWidth_, dividerThickness,
                                       widthEditing_.generation);
}

// The hold gives the range and the chosen width is clamped into it: 260 kept where 200 is
// available shows 200, while width_ is left alone for when the room grows again.
double MainSplit::heldWidth() const {
    const ColumnHold hold = holdTheColumnAtItsWidth(room(), dividerThickness, smallestDetailWidth_, width_.current());
    return std::clamp(width_.current(), hold.minimum, hold.maximum);
}

void MainSplit::layout(double width, double height) {
    // Comes first, because a preview from an edit made for another size must not be used as the
    // width below.
    endSidebarWidthEditingOutside(width, height);
    if (!collapsed_ && !walk_ && !handOnTheDivider_) {
        if (width - dividerThickness - smallestDetailWidth_ < Bounds::minimum) {
            // Too narrow for the narrowest column beside the panes: the column gives way, once the
            // allocation is done.
            shown_ = 0;
            const WeakWidget<MainSplit> weak(*this);
            // The split may be destroyed before the idle call runs, hence the weak reference.
            // collapsedByItself() checks the state again, as it may have changed by then.
            Glib::signal_idle().connect_once([weak] {
                if (auto* split = weak.get())
                    split->collapsedByItself();
            });
        } else {
            shown_ = widthEditing_.editor ? widthEditing_.editor->preview() : heldWidth();
        }
    } else if (collapsed_ && !walk_) {
        shown_ = 0;
    }
    // While it walks the column keeps its whole width and slides in from the window's edge.
    const double whole = walk_ ? std::max(walk_->from, walk_->to) : shown_;
    // For a column 260 wide with 100 showing, x is -160: the column slides rather than shrinks.
    if (column_ != nullptr && column_->get_child_visible())
        place(*column_, {shown_ - whole, 0, whole, height});
    place(pane_, {shown_, 0, std::max(width - shown_, 0.0), height});
    const bool grips = (!collapsed_ && !walk_) || handOnTheDivider_;
    // Before its placing: a change of the focusable flag asks for a new size.
    divider_.set_focusable(widthEditing_.editor || canAdjustSidebarWidth());
    const auto span = grip(shown_, grips);
    place(divider_, span ? Rect{span->lower, 0, span->upper - span->lower, height} : Rect{shown_, 0, 0, 0});
    refreshSidebarWidthRing();
    if (shown_ == laidOut_)
        return;
    laidOut_ = shown_;
    divider_.describe();
    if (columnMoved)
        columnMoved();
}

void MainSplit::showTheList(bool show, bool gliding) {
    if (moving_)
        return;
    // The flag keeps callbacks run below from starting a second change, or a collapse, in the
    // middle of this one.
    moving_ = true;
    if (ageUpdates)
        ageUpdates(show);
    static_cast<void>(remembered_.rememberShowing(show));
    // Called while the column still stands, so that the keyboard can leave it before it is hidden.
    theColumnIs(!show);
    if (show)
        float_.columnShows(true);
    width_.moves();
    collapsed_ = !show;
    if (show && gliding) {
        // The same width that heldWidth() finds for this room, so the first layout after the walk
        // does not make the edge jump.
        const double target = std::max(std::min(room() - dividerThickness - smallestDetailWidth_, width_.current()),
                                       Bounds::minimum);
        walkTo(target, walkSeconds, [this] { width_.settles(); });
    } else if (!show && gliding) {
        // A reveal that starts during the hide runs this landing early, with collapsed_ already
        // false; the test then keeps the float from being told that the column is gone.
        walkTo(0, hideSeconds, [this] {
            width_.settles();
            if (collapsed_)
                float_.columnShows(false);
        });
    } else {
        if (walk_)
            endTheWalk();
        if (!show)
            float_.columnShows(false);
        width_.settles();
        queue_allocate();
    }
    drawTheColumnWhileSeen();
    moving_ = false;
}

void MainSplit::toggleSessionList() {
    endSidebarWidthEditing(false, true, AdjustmentFocus::End::generationChange);
    if (float_.isShowing()) {
        float_.pinIntoTheColumn();
        showTheList(true, false);
        return;
    }
    showTheList(collapsed_, true);
}

// A collapse the split made itself (a window too narrow for the column, or the column dragged
// shut) is remembered as a hidden list.
void MainSplit::collapsedByItself() {
    // Reached from an idle call as well as from the end of a drag, so a change already made or
    // under way wins.
    if (collapsed_ || moving_ || walk_)
        return;
    collapsed_ = true;
    if (ageUpdates)
        ageUpdates(false);
    theColumnIs(true);
    float_.columnShows(false);
    static_cast<void>(remembered_.rememberShowing(false));
    drawTheColumnWhileSeen();
    queue_allocate();
}

void MainSplit::theColumnIs(bool collapsed) {
    auto* window = dynamic_cast<Gtk::Window*>(get_root());
    if (collapsed && column_ != nullptr && window != nullptr && window->get_focus() != nullptr &&
        window->get_focus()->is_ancestor(*column_))
        focusTheTerminal();
    float_.columnIs(collapsed);
}

// A collapsed column that neither walks nor follows the hand cannot be seen: it is neither laid out
// nor drawn (nor mapped), so a long list costs nothing while it is hidden. Its lines are kept and
// updated all the same, and are laid out again once it shows.
void MainSplit::drawTheColumnWhileSeen() {
    if (column_ != nullptr)
        column_->set_child_visible(!collapsed_ || walk_.has_value() || handOnTheDivider_);
}

void MainSplit::walkTo(double to, double seconds, std::function<void()> landing) {
    // A second request for the same target joins the running walk and lands with it.
    if (walk_ && walk_->to == to) {
        walk_->landing.push_back(std::move(landing));
        return;
    }
    // Another target ends the old walk first, which runs its landings, and the new one starts from
    // the width reached so far: a reveal turned back at 130 walks from 130 to 0.
    if (walk_)
        endTheWalk();
    walk_ = Walk{shown_, to, seconds, std::nullopt, {}};
    walk_->landing.push_back(std::move(landing));
    const WeakWidget<MainSplit> weak(*this);
    tick_ = add_tick_callback([weak](const Glib::RefPtr<Gdk::FrameClock>& clock) -> bool {
        auto* split = weak.get();
        return split != nullptr && split->step(clock->get_frame_time());
    });
    queue_allocate();
}

// One frame of a walk; false once it has landed.
bool MainSplit::step(std::int64_t now) {
    if (!walk_)
        return false;
    // Time counts from the first frame, so a delay before it does not make the walk skip ahead.
    if (!walk_->startedAt)
        walk_->startedAt = now;
    // Frame times are in microseconds: 125000 after the start is 0.125 seconds, half of a 0.25
    // second walk.
    const double elapsed = static_cast<double>(now - *walk_->startedAt) / 1e6;
    shown_ = walked(walk_->from, walk_->to, walk_->seconds, elapsed);
    const double whole = std::max(walk_->from, walk_->to);
    WindowControls::carry(std::min(shown_ - whole, 0.0), dynamic_cast<Gtk::Window*>(get_root()));
    queue_allocate();
    // A reveal ends early when the column was collapsed meanwhile.
    if (elapsed >= walk_->seconds || (walk_->to > 0 && collapsed_)) {
        // Returning false already removes the callback; clearing the id keeps endTheWalk() from
        // removing it a second time.
        tick_ = 0;
        endTheWalk();
        drawTheColumnWhileSeen();
        return false;
    }
    return true;
}

void MainSplit::endTheWalk() {
    if (tick_ != 0) {
        remove_tick_callback(tick_);
        tick_ = 0;
    }
    if (!walk_)
        return;
    // The landings are taken out and the walk cleared before they run, so they see a split that no
    // longer walks, and a new walk started by one of them would not be wiped.
    auto landing = std::move(walk_->landing);
    walk_.reset();
    WindowControls::carry(0, dynamic_cast<Gtk::Window*>(get_root()));
    queue_allocate();
    for (auto& landed : landing)
        landed();
}

// The divider's hand.

void MainSplit::theHandTookTheDivider() {
    endSidebarWidthEditing(false, true, AdjustmentFocus::End::generationChange);
    if (walk_) {
        shown_ = walk_->to;
        endTheWalk();
    }
    width_.takesHold();
    handOnTheDivider_ = true;
}

void MainSplit::theHandMoved(double edge) {
    if (!handOnTheDivider_)
        return;
    // With 900 of room and a pane minimum of 600 the widest is 300: a drag to 350 gives 300, one
    // to 120 gives 180, and one to 80 is below the shut line of 90 and gives 0.
    const double widest = std::max(std::min(Bounds::maximum, room() - dividerThickness - smallestDetailWidth_),
                                   Bounds::minimum);
    shown_ = edge < shutBelow ? 0 : std::clamp(edge, Bounds::minimum, widest);
    if (shown_ > 0)
        width_.reports(shown_);
    queue_allocate();
}

void MainSplit::theHandLetGoOfTheDivider() {
    if (!handOnTheDivider_)
        return;
    const bool shut = shown_ == 0;
    if (const auto chosen = width_.theHandLetGo(shut))
        static_cast<void>(remembered_.rememberWidth(*chosen));
    // Cleared before collapsedByItself(), because drawTheColumnWhileSeen() keeps the column
    // visible as long as the hand is on the divider.
    handOnTheDivider_ = false;
    if (shut)
        collapsedByItself();
    queue_allocate();
}

} // namespace lumvane
