/*
 * Asks which kind of session to start before two sorts of command go ahead, then hands the kind on
 * to the session actions. Both go through askKind, which owns the one sheet and runs the answer
 * only if the invocation is still valid. A split also keeps its question in beside_, filled before
 * the sheet is shown and taken out again when the answer is applied.
 */
#include "Lumvane/Actions/SessionKindActions.h"

#include <algorithm>
#include <utility>

#include "Lumvane/Actions/ActionSlots.h"

namespace lumvane {

void SessionKindActions::install(MenuBar& menuBar) {
    const std::weak_ptr self(self_);
    fillSlot(menuBar, self, Action::chooseSessionKind,
             [](SessionKindActions& actions, Action, const CommandInvocation& invocation, const auto&) {
                 actions.chooseSessionKind(invocation);
             });
    for (const Action beside : {Action::newSessionRightChoosing, Action::newSessionDownChoosing})
        fillSlot(menuBar, self, beside,
                 [](SessionKindActions& actions, Action action, const CommandInvocation& invocation, const auto&) {
                     actions.besideChoosing(action, invocation);
                 });
}

void SessionKindActions::askKind(const CommandInvocation& invocation, Action action, std::string bandTitle,
                                  std::function<void(SessionKindActions&, SessionKind)> answered) {
    Gtk::Window* window = invocation.window.get();
    // kinds_ is set for as long as a sheet is up, so a second request is dropped instead of
    // replacing the first.
    if (kinds_ || window == nullptr)
        return;
    kinds_ = SessionKindSheet::make(model_.lastKind().kind(), std::move(bandTitle));
    // The callback holds a weak pointer and its own copy of the invocation, so an answer that
    // comes after this object is gone does nothing.
    kinds_->show(*window, [self = std::weak_ptr(self_), invocation, action,
                           answered = std::move(answered)](std::optional<SessionKind> kind) {
        const auto held = self.lock();
        if (!held)
            return;
        SessionKindActions& actions = **held;
        // Emptied before the answer runs, so that whatever the answer leads to finds no sheet up
        // and may ask again.
        actions.kinds_.reset();
        // What the command stood on may have gone while the sheet was up.
        if (kind && actions.dispatch_.capture.isValid(invocation, action))
            answered(actions, *kind);
        else if (actions.beside_)
            actions.beside_->cancel();
    });
}

void SessionKindActions::chooseSessionKind(const CommandInvocation& invocation) {
    askKind(invocation, Action::chooseSessionKind, "What runs in the next session",
            [invocation](SessionKindActions& actions, SessionKind kind) {
                static_cast<void>(actions.model_.lastKind().choose(kind));
                actions.actions_.newSession(invocation, kind);
            });
}

void SessionKindActions::besideChoosing(Action action, const CommandInvocation& invocation) {
    const auto direction = besideDirection(action);
    const auto pane = invocation.context.pane();
    // askKind checks kinds_ too, but that would be too late here: beside_ would already have been
    // overwritten under the open sheet.
    if (kinds_ || !direction || !pane)
        return;
    const SessionList list = model_.list();
    const SessionList::Line* line = list.lineContaining(*pane);
    if (!line)
        return;
    const auto* window = invocation.context.window.asSession();
    beside_.emplace(*pane, line->id(), *direction,
                    window ? BesideChoice::Host::window(window->id) : BesideChoice::Host::main(),
                    model_.lastKind().kind());
    const auto row = std::ranges::find_if(line->rows, [&](const SessionList::Row& each) { return each.id == *pane; });
    // With direction right and a row titled build, the band reads: What runs to the right of
    // “build”.
    const std::string place = *direction == PaneTree::Direction::right ? "What runs to the right of " : "What runs below ";
    askKind(invocation, action, place + "\u201c" + (row == line->rows.end() ? line->rows.front() : *row).title + "\u201d",
            [action, invocation](SessionKindActions& actions, SessionKind kind) {
                actions.besideAnswered(action, invocation, kind);
            });
}

// The split is asked again of the place as it is now: the pane may have closed, its window gone
// or its room shrunk while the sheet was up.
void SessionKindActions::besideAnswered(Action action, const CommandInvocation& invocation, SessionKind kind) {
    if (!beside_)
        return;
    // Taken out first, so beside_ is empty on both ways out from here, whether or not the split is
    // confirmed.
    BesideChoice choice = *std::exchange(beside_, std::nullopt);
    static_cast<void>(choice.choice.choose(kind));
    const auto confirmed = choice.confirm(dispatch_.facts.place(invocation));
    if (!confirmed)
        return;
    static_cast<void>(model_.lastKind().beside(*confirmed, true));
    actions_.newSessionBeside(action, invocation, *confirmed);
}

} // namespace lumvane
