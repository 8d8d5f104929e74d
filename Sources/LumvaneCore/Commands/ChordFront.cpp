/*
 * Decides where a chord's action goes, given what is in front: the main window, a session window,
 * a panel or the settings. The front is a variant, and target() hands the action to the routing
 * function for the case it holds. Each function tests broad groups before single actions, and that
 * order settles actions that belong to two groups. Both hashes at the end share one helper that
 * mixes the case with the ids it carries.
 */
#include "LumvaneCore/Commands/ChordFront.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

using Target = ChordFront::Target;

// Text size, the waiting walk, window cycling, about, updates, settings and quit mean the same
// whichever window is in front.
bool isApplicationWide(Action action) {
    switch (action) {
    case Action::biggerText:
    case Action::smallerText:
    case Action::actualSize:
    case Action::goToWaitingSession:
    case Action::nextWindow:
    case Action::about:
    case Action::checkForUpdates:
    case Action::settings:
    case Action::quit: return true;
    default: return false;
    }
}

// The actions that walk the main window's rows and workspaces.
bool walksTheMainWindow(Action action) {
    switch (action) {
    case Action::nextSession:
    case Action::previousSession:
    case Action::nextWorkspace:
    case Action::previousWorkspace: return true;
    // Tests whether a position exists, not its value: selectWorkspace4 has position 4, so it
    // counts as a walk.
    default: return sessionPosition(action) || workspacePosition(action);
    }
}

// Never unavailable: what is not application-wide stays with the main window.
Target fromMainWindow(Action action) { return isApplicationWide(action) ? Target::app() : Target::mainWindow(); }

Target fromSessionWindow(Action action, const ChordFront::SessionWindow& front) {
    if (isApplicationWide(action))
        return Target::app();
    // newWorkspace joins the walks here, but from the settings it is unavailable.
    if (walksTheMainWindow(action) || action == Action::newWorkspace)
        return Target::mainWindowForward();
    switch (action) {
    case Action::newSession:
    case Action::chooseSessionKind:
    case Action::newProject:
    case Action::projectSettings:
    case Action::workspaceSettings:
    case Action::adjustPaneDividers:
    case Action::commandPalette:
    case Action::shortcutMap: return Target::context();
    case Action::newSessionRight:
    case Action::newSessionRightChoosing:
    case Action::newSessionDown:
    case Action::newSessionDownChoosing:
    case Action::separateSession:
    case Action::focusPaneLeft:
    case Action::focusPaneRight:
    case Action::focusPaneUp:
    case Action::focusPaneDown: return Target::inWindow(front.window);
    case Action::closeSession:
    case Action::stopSession:
    case Action::renameSession:
    case Action::copySessionID:
    case Action::copy:
    case Action::paste:
    case Action::selectAll:
    case Action::findInTerminal:
    case Action::findNextInTerminal:
    case Action::findPreviousInTerminal: return Target::session(front.focus);
    case Action::toggleFullScreen: return Target::fullScreen(front.window);
    // Left over are detaching, joining and moving rows, collapsing a project, and the sidebar and
    // session list actions.
    default: return Target::unavailable();
    }
}

Target fromPanel(Action action) {
    // Must come before the application-wide test, which goToWaitingSession would also pass,
    // sending it to the app instead of the panel.
    if (belongsToAPanelInFront(action))
        return Target::panel();
    return isApplicationWide(action) ? Target::app() : Target::mainWindow();
}

Target fromSettings(Action action) {
    if (isApplicationWide(action))
        return Target::app();
    if (walksTheMainWindow(action))
        return Target::mainWindowForward();
    switch (action) {
    // The chord that closes a session elsewhere closes the settings here.
    case Action::closeSession: return Target::closeSettings();
    case Action::commandPalette:
    case Action::shortcutMap:
    case Action::copy:
    case Action::paste:
    case Action::selectAll: return Target::context();
    default: return Target::unavailable();
    }
}

// Mixes in whichever of these three members the payload has. A payload member under another name
// would stay out of the hash until a branch is added for it.
template <typename Case>
void hashPayload(std::size_t& seed, const Case& payload) {
    if constexpr (requires { payload.window; })
        hashCombine(seed, payload.window);
    if constexpr (requires { payload.focus; })
        hashCombine(seed, payload.focus);
    if constexpr (requires { payload.session; })
        hashCombine(seed, payload.session);
}

template <typename Variant>
std::size_t hashCase(const Variant& value) {
    // Starting from the case index keeps two cases with the same id from hashing alike by design;
    // a case without ids hashes to its index alone.
    std::size_t seed = value.index();
    std::visit([&](const auto& payload) { hashPayload(seed, payload); }, value);
    return seed;
}

} // namespace

// A key session window outranks an open main window. With neither there is no front, so the caller
// must handle none.
std::optional<ChordFront> ChordFront::acting(bool mainWindowIsOpen, const std::optional<TreeChange::Window>& keySessionWindow) {
    if (keySessionWindow)
        return sessionWindow(keySessionWindow->id, keySessionWindow->focus);
    if (mainWindowIsOpen)
        return mainWindow();
    return std::nullopt;
}

// In a session window the walk starts from that window's focus and ignores the selection; the
// other fronts pass the selection through, even when it is none.
std::optional<Uuid> ChordFront::waitingWalkOrigin(const std::optional<Uuid>& selection) const {
    if (const auto* window = std::get_if<SessionWindow>(&value))
        return window->focus;
    return selection;
}

ChordFront::Target ChordFront::target(Action action) const {
    if (const auto* window = std::get_if<SessionWindow>(&value))
        return fromSessionWindow(action, *window);
    if (std::holds_alternative<Panel>(value))
        return fromPanel(action);
    if (std::holds_alternative<Settings>(value))
        return fromSettings(action);
    // The main window is what remains after the three tests; a new kind of front would land here
    // too unless given its own.
    return fromMainWindow(action);
}

} // namespace lumvane

std::size_t std::hash<lumvane::ChordFront>::operator()(const lumvane::ChordFront& front) const noexcept {
    return lumvane::hashCase(front.value);
}

std::size_t std::hash<lumvane::ChordFront::Target>::operator()(const lumvane::ChordFront::Target& target) const noexcept {
    return lumvane::hashCase(target.value);
}
