/*
 * Binds the menu commands for rows, panes and the list's own controls to handlers, and answers the
 * questions the command facts ask about them. A handler for joining, separating or moving the
 * focus first passes through placeFor, then works out a result from the routines' present snapshot
 * and drawn frames, and hands it to the routines or the model. Changes to the tree, the order or
 * the selected session end in settle, so the windows follow the model. The list and divider
 * controls of the main window need reach to have run; until then window_ is null and they do
 * nothing.
 */
#include "Lumvane/Actions/RowActions.h"

#include <utility>

#include "Lumvane/Actions/ActionSlots.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/SessionList/MoveDirection.h"

namespace lumvane {

RowActions::RowActions(AppModel& model, ActionRoutines& routines, DetachedSessions& detached, CommandFacts& facts)
    : model_(model), routines_(routines), detached_(detached), facts_(facts) {
    // The callback holds self_ weakly instead of capturing this, because the facts belong to
    // someone else and may still ask while this object goes away. A failed lock answers false, so
    // the command counts as unavailable.
    facts_.views.canMove = [self = std::weak_ptr(self_)](MoveDirection direction) {
        const auto held = self.lock();
        return held && (*held)->model_.canMove(direction);
    };
}

RowActions::~RowActions() {
    // Takes back the callbacks given out by the constructor and by reach. The facts are held by
    // reference, so they must still be alive when this runs.
    facts_.views.canMove = nullptr;
    facts_.views.isShut = nullptr;
    facts_.views.canAdjustPaneDividers = nullptr;
    facts_.views.canAdjustSidebarWidth = nullptr;
}

void RowActions::install(MenuBar& menuBar) {
    const std::weak_ptr self(self_);
    // Capturing by reference is enough here, since fill is used only within this call. The slots
    // receive the weak pointer.
    const auto fill = [&](Action action, auto handler) { fillSlot(menuBar, self, action, handler); };
    fill(Action::joinRows, [](RowActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.joinRows(invocation);
    });
    fill(Action::separateSession, [](RowActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.separateSession(invocation);
    });
    // One handler serves all four directions; the action passed back to it tells focusPane which
    // way to go.
    for (const Action focus : {Action::focusPaneLeft, Action::focusPaneRight, Action::focusPaneUp, Action::focusPaneDown})
        fill(focus, [](RowActions& actions, Action action, const CommandInvocation& invocation, const auto&) {
            actions.focusPane(action, invocation);
        });
    for (const Action move : {Action::moveUp, Action::moveDown})
        fill(move, [](RowActions& actions, Action action, const CommandInvocation&, const auto&) { actions.move(action); });
    // These are the only slots here that use the target: goToRow needs it to know whether the main
    // window should come forward afterwards.
    for (const Action row : {Action::selectSession1, Action::selectSession2, Action::selectSession3,
                             Action::selectSession4, Action::selectSession5, Action::selectSession6,
                             Action::selectSession7, Action::selectSession8, Action::selectSession9,
                             Action::nextSession, Action::previousSession})
        fill(row, [](RowActions& actions, Action action, const CommandInvocation& invocation,
                     const ChordFront::Target& target) { actions.goToRow(action, invocation, target); });
    fill(Action::toggleProjectCollapse, [](RowActions& actions, Action, const CommandInvocation& invocation,
                                           const auto&) { actions.toggleProjectCollapse(invocation); });
    fill(Action::focusSessionList,
         [](RowActions& actions, Action, const CommandInvocation&, const auto&) { actions.focusSessionList(); });
    fill(Action::adjustPaneDividers, [](RowActions& actions, Action, const CommandInvocation& invocation,
                                        const auto&) { actions.adjustPaneDividers(invocation); });
    fill(Action::adjustSidebarWidth, [](RowActions& actions, Action, const CommandInvocation& invocation,
                                        const auto&) { actions.adjustSidebarWidth(invocation); });
}

void RowActions::reach(MainWindow& window) {
    window_ = &window;
    // The window is used without a null check because reach sets window_ before it installs this
    // callback, and nothing sets it back to null.
    facts_.views.isShut = [self = std::weak_ptr(self_)](const Uuid& project) {
        const auto held = self.lock();
        return held && (*held)->window_->sidebar().isShut(project.uuidString());
    };
    facts_.views.canAdjustPaneDividers = [self = std::weak_ptr(self_)](const CommandInvocation& invocation) {
        const auto held = self.lock();
        if (!held)
            return false;
        // A session window answers for its own panes and never falls through to the main window. A
        // session window that can no longer be found answers false, as does a window that is
        // neither kind.
        if (const auto* session = invocation.context.window.asSession()) {
            const SessionWindow* window = (*held)->routines_.sessionWindow(session->id);
            return window != nullptr && window->canAdjustPaneDividers();
        }
        return invocation.context.window.isMain() && (*held)->window_->split().canAdjustPaneDividers();
    };
    facts_.views.canAdjustSidebarWidth = [self = std::weak_ptr(self_)] {
        const auto held = self.lock();
        return held && (*held)->window_->split().canAdjustSidebarWidth();
    };
}

std::optional<TreeAct::Place> RowActions::placeFor(Action action, const CommandInvocation& invocation) const {
    TreeAct::Place place = facts_.place(invocation);
    // The context is tested before the answer is asked for, and callers rely on that test: they
    // dereference place->context() without checking it again.
    if (!place.context() || !TreeAct::answer(action, place).isAvailable())
        return std::nullopt;
    return place;
}

// Rows.

void RowActions::joinRows(const CommandInvocation& invocation) {
    const auto place = placeFor(Action::joinRows, invocation);
    if (!place)
        return;
    // This refers into place, so place has to stay alive until the last use of row.
    const TreeAct::Context& row = *place->context();
    const auto change = TreeChange::joining(row.tree.focus, routines_.snapshot(), routines_.layout(), routines_.projects());
    if (!change)
        return;
    // Collected before the change is applied, while both lines still stand apart. If the focused
    // row gives A and B and its neighbour holds C, the change is applied with A, B and C.
    auto panes = routines_.rowPanes(row.tree.focus);
    for (const Uuid& pane : row.neighbour->panes())
        panes.insert(pane);
    routines_.applyChange(*change, nullptr, std::move(panes));
    routines_.settle();
}

// The separated session takes the selection in the main window, so it is the one shown. From a
// session window the rest of the row stays there, and the main window follows the separated
// session without taking the keyboard from the window.
void RowActions::separateSession(const CommandInvocation& invocation) {
    const auto place = placeFor(Action::separateSession, invocation);
    if (!place)
        return;
    // A copy, because the id is needed again after the change has been applied.
    const Uuid pane = place->context()->tree.focus;
    const auto change = TreeChange::separating(pane, routines_.snapshot(), routines_.layout(), routines_.projects());
    if (!change)
        return;
    routines_.applyChange(*change, nullptr, routines_.rowPanes(pane));
    // Selecting can come back empty, and then the split has nothing to follow. The selection is
    // made first so that the list and selection passed to follow are already the new ones.
    if (place->isSessionWindow() && window_)
        if (const auto session = model_.select(pane))
            window_->split().follow(session, model_.list(), model_.selection());
    routines_.settle();
}

// Focus moves between the panes as the host drew them.
void RowActions::focusPane(Action action, const CommandInvocation& invocation) {
    const auto heading = focusHeading(action);
    const auto place = placeFor(action, invocation);
    if (!heading || !place)
        return;
    const TreeAct::Context& row = *place->context();
    // At the edge of the row there is no neighbour. With two panes side by side and the left one
    // focused, going left finds none and the focus stays put.
    const auto next = row.frames.neighbour(row.tree.focus, *heading);
    if (!next)
        return;
    // A session window keeps a focus of its own, so the model's selection is left alone. In the
    // main window the focused pane is the selected session, which is why that path selects and
    // settles.
    if (place->isSessionWindow())
        return routines_.focusInWindow(*next);
    static_cast<void>(model_.select(*next));
    routines_.settle();
}

// The list's moves.

void RowActions::move(Action action) {
    const MoveDirection direction = action == Action::moveUp ? MoveDirection::up : MoveDirection::down;
    // A refused move changes nothing, so there is nothing to settle.
    if (!model_.move(direction))
        return;
    routines_.settle();
}

// A row shown in a session window is brought forward there; the main window comes forward only
// for a row it shows itself.
void RowActions::goToRow(Action action, const CommandInvocation& invocation, const ChordFront::Target& target) {
    const auto destination = invocation.context.rowDestination(action, model_.list(), model_.workspaceStore().list(),
                                                               detached_.windows());
    if (!destination)
        return;
    if (const auto* session = destination->asSession()) {
        // Returns before the selection and the call to present, so neither happens here for a
        // detached session.
        if (detached_.contains(session->id))
            return routines_.goToSession(session->id);
        static_cast<void>(model_.select(session->id));
        routines_.settle();
    } else {
        // A destination that is not a session is taken to be a project, so asProject is
        // dereferenced unchecked. A third kind of destination would need its own branch before
        // this one.
        model_.selectProject(destination->asProject()->id);
        routines_.refresh();
    }
    if (target == ChordFront::Target::mainWindowForward() && routines_.main.present)
        routines_.main.present();
}

// The list's own controls.

void RowActions::toggleProjectCollapse(const CommandInvocation& invocation) {
    // Both are needed: a project to fold under this invocation, and a window that reach has
    // supplied.
    if (const auto project = invocation.context.foldingProject(); project && window_)
        window_->sidebar().toggleProject(*project);
}

// A collapsed column's list floats in to take the keyboard; when the list does not take it, the
// keyboard stays with the pane side.
void RowActions::focusSessionList() {
    if (window_)
        static_cast<void>(window_->split().focusSessionList());
}


// The view still belongs to its window, so callers use the pointer at once and don't keep it. Null
// also stands for a session window that is gone.
JoinedPaneView* RowActions::joinedView(const CommandInvocation& invocation) const {
    if (const auto* session = invocation.context.window.asSession()) {
        SessionWindow* window = routines_.sessionWindow(session->id);
        return window ? &window->panes() : nullptr;
    }
    return window_ ? window_->pane().joined() : nullptr;
}

// The keyboard edits the dividers from the one next to the chosen pane.
void RowActions::adjustPaneDividers(const CommandInvocation& invocation) {
    JoinedPaneView* joined = joinedView(invocation);
    if (const auto pane = invocation.context.pane(); pane && joined)
        joined->adjustDividers(*pane);
}

// Only the main window has the column.
void RowActions::adjustSidebarWidth(const CommandInvocation& invocation) {
    // The fact behind this command takes no invocation and cannot tell windows apart, so the
    // window is tested here.
    if (window_ && invocation.context.window.isMain())
        window_->split().adjustSidebarWidth();
}

} // namespace lumvane
