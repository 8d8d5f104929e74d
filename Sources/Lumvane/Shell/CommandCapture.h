#pragma once

#include <functional>
#include <optional>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/SessionList/SessionListFocus.h"

namespace lumvane {

// Takes a command's place from the window in front, and says later whether a place taken earlier
// still fits. Reads the model, the shell's windows and the detached windows; changes nothing.
// Main thread only.
class CommandCapture {
public:
    // Whether the main window's session list holds the keyboard, and the item its focus rests on.
    struct ListFocus {
        bool focused = false;
        std::optional<SessionListFocus::Item> item;
    };

    CommandCapture(const AppModel& model, const ShellWindows& windows, const DetachedSessions& detached)
        : model_(model), windows_(windows), detached_(detached) {}

    // Installed by the owner of the session list; no list focus while unset.
    std::function<ListFocus()> listFocus;

    // From the active window: the settings window, a session window of a detached row in a project,
    // else the main window while it is open. A panel's place is the window it covers. None when no
    // window of these kinds is in front.
    std::optional<CommandInvocation> capture() const;

    // Its window lives and its context fits the present state, for the action or for none.
    bool isValid(const CommandInvocation& invocation, std::optional<Action> action) const;
    // The same over the list of every project gathered already, for a pass asking of many actions.
    bool isValid(const CommandInvocation& invocation, std::optional<Action> action,
                 const SessionList& everyProject) const;

    // One list over every session of every project: where a session window's session is found.
    SessionList everyProject() const;

private:
    std::optional<CommandContext> fromSessionWindow(std::uint64_t id, const ShellWindows::SessionWindow& window) const;
    CommandContext fromMainWindow() const;
    CommandContext::Main mainShows() const;

    const AppModel& model_;
    const ShellWindows& windows_;
    const DetachedSessions& detached_;
};

} // namespace lumvane
