/*
 * Puts the actions into one fixed order and words their refusals. The order is built once by
 * matching the action list against the menu list, and the sentences come from plain switches that
 * look at no state, so a caller must already know that the action is refused. `unavailableReason`
 * works from the action alone, while `reason` starts from what the pane layout found and looks at
 * the action in two cases only. Both end in a general sentence, so no value is left without text.
 */
#include "LumvaneCore/Commands/CommandCatalog.h"

namespace lumvane {

const std::vector<Action>& CommandCatalog::actions() {
    static const std::vector<Action> ordered = [] {
        std::vector<Action> all;
        // The menus form the outer loop, so they decide the order first and the declaration order
        // only breaks ties. With menus A and B and actions x (B), y (A), z (B), the result is y,
        // x, z. An action whose menu is not among `allActionMenus` would be left out.
        for (const ActionMenu each : allActionMenus) {
            for (const Action action : allActions) {
                if (menu(action) == each)
                    all.push_back(action);
            }
        }
        return all;
    }();
    return ordered;
}

std::string CommandCatalog::unavailableReason(Action action) {
    // The numbered actions are sorted out before the switch because their sentences carry the
    // number; in the switch they would get the general sentence.
    if (const auto row = sessionPosition(action))
        return "Row " + std::to_string(*row) + " in the main window is absent or already selected.";
    if (const auto workspace = workspacePosition(action))
        return "Workspace " + std::to_string(*workspace) + " is absent or already current.";
    switch (action) {
    case Action::projectSettings: return "No project is selected.";
    case Action::toggleProjectCollapse: return "This project has no sessions.";
    case Action::closeSession: return "There is nothing to close, or the project still has running sessions.";
    case Action::stopSession:
    case Action::detachSession:
    case Action::renameSession: return "No session is selected.";
    case Action::moveUp:
    case Action::moveDown: return "The selected row or project cannot move further.";
    case Action::focusSessionList: return "Use this command in the main window.";
    case Action::adjustPaneDividers: return "This row has no pane dividers.";
    case Action::adjustSidebarWidth: return "Show the sidebar to adjust its width.";
    case Action::biggerText:
    case Action::smallerText:
    case Action::actualSize: return "The text is already at this size limit or actual size.";
    case Action::nextSession:
    case Action::previousSession: return "No further row in the main window.";
    case Action::nextWorkspace:
    case Action::previousWorkspace: return "No further workspace in this direction.";
    case Action::goToWaitingSession: return "No session is waiting.";
    case Action::nextWindow: return "There is no other window.";
    case Action::copySessionID: return "This session has no reported ID.";
    case Action::copy: return "No text can be copied here.";
    case Action::paste: return "No text can be pasted here.";
    case Action::selectAll: return "No text can be selected here.";
    case Action::findInTerminal: return "Choose a session first.";
    case Action::findNextInTerminal:
    case Action::findPreviousInTerminal: return "Open Find and enter text first.";
    case Action::checkForUpdates: return "Updates are checked in the installed app.";
    // An action added without a case here still compiles and gets this sentence.
    default: return "This command is unavailable here.";
    }
}

namespace {

std::string noNeighbour(Action action) {
    switch (action) {
    case Action::focusPaneLeft: return "No pane to the left.";
    case Action::focusPaneRight: return "No pane to the right.";
    case Action::focusPaneUp: return "No pane above.";
    case Action::focusPaneDown: return "No pane below.";
    default: return "There is no neighbouring pane.";
    }
}

} // namespace

std::string CommandCatalog::reason(TreeAct::Reason reason, Action action) {
    using Reason = TreeAct::Reason;
    switch (reason) {
    case Reason::noSession: return "No session is selected.";
    case Reason::notJoined: return "This row has only one pane.";
    case Reason::aloneInProject: return "Only one row in this project.";
    case Reason::tooNarrow: return "There is not enough width for another pane.";
    case Reason::tooShort: return "There is not enough height for another pane.";
    case Reason::depthBound: return "This row has reached its pane depth limit.";
    // The action matters here: joining is refused with a pointer to the main window, anything else
    // with a plain statement about the row.
    case Reason::inItsOwnWindow:
        return action == Action::joinRows ? "Join rows in the main window." : "This row is in its own window.";
    case Reason::noNeighbour: return noNeighbour(action);
    case Reason::notHere: return "This command is unavailable here.";
    case Reason::listFocused: return "Press Return to choose a session first.";
    }
    // The switch has no default, so a compiler can warn of an enumerator without a case; this
    // return covers a value outside the enumerators.
    return "This command is unavailable here.";
}

} // namespace lumvane
