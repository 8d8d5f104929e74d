/*
 * Takes each quit from its request to the program's end or back to work. request() acts on the
 * step that the shared QuitRequest returns, terminate() either ends at once through the hook or
 * puts the sheet up, and the sheet's end comes back through ended(). quitting_ holds the open
 * sheet, asked_ the reason the end will be given and coveredMain_ what to restore after a no. The
 * hooks main, showMain, question and terminate are called without a check, so they must be set.
 */
#include "Lumvane/Shell/QuitFlow.h"

#include <glibmm/main.h>

#include "LumvaneCore/State/Diagnostics.h"

namespace lumvane {

using Reason = QuitDecision::Reason;

QuitFlow::QuitFlow(QuitRequest& request, Hooks hooks) : request_(request), hooks_(std::move(hooks)) {}

// self_ goes first, so a callback that runs while the sheet is torn down finds its weak pointer
// expired and leaves this flow alone.
QuitFlow::~QuitFlow() {
    self_.reset();
    quitting_.reset();
}

bool QuitFlow::asking() const { return request_.phase() == QuitRequest::Phase::asking(); }

void QuitFlow::quitCommand() { request(Reason::person); }

void QuitFlow::quitAsked(Reason reason, std::optional<std::string_view> sender) {
    // None: the question that was open when the relaunch was announced handles this quit.
    if (const auto held = relaunch_->quitEvent(reason, sender))
        request(*held);
}

void QuitFlow::request(Reason reason) {
    switch (request_.request(reason, hooks_.sheetInFront && hooks_.sheetInFront())) {
    case QuitRequest::Step::terminate:
        terminate(reason);
        break;
    case QuitRequest::Step::dismissThenTerminate:
        if (hooks_.dismissSheets)
            hooks_.dismissSheets();
        // The end waits for an idle turn of the main loop instead of running inside the dismissal.
        // If the flow is gone by then, nothing happens.
        Glib::signal_idle().connect_once([self = std::weak_ptr<QuitFlow*>(self_), reason] {
            if (const auto held = self.lock())
                (*held)->terminate(reason);
        });
        break;
    case QuitRequest::Step::ignore:
        break;
    case QuitRequest::Step::answerYes:
        // A log out or shut down while the question is up ends as the system asked: no update is
        // installed on the way out.
        if (QuitDecision::isSystem(reason))
            asked_ = reason;
        answer(QuitPress::quit, reason == Reason::person ? "quit" : "system");
        break;
    }
}

void QuitFlow::terminate(Reason event) {
    const Reason reason = relaunch_->reason(request_.reason(event));
    const QuitDecision decision = QuitDecision::decide(reason, hooks_.loss, QuitDecision::asks);
    if (std::holds_alternative<QuitDecision::Now>(decision.value)) {
        hooks_.terminate(reason);
        return;
    }
    request_.asked();
    if (hooks_.hideMap)
        hooks_.hideMap();
    askBeforeQuitting(reason);
}

void QuitFlow::askBeforeQuitting(Reason reason) {
    asked_ = reason;
    // Stays empty when the sheet covers the settings window, which tells putMainBack() to leave
    // the main window alone.
    coveredMain_.reset();
    Gtk::Window* over = hooks_.activeSettings ? hooks_.activeSettings() : nullptr;
    if (over == nullptr) {
        over = hooks_.main();
        // Read before showMain() changes it: read afterwards, a hidden window would count as shown
        // and would not be hidden again after a no.
        coveredMain_ = coveredState(*over);
        if (*coveredMain_ != Covered::shown)
            hooks_.showMain();
    }
    const std::weak_ptr<QuitFlow*> self(self_);
    quitting_ = QuitSheet::make([self] {
        const auto held = self.lock();
        return held ? (*held)->hooks_.question((*held)->relaunch_->verb()) : QuitQuestion({}, "Quitting");
    });
    if (Gtk::Window* window = quitting_->host().window(); window != nullptr && hooks_.opened)
        hooks_.opened(*window);
    quitting_->show(*over, [self](bool yes) {
        if (const auto held = self.lock())
            (*held)->ended(yes);
    });
}

void QuitFlow::answer(QuitPress press, std::string_view by) {
    if (press == QuitPress::nothing)
        return;
    const bool yes = press == QuitPress::quit;
    // The request takes the answer before the sheet ends, because ended() treats a request that is
    // still asking as one nobody answered.
    if (!request_.answer(yes))
        return;
    Diagnostics::recordUnder(Diagnostics::quitCategory, Diagnostics::quitAnswered(yes, by));
    if (quitting_) {
        quitting_->answer = yes;
        quitting_->end();
    }
}

// A sheet that ended any other way than by an answer (its window went or hid) answers no, so that
// the request does not stay asking and a later quit can still finish.
void QuitFlow::ended(bool yes) {
    // Emptying quitting_ first keeps the answer() call below from ending the sheet a second time,
    // while the local pointer keeps the sheet alive until this method returns.
    const auto sheet = std::move(quitting_);
    if (asking()) {
        answer(QuitPress::cancel, "window");
        yes = false;
    }
    if (yes) {
        // An update that aborted while the question was up leaves a person's quit.
        const bool updating = asked_ != Reason::update || relaunch_->waiting;
        // updating is true for each reason but an update whose relaunch no longer waits, so a
        // person's or system's reason passes unchanged and only that stale update becomes a
        // person's quit.
        hooks_.terminate(updating ? asked_ : Reason::person);
        return;
    }
    putMainBack();
    request_.settled();
    if (hooks_.settled)
        hooks_.settled();
}

void QuitFlow::putMainBack() {
    Gtk::Window* main = coveredMain_ ? hooks_.main() : nullptr;
    if (main == nullptr)
        return;
    if (*coveredMain_ == Covered::hidden)
        main->set_visible(false);
    else if (*coveredMain_ == Covered::minimised)
        main->minimize();
}

QuitFlow::Covered QuitFlow::coveredState(Gtk::Window& window) {
    if (!window.get_visible())
        return Covered::hidden;
    // A visible window without a surface, or whose surface is no toplevel, counts as shown.
    GdkSurface* surface = window.get_surface() ? window.get_surface()->gobj() : nullptr;
    const bool minimised = surface != nullptr && GDK_IS_TOPLEVEL(surface) &&
                           (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) != 0;
    return minimised ? Covered::minimised : Covered::shown;
}

void QuitFlow::reconsider() {
    if (quitting_)
        quitting_->reconsider();
}

void QuitFlow::refreshKeyLabels() {
    if (quitting_)
        quitting_->refreshKeyLabels();
}

} // namespace lumvane
