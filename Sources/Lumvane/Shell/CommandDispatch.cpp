/*
 * Joins the menu bar to the capture and the facts, and passes each command through a row of
 * refusals before its menu item performs it. perform() takes an invocation made earlier, perhaps
 * in another window; performCaptured() makes one from the window in front and passes it to
 * perform(). The invocation is pinned from just before an open find is dismissed until the menu
 * item returns, so code running underneath can ask which place the command came from. The menu's
 * hooks hold this object, so it must detach them before it goes.
 */
#include "Lumvane/Shell/CommandDispatch.h"

#include "Lumvane/Shell/FirstResponder.h"
#include "LumvaneCore/ProgramOutput/TerminalFind.h"

namespace lumvane {

// facts keeps a reference to capture, so capture is declared first: it is built before facts and
// destroyed after it.
CommandDispatch::CommandDispatch(const AppModel& model, const ShellWindows& windows, const DetachedSessions& detached,
                                 const WindowRound& round, MenuBar& menuBar)
    : capture(model, windows, detached), facts(model, windows, detached, round, capture), model_(model),
      windows_(windows), menuBar_(menuBar) {
    menuBar_.validation = {
        [this] { return capture.capture(); },
        [this] { return uncaptured(); },
        [this](Action action, const CommandInvocation& invocation) { return facts.answer(action, invocation); },
        [this](const CommandInvocation& invocation) {
            // One pass serves the whole menu, so the session lists are built once. The answers
            // follow the order of allActions, which is how a reader matches answer to action.
            CommandFacts::Pass pass(facts, invocation);
            std::vector<CommandAnswer> answers;
            answers.reserve(allActions.size());
            for (const Action action : allActions)
                answers.push_back(pass.answer(action));
            return answers;
        },
    };
    menuBar_.onAction = [this](Action action) { performCaptured(action); };
    reachFirstResponder(Action::copy, &FirstResponder::copy);
    menuBar_.fill(Action::paste, [this](const CommandInvocation& invocation, const ChordFront::Target&) {
        if (Gtk::Widget* responder = invocation.firstResponder.get())
            FirstResponder::paste(*responder, [this](TimestampedTerminalView& view) {
                if (pasted)
                    pasted(view);
            });
    });
    reachFirstResponder(Action::selectAll, &FirstResponder::selectAll);
}

// The menu and the windows outlive the road.
CommandDispatch::~CommandDispatch() {
    menuBar_.onAction = {};
    menuBar_.validation = {};
    for (auto& connection : watched_)
        connection.disconnect();
}

// The edits act on the focus widget the command came with, wherever the keyboard is now.
void CommandDispatch::reachFirstResponder(Action action, void (*edit)(Gtk::Widget&)) {
    menuBar_.fill(action, [edit](const CommandInvocation& invocation, const ChordFront::Target&) {
        if (Gtk::Widget* responder = invocation.firstResponder.get())
            edit(*responder);
    });
}

// With no window to hold, this invocation does not pass isValid(), so perform() runs it only for
// an action whose target is app().
CommandInvocation CommandDispatch::uncaptured() const {
    return {CommandContext(WindowRound::Window::main(), model_.workspaceStore().list().current().id, std::nullopt,
                           std::nullopt, std::nullopt),
            {}, {}, windows_.panelInFront()};
}

Performed CommandDispatch::perform(Action action, const CommandInvocation& invocation) {
    if (invocation.context.localFocusRefusal(action))
        return Performed::refused;
    const auto find = facts.find(invocation);
    if (TerminalFind::localRefusal(action, find && find->ownsInput))
        return Performed::refused;
    // No set means no limit. A set names the sole actions allowed, and it binds application-wide
    // ones too, because it is asked before the target is.
    if (const auto admitted = facts.admitted(); admitted && !admitted->contains(action))
        return Performed::refused;
    const ChordFront front = invocation.panelInFront ? ChordFront::panel() : invocation.context.front();
    const ChordFront::Target target = front.target(action);
    // What acts application-wide runs whatever the place it was given in.
    if (target != ChordFront::Target::app()) {
        // Asked before the validity check, so the panel's own action is handed back as notOurs
        // even when the place beneath has gone stale. With a panel in front, whatever is neither
        // this nor application-wide is refused just below.
        if (target == ChordFront::Target::panel())
            return Performed::notOurs;
        if (target == ChordFront::Target::unavailable() || !capture.isValid(invocation, action) ||
            invocation.panelInFront)
            return Performed::refused;
    }
    // The menu item may itself give another command, so the outer invocation is kept and put back.
    // If A gives B, pinned_ goes from A to B, back to A, and then to none.
    const auto outer = std::exchange(pinned_, invocation);
    if (find && TerminalFind::localRoute(action) == TerminalFind::LocalRoute::surface && dismissFind)
        dismissFind(invocation);
    const Performed performed = menuBar_.perform(action, invocation, target);
    pinned_ = outer;
    menuBar_.revalidateSoon();
    return performed;
}

Performed CommandDispatch::performCaptured(Action action) {
    if (const auto invocation = capture.capture())
        return perform(action, *invocation);
    // The main window's front is asked because uncaptured() names the main window as its place.
    // Other actions stop here, before an invocation is made for them.
    if (ChordFront::mainWindow().target(action) != ChordFront::Target::app())
        return Performed::refused;
    return perform(action, uncaptured());
}

void CommandDispatch::watch(Gtk::Window& window) {
    watched_.push_back(window.property_is_active().signal_changed().connect([this] { menuBar_.revalidateSoon(); }));
    watched_.push_back(
        window.property_focus_widget().signal_changed().connect([this] { menuBar_.revalidateSoon(); }));
}

} // namespace lumvane
