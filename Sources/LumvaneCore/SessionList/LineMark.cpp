/*
 * Reduces a line's session states to one mark and finds the first waiting session.
 */
#include "LumvaneCore/SessionList/LineMark.h"

#include <algorithm>

namespace lumvane {

LineMark lineMark(std::span<const SessionState> states) {
    // Two passes, so a waiting state at the end still beats a working one at the front; an empty
    // span ends as `blank`.
    if (std::ranges::find(states, SessionState::waiting) != states.end()) return LineMark::dot;
    if (std::ranges::find(states, SessionState::working) != states.end()) return LineMark::ring;
    return LineMark::blank;
}

std::optional<Uuid> firstWaiting(std::span<const Uuid> sessions,
                                 const std::function<SessionState(const Uuid&)>& state) {
    for (const auto& session : sessions) {
        if (state(session) == SessionState::waiting) return session;
    }
    return std::nullopt;
}

} // namespace lumvane
