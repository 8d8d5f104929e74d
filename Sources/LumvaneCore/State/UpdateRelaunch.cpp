/*
 * Decides whether a quit counts as an update's. willRelaunch sets the flags; reason and quitEvent
 * both use up announced, so whichever runs first gets it, while waiting stays set until aborted.
 */
#include "LumvaneCore/State/UpdateRelaunch.h"

namespace lumvane {

using Reason = QuitDecision::Reason;

void UpdateRelaunch::willRelaunch(bool reusingQuestion) {
    announced = true;
    waiting = true;
    reusesQuestion = reusingQuestion;
}

Reason UpdateRelaunch::reason(Reason event) {
    if (!announced) return event;
    announced = false;
    return event == Reason::person ? Reason::update : event;
}

std::optional<Reason> UpdateRelaunch::quitEvent(Reason reason, std::optional<std::string_view> senderIdentifier) {
    // Copied first, because the flags below are cleared whatever the reason for the quit.
    const bool wasAnnounced = announced;
    const bool questionHandlesIt = wasAnnounced && reusesQuestion && reason == Reason::person;
    announced = false;
    reusesQuestion = false;
    if (questionHandlesIt) return std::nullopt;
    const Reason working = wasAnnounced && reason == Reason::person ? Reason::update : reason;
    if (reason != Reason::person) return working;
    if (senderIdentifier == updaterIdentifier) return Reason::update;
    // waiting outlives the announcement, so a later person's quit without a sender still counts as
    // an update.
    if ((!senderIdentifier || senderIdentifier->empty()) && waiting) return Reason::update;
    return working;
}

} // namespace lumvane
