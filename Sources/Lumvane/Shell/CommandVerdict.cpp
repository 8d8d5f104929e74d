/*
 * Decides from gathered facts whether an action may run, and finds the note that explains a
 * refused close. The checks run in a fixed order: the admitted set, then a panel in front, then
 * the action's own rule, and the first refusal ends it. Nothing is stored between calls.
 */
#include "Lumvane/Shell/CommandVerdict.h"

#include "LumvaneCore/Commands/ChordFront.h"

namespace lumvane {

// No admitted set means no limit; a set that is present but empty refuses every action.
bool CommandVerdict::available(Action action, const Facts& facts) {
    if (facts.admitted && !facts.admitted->contains(action))
        return false;
    // A panel in front takes every chord but the application's own.
    if (facts.panelInFront && ChordFront::panel().target(action) != ChordFront::Target::app())
        return false;
    return ownRule(action, facts);
}

// A pane in the context gives close a session to act on, so no note is due even where the header
// would decline.
std::optional<std::string> CommandVerdict::closeNote(const Facts& facts, const Keymap& keymap, const KeyLabels& labels) {
    if (facts.context.pane() || !facts.onProjectHeader || !facts.onProjectHeader->declines(Action::closeSession))
        return std::nullopt;
    return facts.onProjectHeader->note(keymap, labels);
}

bool CommandVerdict::ownRule(Action action, const Facts& facts) {
    const CommandContext& context = facts.context;
    const bool session = context.pane().has_value();
    const Responder& responder = facts.responder;
    const bool terminal = responder.kind == Responder::Kind::terminal;
    const bool text = responder.kind == Responder::Kind::text;
    // The position and next/previous actions leave before the switch, whose default would answer
    // true even with no row or workspace to go to.
    if (sessionPosition(action) || action == Action::nextSession || action == Action::previousSession)
        return context.rowDestination(action, facts.mainList, facts.workspaces, facts.windows).has_value();
    if (workspacePosition(action) || action == Action::nextWorkspace || action == Action::previousWorkspace)
        return context.workspaceDestination(action, facts.workspaces).has_value();
    switch (action) {
    case Action::projectSettings: return context.project.has_value();
    case Action::closeSession:
        // The settings window or a pane is enough by itself; otherwise there must be a project
        // header that does not decline.
        return context.window.isSettings() || session ||
               (facts.onProjectHeader && !facts.onProjectHeader->declines(Action::closeSession));
    case Action::stopSession:
    case Action::detachSession:
    case Action::renameSession:
    case Action::findInTerminal: return session;
    case Action::moveUp: return facts.canMoveUp;
    case Action::moveDown: return facts.canMoveDown;
    case Action::focusSessionList: return context.window.isMain();
    case Action::adjustPaneDividers: return facts.canAdjustPaneDividers;
    case Action::adjustSidebarWidth: return facts.canAdjustSidebarWidth;
    case Action::biggerText: return facts.textSize.canGrow();
    case Action::smallerText: return facts.textSize.canShrink();
    case Action::actualSize: return !facts.textSize.isActual();
    case Action::goToWaitingSession: return facts.anyoneWaiting;
    // A round of 1 has no other window to go to, so 2 is the least that allows this.
    case Action::nextWindow: return facts.windowsInRound >= 2;
    case Action::copySessionID: return facts.hasCopyableID;
    // With a terminal focused, nothing selected and text on the clipboard, copy is false while
    // paste and selectAll are true. A read-only text widget refuses paste whatever the clipboard
    // holds.
    case Action::copy: return (terminal || text) && responder.hasSelection;
    case Action::paste: return (terminal || (text && responder.editable)) && facts.clipboardHasText;
    case Action::selectAll: return terminal || text;
    case Action::checkForUpdates: return facts.updaterCanCheck;
    default: return true;
    }
}

} // namespace lumvane
