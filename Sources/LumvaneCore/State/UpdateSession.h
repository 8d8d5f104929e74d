#pragma once

#include <cstddef>
#include <functional>

#include "LumvaneCore/State/UpdateControls.h"

namespace lumvane {

// Whether the updater has already answered the update session in progress (found an update,
// found none, or aborted), so that a session left open after its answer does not hold the controls.
struct UpdateSession {
    bool answered = false;

    // The updater answered; its in-progress flag at that moment.
    void answer(bool sessionInProgress) { answered = sessionInProgress; }
    // The session ended: the next one starts unanswered.
    void sessionChanged(bool inProgress) {
        if (!inProgress) answered = false;
    }
    // Never unavailable: that belongs to an application without an updater.
    UpdateControls controls(bool canCheck, bool sessionInProgress) const {
        return canCheck && (answered || !sessionInProgress) ? UpdateControls::ready : UpdateControls::checking;
    }

    friend bool operator==(const UpdateSession&, const UpdateSession&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::UpdateSession> {
    std::size_t operator()(const lumvane::UpdateSession& session) const noexcept {
        return std::hash<bool>{}(session.answered);
    }
};
