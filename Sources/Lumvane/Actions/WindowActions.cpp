#include "Lumvane/Actions/WindowActions.h"

#include <utility>

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <glibmm/main.h>

#include "Lumvane/Actions/ActionSlots.h"
#include "LumvaneCore/Panes/TreeAct.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/ProgramOutput/WaitingSessions.h"
#include "LumvaneCore/Sessions/SessionWindowFrame.h"

namespace lumvane {

namespace {

// The card's margin in its container, kept round a detached window's panes.
constexpr double cardInset = 8;

// The monitor the window stands on, else the display's first; none without a display.
std::optional<Rect> monitorArea(Gtk::Window* window) {
    const auto display = Gdk::Display::get_default();
    if (!display)
        return std::nullopt;
    Glib::RefPtr<Gdk::Monitor> monitor;
    if (window != nullptr && window->get_surface())
        monitor = display->get_monitor_at_surface(window->get_surface());
    if (!monitor)
        monitor = std::dynamic_pointer_cast<Gdk::Monitor>(display->get_monitors()->get_object(0));
    if (!monitor)
        return std::nullopt;
    Gdk::Rectangle area;
    monitor->get_geometry(area);
    return Rect(area.get_x(), area.get_y(), area.get_width(), area.get_height());
}

} // namespace

WindowActions::WindowActions(AppModel& model, DetachedSessions& detached, WindowRound& round,
                             ActionRoutines& routines, const CommandFacts& facts, const CommandCapture& capture)
    : model_(model), detached_(detached), round_(round), routines_(routines), facts_(facts), capture_(capture) {}

WindowActions::~WindowActions() {
    if (main_)
        main_->sidebar().onDetach = nullptr;
}

void WindowActions::install(MenuBar& menuBar) {
    const auto fill = [&menuBar, self = std::weak_ptr(self_)](Action action, auto handler) {
        fillSlot(menuBar, self, action, handler);
    };
    fill(Action::detachSession, [](WindowActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.detach(invocation.context.selection);
    });
    fill(Action::nextWindow, [](WindowActions& actions, Action, const CommandInvocation&, const auto&) {
        actions.nextWindow();
    });
    fill(Action::goToWaitingSession, [](WindowActions& actions, Action, const CommandInvocation&, const auto&) {
        actions.goToWaitingSession();
    });
}

void WindowActions::reach(MainWindow& window) {
    main_ = &window;
    window.sidebar().onDetach = [self = std::weak_ptr(self_)](const Uuid& session) {
        const auto held = self.lock();
        if (!held)
            return;
        static_cast<void>((*held)->model_.select(session));
        (*held)->detach(SidebarSelection::session(session));
    };
    installCallbacks(window.pane());
}

// Detaching.

void WindowActions::detach(const std::optional<SidebarSelection>& selection) {
    const SessionList list = model_.list();
    const auto verdict = detached_.detach(selection, &list);
    if (const auto* fresh = std::get_if<DetachedSessions::Detaching::Detach>(&verdict.value))
        open(fresh->session);
    else if (const auto* shown = std::get_if<DetachedSessions::Detaching::BringForward>(&verdict.value))
        routines_.goToSession(shown->session);
}

// The main window lets go of the panes before the new window takes them: a pane's terminal moves
// only out of a view that no longer holds it.
void WindowActions::open(const Uuid& session) {
    const auto record = detached_.window(session);
    if (!record)
        return;
    const Size smallest = main_ ? main_->sizes().small : Size{};
    auto window = std::make_unique<SessionWindow>(record->id, model_.workspaceStore().list().current().id,
                                                  frameSize(smallest), smallest);
    if (main_)
        main_->split().relinquish(record->panes);
    installCallbacks(*window);
    if (opened)
        opened(*window);
    routines_.adopt(std::move(window));
    routines_.goToSession(session);
    routines_.settle();
}

// GTK places no window of ours, so only the frame's size is applied: the card is taken to stand
// at the monitor's top left corner, from where the cascade step is measured.
Size WindowActions::frameSize(Size smallest) const {
    const auto room = routines_.main.room ? routines_.main.room() : std::nullopt;
    const Size card = room ? room->size() : smallest;
    const Rect visible = monitorArea(main_).value_or(Rect(0, 0, card.width + 2 * cardInset, card.height + 2 * cardInset));
    const Rect cascadingOff(visible.minX(), visible.maxY() - card.height, card.width, card.height);
    return SessionWindowFrame::frame(card, cascadingOff, cardInset, smallest, visible).size();
}

void WindowActions::installCallbacks(SessionWindow& window) {
    const std::weak_ptr self(self_);
    const std::uint64_t id = window.id;
    auto& pane = window.pane();
    pane.onChoose = [self](const Uuid& chosen) {
        if (const auto held = self.lock())
            (*held)->routines_.focusInWindow(chosen);
    };
    pane.setTreeAnswer([self, id](Action action, const Uuid& on) {
        const auto held = self.lock();
        return held ? (*held)->answer(WindowRound::Window::session(id), action, on)
                    : TreeAct::Answer::unavailable(TreeAct::Reason::notHere);
    });
    pane.treeAct = [self, id](Action action, const Uuid& on) {
        if (const auto held = self.lock())
            (*held)->act(id, action, on);
    };
    pane.onFractions = [self, id](const Uuid& tree, const JoinedPaneView::Fractions& fractions) {
        if (const auto held = self.lock())
            (*held)->dividersMoved(id, tree, fractions);
    };
}

// The main window's row is the model's: the pane chosen there becomes the current session.
void WindowActions::installCallbacks(PaneContainer& panes) {
    const std::weak_ptr self(self_);
    panes.onChoose = [self](const Uuid& pane) {
        if (const auto held = self.lock())
            (*held)->chooseInMain(pane);
    };
    panes.setTreeAnswer([self](Action action, const Uuid& pane) {
        const auto held = self.lock();
        return held ? (*held)->answer(WindowRound::Window::main(), action, pane)
                    : TreeAct::Answer::unavailable(TreeAct::Reason::notHere);
    });
    panes.onFractions = [self](const Uuid& tree, const JoinedPaneView::Fractions& fractions) {
        if (const auto held = self.lock())
            (*held)->dividersMoved(std::nullopt, tree, fractions);
    };
    // The pane takes the focus first, so that the command captured from the window stands on it.
    panes.treeAct = [self](Action action, const Uuid& pane) {
        const auto held = self.lock();
        if (!held)
            return;
        (*held)->chooseInMain(pane);
        if ((*held)->performCaptured)
            (*held)->performCaptured(action);
    };
}

void WindowActions::chooseInMain(const Uuid& pane) {
    static_cast<void>(model_.select(pane));
    routines_.settle();
}

void WindowActions::dividersMoved(std::optional<std::uint64_t> window, const Uuid& tree,
                                  const JoinedPaneView::Fractions& fractions) {
    model_.setFractions(fractions, tree);
    routines_.settle();
    if (auto* shown = window ? routines_.sessionWindow(*window) : nullptr)
        routines_.showWindowRow(*shown);
}

// While the list holds the main window's keyboard a command is taken for the line its focus rests
// on, which chooses no session for a pane's button to act on.
TreeAct::Answer WindowActions::answer(const WindowRound::Window& host, Action action, const Uuid& pane) const {
    if (host.isMain())
        if (const auto invocation = capture_.capture();
            invocation && invocation->context.window.isMain() && invocation->context.localFocusRefusal(action))
            return TreeAct::Answer::unavailable(TreeAct::Reason::listFocused);
    return TreeAct::answer(action, facts_.place(pane, host, false));
}

// A strip's button acts for its own pane: that pane takes the window's focus first, so that the
// command captured from the window stands on it.
void WindowActions::act(std::uint64_t window, Action action, const Uuid& pane) {
    const auto record = detached_.windows().find(window);
    if (record == detached_.windows().end() || !record->second.panes.contains(pane))
        return;
    if (record->second.focus != pane)
        routines_.focusInWindow(pane);
    if (performCaptured)
        performCaptured(action);
}

// The round.

void WindowActions::nextWindow() {
    if (const auto next = round_.next())
        bringForward(*next);
}

void WindowActions::bringForward(const WindowRound::Window& window) {
    if (const auto* session = window.asSession()) {
        if (auto* shown = routines_.sessionWindow(session->id))
            shown->window().present();
    } else if (window.isMain()) {
        if (routines_.main.present)
            routines_.main.present();
    } else if (settings.show) {
        settings.show();
    }
}

// The walk to waiting sessions.

std::optional<std::uint64_t> WindowActions::keySessionWindow() const {
    for (const auto& [id, window] : routines_.sessionWindows())
        if (window->window().is_active())
            return id;
    return std::nullopt;
}

// It starts from the focused pane of the session window in front, else from the main window's
// selected session, and goes across every workspace and window.
void WindowActions::goToWaitingSession() {
    std::optional<TreeChange::Window> key;
    if (const auto id = keySessionWindow())
        if (const auto found = detached_.windows().find(*id); found != detached_.windows().end())
            key = found->second;
    const auto front = ChordFront::acting(main_ != nullptr && main_->get_visible(), key);
    const auto& selection = model_.selection();
    const auto* selected = selection ? selection->asSession() : nullptr;
    const auto origin = front ? front->waitingWalkOrigin(selected ? std::optional(selected->id) : std::nullopt)
                              : std::nullopt;
    const WaitingSessions waiting(model_.workspaceStore().list(), capture_.everyProject(), detached_.ids());
    if (const auto next = waiting.next(origin))
        routines_.goToSession(*next);
}

} // namespace lumvane
