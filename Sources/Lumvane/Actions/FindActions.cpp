/*
 * Connects the menu's find slots and the command road's find hooks to the find bar of the joined
 * pane view that a command or key press concerns. Each slot and hook holds the owner weakly, so
 * one called after the owner is gone does nothing or answers with nothing. The window in the
 * invocation's context picks the view, and the context's pane picks the session. Validation and
 * the opening itself go through one refusal check, so the menu and the action judge by the same
 * rule.
 */
#include "Lumvane/Actions/FindActions.h"

#include "Lumvane/Actions/ActionSlots.h"
#include "Lumvane/Windows/SessionWindow.h"

namespace lumvane {

FindActions::FindActions(ActionRoutines& routines, MainWindow& window) : routines_(routines), window_(window) {}

void FindActions::install(MenuBar& menuBar, CommandRoad& road) {
    const std::weak_ptr self(self_);
    fillSlot(menuBar, self, Action::findInTerminal,
             [](FindActions& actions, Action, const CommandInvocation& invocation, const auto&) {
                 actions.findInTerminal(invocation);
             });
    // The direction is captured for each slot, so both actions share one handler body.
    for (const auto& [action, direction] : {std::pair{Action::findNextInTerminal, TerminalFind::Direction::next},
                                           std::pair{Action::findPreviousInTerminal, TerminalFind::Direction::previous}})
        fillSlot(menuBar, self, action,
                 [direction](FindActions& actions, Action, const CommandInvocation& invocation, const auto&) {
                     actions.findAgain(direction, invocation);
                 });
    road.dispatch.facts.views.find = [self](const CommandInvocation& invocation) -> std::optional<CommandFacts::Find> {
        const auto held = self.lock();
        return held ? (*held)->facts(invocation) : std::nullopt;
    };
    road.dispatch.dismissFind = [self](const CommandInvocation& invocation) {
        if (const auto held = self.lock())
            if (auto* find = (*held)->openFind(invocation.context.window))
                find->dismiss(true);
    };
    // The key handler is stored in the same road whose dispatch it refers to, so the road must
    // stay at its address for as long as the handler can be called.
    CommandDispatch& dispatch = road.dispatch;
    road.intercepts.find.intercept = [self, &dispatch](const KeyPress& press) {
        const auto held = self.lock();
        auto* find = held ? (*held)->activeFind() : nullptr;
        return find != nullptr &&
               find->intercept(press, [&dispatch](Action action) { static_cast<void>(dispatch.performCaptured(action)); });
    };
}

// A session window is looked up by id at each call, because it can have closed since the
// invocation was made; the answer is null then. A host that is not a session window falls through
// to the main window's view, which callers test for null as well. Use the pointer at once and
// don't keep it.
JoinedPaneView* FindActions::joinedView(const WindowRound::Window& host) const {
    if (const auto* window = host.asSession()) {
        SessionWindow* shown = routines_.sessionWindow(window->id);
        return shown != nullptr ? &shown->panes() : nullptr;
    }
    return window_.pane().joined();
}

TerminalFindController* FindActions::openFind(const WindowRound::Window& host) const {
    JoinedPaneView* view = joinedView(host);
    // hasTerminalFind is asked before terminalFind, so a view without a find is never asked for
    // one. A find that exists but has no state counts as closed.
    if (view == nullptr || !view->hasTerminalFind() || !view->terminalFind().state())
        return nullptr;
    return &view->terminalFind();
}

TerminalFindController* FindActions::activeFind() const {
    // The main window comes first, then the session windows in the order of their ids. If the main
    // window's find is open but inactive and window 3's entry window is active, the loop passes
    // the first and returns the find of window 3.
    std::vector<WindowRound::Window> hosts{WindowRound::Window::main()};
    for (const auto& [id, window] : routines_.sessionWindows())
        hosts.push_back(WindowRound::Window::session(id));
    for (const auto& host : hosts) {
        auto* find = openFind(host);
        if (find != nullptr && find->entryWindow() != nullptr && find->entryWindow()->is_active())
            return find;
    }
    return nullptr;
}

std::optional<std::string> FindActions::refusal(JoinedPaneView& view, const TerminalSession& session) const {
    // The session must have a terminal, as it is dereferenced untested. Visible means shown as a
    // direct child of this very view: a terminal sitting in another window's view counts as not
    // visible here.
    const auto& terminal = *session.terminal();
    const bool visible = terminal.get_parent() == &view && terminal.is_visible();
    const auto refused = TerminalFind::refusal(visible, session.session.isStopped, view.findWidth(session.session.id));
    return refused ? std::optional<std::string>(*refused) : std::nullopt;
}

std::optional<CommandFacts::Find> FindActions::facts(const CommandInvocation& invocation) const {
    // The two halves are filled independently. Without an open find, ownsInput and hasQuery keep
    // their defaults; without a view or a session, refusal stays empty, so an empty refusal alone
    // does not prove there is a terminal to search.
    CommandFacts::Find found;
    if (auto* find = openFind(invocation.context.window)) {
        found.ownsInput = find->ownsInput();
        found.hasQuery = find->hasQuery();
    }
    JoinedPaneView* view = joinedView(invocation.context.window);
    const auto session = routines_.session(invocation.context.pane());
    if (view != nullptr && session)
        found.refusal = refusal(*view, *session);
    return found;
}

void FindActions::findInTerminal(const CommandInvocation& invocation) {
    JoinedPaneView* view = joinedView(invocation.context.window);
    const auto session = routines_.session(invocation.context.pane());
    if (view == nullptr || !session)
        return;
    // The refusal is worked out afresh when the command runs, and a refused find is recorded on
    // the view for this session instead of opening the bar.
    if (refusal(*view, *session)) {
        view->recordFindRefusal(*session);
        return;
    }
    view->openFind(session);
}

void FindActions::findAgain(TerminalFind::Direction direction, const CommandInvocation& invocation) {
    if (auto* find = openFind(invocation.context.window); find != nullptr && find->hasQuery())
        find->search(direction);
}

} // namespace lumvane
