#pragma once

#include <memory>
#include <optional>

#include "Lumvane/Actions/SessionActions.h"
#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Sheets/SessionKindSheet.h"
#include "Lumvane/Shell/CommandDispatch.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/MenuBar.h"
#include "LumvaneCore/Panes/BesideChoice.h"

namespace lumvane {

// The new-session actions that ask for the kind first, in a sheet over the window the command
// came from: a session of its own, or one beside a pane. The sheet is kept while it is up and the
// answer applied once it comes, if the command still stands; one sheet at a time. Main thread only.
class SessionKindActions {
public:
    SessionKindActions(AppModel& model, SessionActions& actions, const CommandDispatch& dispatch)
        : model_(model), actions_(actions), dispatch_(dispatch) {}
    SessionKindActions(const SessionKindActions&) = delete;
    SessionKindActions& operator=(const SessionKindActions&) = delete;

    // Fills the actions' slots of the menu.
    void install(MenuBar& menuBar);

    // Asks for the kind of the next session, starting at the last one chosen.
    void chooseSessionKind(const CommandInvocation& invocation);
    // Asks for the kind of a session opened beside the invocation's pane, right or down by
    // `action`; the split is judged again against the place as it is once the answer comes.
    void besideChoosing(Action action, const CommandInvocation& invocation);

    SessionKindSheet* kinds() const { return kinds_.get(); }
    // The question of a session opened beside a pane, while its sheet is up or once it was
    // cancelled.
    const std::optional<BesideChoice>& besideChoice() const { return beside_; }

private:
    // Shows the kind sheet; `answered` runs with the kind while the invocation still stands.
    void askKind(const CommandInvocation& invocation, Action action, std::string bandTitle,
                 std::function<void(SessionKindActions&, SessionKind)> answered);
    void besideAnswered(Action action, const CommandInvocation& invocation, SessionKind kind);

    AppModel& model_;
    SessionActions& actions_;
    const CommandDispatch& dispatch_;
    std::shared_ptr<SessionKindSheet> kinds_;
    std::optional<BesideChoice> beside_;
    std::shared_ptr<SessionKindActions*> self_ = std::make_shared<SessionKindActions*>(this);
};

} // namespace lumvane
