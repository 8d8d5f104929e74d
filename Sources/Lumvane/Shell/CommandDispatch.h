#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/window.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/CommandCapture.h"
#include "Lumvane/Shell/CommandFacts.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/Performed.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/WindowRound.h"

namespace lumvane {

// The one road of every command, whether a chord, a menu row, a palette choice or a pane
// button gave it: refused silently where the session list or an open find objects or the closed
// main window does not admit it, landed by the front it came from, checked against the present
// state unless it acts application-wide, then dispatched through its main-menu item with its
// invocation pinned. Main thread only.
class CommandDispatch {
public:
    CommandDispatch(const AppModel& model, const ShellWindows& windows, const DetachedSessions& detached,
                    const WindowRound& round, MenuBar& menuBar);
    ~CommandDispatch();
    CommandDispatch(const CommandDispatch&) = delete;
    CommandDispatch& operator=(const CommandDispatch&) = delete;

    CommandCapture capture;
    CommandFacts facts;
    // Closes the open find of the invocation's window and gives its terminal the keyboard back;
    // installed by the owner of the finds.
    std::function<void(const CommandInvocation&)> dismissFind;
    // A paste reached the program of this terminal (the clipboard answers on a later turn);
    // installed by the owner of the sessions.
    std::function<void(TimestampedTerminalView&)> pasted;

    Performed perform(Action action, const CommandInvocation& invocation);
    // For the window in front; with nothing to capture only what acts application-wide runs.
    Performed performCaptured(Action action);
    // The invocation of the command being dispatched; none between commands.
    const std::optional<CommandInvocation>& pinned() const { return pinned_; }
    // A place in the main window with nothing chosen and no window, for a command without one.
    CommandInvocation uncaptured() const;

    // Judges the menus again on the next idle whenever the window becomes or stops being the
    // active one, or its focus widget changes.
    void watch(Gtk::Window& window);

private:
    void reachFirstResponder(Action action, void (*edit)(Gtk::Widget&));

    const AppModel& model_;
    const ShellWindows& windows_;
    MenuBar& menuBar_;
    std::optional<CommandInvocation> pinned_;
    std::vector<sigc::connection> watched_;
};

} // namespace lumvane
