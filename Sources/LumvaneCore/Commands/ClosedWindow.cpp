/*
 * Derives the live actions of a session or settings window by asking `ChordFront::target` about
 * every action, so a change to that table carries over here; only the set for neither window is
 * written out. Each set is built on first use and then kept, while `admitted` returns a copy.
 */
#include "LumvaneCore/Commands/ClosedWindow.h"

#include "LumvaneCore/Commands/ChordFront.h"

namespace lumvane {

namespace {

// The actions that land somewhere from a front; any session window lands the same actions.
std::unordered_set<Action> liveFrom(const ChordFront& front) {
    std::unordered_set<Action> live;
    for (const Action action : allActions) {
        // Left out by name, because the target test alone lets application-wide actions through.
        if (action != Action::about && action != Action::checkForUpdates &&
            front.target(action) != ChordFront::Target::unavailable())
            live.insert(action);
    }
    return live;
}

} // namespace

const std::unordered_set<Action>& ClosedWindow::liveWhileClosed() {
    static const std::unordered_set<Action> live{Action::quit, Action::settings};
    return live;
}

const std::unordered_set<Action>& ClosedWindow::liveInASessionWindow() {
    // The number and focus go no further than this call, as only the actions are kept.
    static const std::unordered_set<Action> live = liveFrom(ChordFront::sessionWindow(0, Uuid()));
    return live;
}

const std::unordered_set<Action>& ClosedWindow::liveInSettings() {
    static const std::unordered_set<Action> live = liveFrom(ChordFront::settings());
    return live;
}

std::optional<std::unordered_set<Action>> ClosedWindow::admitted(bool windowIsOpen, bool sessionWindowIsKey, bool settingsIsKey) {
    if (windowIsOpen)
        return std::nullopt;
    if (settingsIsKey)
        return liveInSettings();
    if (sessionWindowIsKey)
        return liveInASessionWindow();
    return liveWhileClosed();
}

} // namespace lumvane
