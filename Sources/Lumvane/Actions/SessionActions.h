#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/aboutdialog.h>
#include <gtkmm/window.h>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Model/Notifier.h"
#include "Lumvane/Shell/CommandFacts.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordFront.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/WindowRound.h"

namespace lumvane {

// The handlers of the session, pane, view and application actions, and the answers to the
// model's waiting sessions and to a clicked banner. Each handler looks again at what changed since
// the dispatch judged its command and refuses silently (does nothing) when it no longer holds.
// Actions log nothing: the sessions they start and close log themselves. Main thread only.
class SessionActions {
public:
    SessionActions(AppModel& model, DetachedSessions& detached, WindowRound& round, Notifier& notifier,
                   CommandFacts& facts, ShellWindows& shell);
    ~SessionActions();
    SessionActions(const SessionActions&) = delete;
    SessionActions& operator=(const SessionActions&) = delete;

    ActionRoutines routines;

    // Fills the actions' slots of the menu.
    void install(MenuBar& menuBar);
    // The routines show what they change in the main window, and its list and pane toggles act
    // through them; `present` brings the window in front.
    void reach(MainWindow& window, std::function<void()> present);

    // A kind whose program the login shell did not find before has the shell asked again first;
    // the session is made once it has answered, on what the command stands on then.
    void newSession(const CommandInvocation& invocation, SessionKind kind);
    // Opens a session of the kind beside the invocation's pane, right or down by `action`.
    void newSessionBeside(Action action, const CommandInvocation& invocation, SessionKind kind);
    void closeSession(const CommandInvocation& invocation);
    void stopSession(const CommandInvocation& invocation);
    void toggleFullScreen(const CommandInvocation& invocation, const ChordFront::Target& target);
    void changeTextSize(Action action);
    void copySessionID(const CommandInvocation& invocation);
    void about(const CommandInvocation& invocation);

    // Whether a session's waiting banner may be posted: only while it is on no screen the user
    // looks at.
    bool shouldPost(const Uuid& session) const;

private:
    // Runs `then` once the model knows what a new session of `kind` runs, unless the actions are
    // gone by then.
    void whenKindIsKnown(SessionKind kind, std::function<void(SessionActions&)> then);
    void openNewSession(const CommandInvocation& invocation, SessionKind kind);
    void openNewSessionBeside(Action action, const CommandInvocation& invocation, SessionKind kind);
    // The frames a host last laid the row out in.
    std::optional<PaneFrames> laidOut(const WindowRound::Window& host, const PaneTree& row) const;
    void startedWaiting(const AppModel::SessionPointer& session);
    std::optional<std::string> projectName(const Session& session) const;
    // The closing change with the model's new selection kept in it.
    void closeSelected(const AppModel::SessionPointer& session);
    void closeHeader(const CommandInvocation& invocation);
    Gtk::Window* hostWindow(const CommandInvocation& invocation, const ChordFront::Target& target) const;

    AppModel& model_;
    DetachedSessions& detached_;
    Notifier& notifier_;
    const CommandFacts& facts_;
    std::unique_ptr<Gtk::AboutDialog> about_;
    std::shared_ptr<SessionActions*> self_ = std::make_shared<SessionActions*>(this);
};

} // namespace lumvane
