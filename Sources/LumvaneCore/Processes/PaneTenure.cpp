/*
 * Tracks one start of a pane's process from began, through an optional settled, to end, which
 * hands over the root and leaves the tenure empty for another start.
 */
#include "LumvaneCore/Processes/PaneTenure.h"

namespace lumvane {

bool PaneTenure::acquired(const PtyReading& before, const PtyReading& after) {
    return after.shellPid != 0 && after.generation != before.generation;
}

bool PaneTenure::began(const PtyReading& before, const PtyReading& after, const Naming& naming, const WasFree& wasFree) {
    if (!acquired(before, after))
        return false;
    started = naming(after.shellPid);
    numberWasFree = started ? wasFree(started->pid) : false;
    // Set even when naming found no process, so that end still retires the terminal although it
    // has no root to give.
    holdsPty = true;
    return true;
}

bool PaneTenure::settled(const ProcessIdentity& answer) {
    if (!started || !started->isSameProcess(answer) || *started == answer)
        return false;
    started = answer;
    return true;
}

std::optional<SessionRoot> PaneTenure::root() const {
    if (!started)
        return std::nullopt;
    return SessionRoot{*started, numberWasFree};
}

std::optional<SessionRoot> PaneTenure::end(const Settling& settling, const std::function<void()>& retire) {
    std::optional<SessionRoot> answer;
    if (started)
        answer = SessionRoot{settling(*started), numberWasFree};
    started.reset();
    numberWasFree = false;
    if (holdsPty) {
        // Cleared before the call, so an end made from within retire does not retire twice.
        holdsPty = false;
        retire();
    }
    return answer;
}

} // namespace lumvane
