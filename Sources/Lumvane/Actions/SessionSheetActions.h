#pragma once

#include <memory>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Sheets/SessionNameSheet.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/MenuBar.h"

namespace lumvane {

// The session actions that ask first, in a sheet over the window the command came from: renaming a
// session. Each keeps its sheet while it is up and applies the answer; one sheet at a time. Main
// thread only.
class SessionSheetActions {
public:
    explicit SessionSheetActions(AppModel& model) : model_(model) {}
    SessionSheetActions(const SessionSheetActions&) = delete;
    SessionSheetActions& operator=(const SessionSheetActions&) = delete;

    // Fills the actions' slots of the menu.
    void install(MenuBar& menuBar);

    // Asks for the selected session's name; refused without one or without its window.
    void renameSession(const CommandInvocation& invocation);

    SessionNameSheet* naming() const { return naming_.get(); }

private:
    AppModel& model_;
    std::shared_ptr<SessionNameSheet> naming_;
    std::shared_ptr<SessionSheetActions*> self_ = std::make_shared<SessionSheetActions*>(this);
};

} // namespace lumvane
