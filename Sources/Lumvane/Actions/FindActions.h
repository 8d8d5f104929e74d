#pragma once

#include <memory>
#include <optional>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Shell/CommandRoad.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Windows/TerminalFindController.h"

namespace lumvane {

// Find in terminal as commands: opening the bar on the session a command chose, searching again
// with its query, and what the command road asks of an open find (its refusals, the keys it takes
// while the bar has the keyboard, closing it before a surface that takes the keyboard). Main
// thread only.
class FindActions {
public:
    FindActions(ActionRoutines& routines, MainWindow& window);
    FindActions(const FindActions&) = delete;
    FindActions& operator=(const FindActions&) = delete;

    void install(MenuBar& menuBar, CommandRoad& road);

    void findInTerminal(const CommandInvocation& invocation);
    void findAgain(TerminalFind::Direction direction, const CommandInvocation& invocation);

    // The joined view of a window of ours.
    JoinedPaneView* joinedView(const WindowRound::Window& host) const;
    // The find open in the window, if any.
    TerminalFindController* openFind(const WindowRound::Window& host) const;
    // The open find the keys of the active window meet, if any.
    TerminalFindController* activeFind() const;
    std::optional<CommandFacts::Find> facts(const CommandInvocation& invocation) const;

private:
    std::optional<std::string> refusal(JoinedPaneView& view, const TerminalSession& session) const;

    ActionRoutines& routines_;
    MainWindow& window_;
    std::shared_ptr<FindActions*> self_ = std::make_shared<FindActions*>(this);
};

} // namespace lumvane
