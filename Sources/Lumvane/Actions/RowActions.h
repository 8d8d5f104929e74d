#pragma once

#include <memory>
#include <optional>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/CommandFacts.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordFront.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/TreeAct.h"

namespace lumvane {

// The actions on rows and panes and the list's own controls: joining a line with its neighbour and
// separating a pane from its row, moving the focus between the panes of a row, moving lines and
// projects up and down, going to a row of the main window, and handing the keyboard to the list,
// to the dividers or to the column's width, or folding a project. Each looks again at the present state before it acts and refuses silently
// when its command no longer holds; the refusal's words are the command answer's. Main thread only.
class RowActions {
public:
    RowActions(AppModel& model, ActionRoutines& routines, DetachedSessions& detached, CommandFacts& facts);
    ~RowActions();
    RowActions(const RowActions&) = delete;
    RowActions& operator=(const RowActions&) = delete;

    // Fills the actions' slots of the menu.
    void install(MenuBar& menuBar);
    // The list's controls act on the main window's list and split; the command facts learn from
    // them what can move and what is folded.
    void reach(MainWindow& window);

    void joinRows(const CommandInvocation& invocation);
    void separateSession(const CommandInvocation& invocation);
    void focusPane(Action action, const CommandInvocation& invocation);
    void move(Action action);
    void goToRow(Action action, const CommandInvocation& invocation, const ChordFront::Target& target);
    void toggleProjectCollapse(const CommandInvocation& invocation);
    void focusSessionList();
    void adjustPaneDividers(const CommandInvocation& invocation);
    void adjustSidebarWidth(const CommandInvocation& invocation);

private:
    // The place of the invocation when the action may act there, else none.
    std::optional<TreeAct::Place> placeFor(Action action, const CommandInvocation& invocation) const;
    // The joined view of the command's window; none while it shows no row of panes.
    JoinedPaneView* joinedView(const CommandInvocation& invocation) const;

    AppModel& model_;
    ActionRoutines& routines_;
    DetachedSessions& detached_;
    CommandFacts& facts_;
    MainWindow* window_ = nullptr;
    std::shared_ptr<RowActions*> self_ = std::make_shared<RowActions*>(this);
};

} // namespace lumvane
