/*
 * Holds a quit in one of three phases, so that a second request joins the quit under way instead
 * of starting another.
 */
#include "LumvaneCore/Sessions/QuitRequest.h"

namespace lumvane {

using Reason = QuitDecision::Reason;

QuitRequest::Step QuitRequest::request(Reason reason, bool sheetInFront) {
    if (std::holds_alternative<Phase::Idle>(phase_.value)) {
        phase_ = Phase::pending(reason);
        return sheetInFront ? Step::dismissThenTerminate : Step::terminate;
    }
    if (std::holds_alternative<Phase::Asking>(phase_.value))
        return reason == Reason::update ? Step::ignore : Step::answerYes;
    const Reason pending = std::get<Phase::Pending>(phase_.value).reason;
    // A pending update yields only to a system reason, while a pending person's reason yields to
    // whatever comes next.
    if (pending == Reason::person || QuitDecision::isSystem(reason)) phase_ = Phase::pending(reason);
    return Step::ignore;
}

Reason QuitRequest::reason(Reason event) {
    const auto* pending = std::get_if<Phase::Pending>(&phase_.value);
    if (!pending) return event;
    const Reason held = pending->reason;
    phase_ = Phase::idle();
    // With an update held, a person's event still gives the update, and a system event gives
    // itself.
    return held == Reason::person || QuitDecision::isSystem(event) ? event : held;
}

void QuitRequest::asked() { phase_ = Phase::asking(); }

std::optional<bool> QuitRequest::answer(bool yes) {
    if (!std::holds_alternative<Phase::Asking>(phase_.value)) return std::nullopt;
    phase_ = Phase::idle();
    return yes;
}

void QuitRequest::settled() {
    // An open question is left alone here, because its answer is still to come.
    if (std::holds_alternative<Phase::Pending>(phase_.value)) phase_ = Phase::idle();
}

} // namespace lumvane
