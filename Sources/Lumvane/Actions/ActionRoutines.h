#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "Lumvane/Windows/SessionWindow.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/TreeAct.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/Panes/WindowRound.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/SessionIDCopy.h"
#include "LumvaneCore/Sessions/SessionKind.h"
#include "LumvaneCore/Sessions/WorkspaceSlide.h"

namespace lumvane {

// What every session, pane and window action shares: the state a tree change starts from, the
// rooms it is measured in, a change carried into the model, the detached record and the windows,
// the views shown again afterwards, the shell's repair of the joined rows, and the roads to a
// session and to a workspace. The main window's views are reached through hooks its owner
// installs; a hook not installed does nothing. Main thread only.
class ActionRoutines {
public:
    using SessionPointer = AppModel::SessionPointer;

    // The main window as the routines need it.
    struct MainViews {
        // The session the pane side shows now; none while it shows nothing.
        std::function<SessionPointer()> shown;
        std::function<void(const SessionPointer&, const SessionList&)> showCurrent;
        std::function<void(const SessionList&, const std::optional<SidebarSelection>&)> showNothing;
        std::function<void(const SessionList&, const std::optional<SidebarSelection>&)> showList;
        // The pane container's room (its bounds inset by the card's margin); none before it is laid out.
        std::function<std::optional<Rect>()> room;
        std::function<void()> present;
        // Whether the user sees the main window with the keyboard in it.
        std::function<bool()> isInFront;
        // The session list: a session's line scrolled into view, the slide toward an arriving
        // workspace, and the workspaces its dots and name show.
        std::function<void(const Uuid&)> revealSession;
        std::function<void(WorkspaceSlide::Arriving)> slideTheList;
        std::function<void(const WorkspaceList&)> showWorkspaces;
        // The list column shown or hidden, its width editing ended first.
        std::function<void()> toggleSessionList;
        // The copied-id notice on the main window's pane.
        std::function<void(const SessionIDCopy&)> acknowledge;
        // An open workspace sheet weighs its facts again.
        std::function<void()> reconsiderWorkspaceSheet;
        // The menus are judged again.
        std::function<void()> revalidate;
    };

    ActionRoutines(AppModel& model, DetachedSessions& detached, WindowRound& round, ShellWindows& shell);
    ~ActionRoutines();
    ActionRoutines(const ActionRoutines&) = delete;
    ActionRoutines& operator=(const ActionRoutines&) = delete;

    MainViews main;

    // The live state as a tree change takes it.
    TreeChange::State snapshot() const;
    // The rooms of the main window and of every settled session window, in `measuredBy`'s cells
    // (any live terminal's when none is given: every terminal draws the one font).
    TreeChange::Layout layout(const SessionPointer& measuredBy = nullptr) const;
    // The project of the session's folder.
    std::optional<Uuid> projectOf(const Uuid& session) const;
    TreeChange::ProjectOf projects() const;
    // A change taken in: the model, the detached record, windows gone closed and out of the round,
    // changed windows showing their rows again; then every view is refreshed.
    void applyChange(const TreeChange& change, const SessionPointer& adding, std::unordered_set<Uuid> extra);
    // The views shown again: the main window's current session when it changed, else its list;
    // every session window's titles; an open workspace sheet; the menus.
    void refresh();
    // The shell's repair of the rows and windows, run for the model's repairJoined().
    void repair();
    // Every action and callback ends so.
    void settle();

    // A session brought in front: its own window when detached, else the main window on its
    // workspace with it selected.
    void goToSession(const Uuid& session, std::optional<Uuid> workspace = std::nullopt);
    // A project selected in the main window on its workspace, the main window in front.
    void goToProject(const Uuid& project, const Uuid& workspace);
    void switchWorkspace(const Uuid& workspace);
    // A new session filed in the workspace after `after`'s line, shown, then started.
    SessionPointer newSessionIn(const std::string& folder, SessionKind kind, const std::optional<Uuid>& workspace,
                                const std::optional<Uuid>& after);
    // Starts a shown session's program in the folder, inheriting the program's environment.
    static void start(const SessionPointer& session, const std::optional<std::string>& folder);
    // The folder new sessions open in when nothing selected names one.
    static std::string defaultFolder();

    SessionPointer session(const std::optional<Uuid>& id) const;
    // The panes of the row holding the session, or the session alone.
    std::unordered_set<Uuid> rowPanes(const Uuid& session) const;

    // The open session windows by id. A window is taken in here by whoever opens it.
    void adopt(std::unique_ptr<SessionWindow> window);
    SessionWindow* sessionWindow(std::uint64_t id) const;
    const std::map<std::uint64_t, std::unique_ptr<SessionWindow>>& sessionWindows() const { return windows_; }
    // The session window's row shown again from the record and the model.
    void showWindowRow(SessionWindow& window);
    // The terminal of the session window's focused pane, where its focus mark is, takes the
    // window's keyboard.
    void focusWindowPane(const SessionWindow& window);
    // Every session window reads the latest list on its next frame.
    void readWindowsSoon();
    // The pane becomes the focus of its row and of the session window showing it, which shows
    // its row again, and its terminal takes the keyboard.
    void focusInWindow(const Uuid& pane);

private:
    // Closes a window the record no longer holds: out of the map first, so that its close
    // handler finds nothing to fold back, then blanked, closed and out of the round.
    void tearDown(std::uint64_t id);
    // A session window closed by its user: its panes fold back into the main window.
    void windowClosed(std::uint64_t id);
    // Out of the road's windows and dropped on a later turn: the window object outlives its close.
    void dropLater(std::unique_ptr<SessionWindow> window);

    AppModel& model_;
    DetachedSessions& detached_;
    WindowRound& round_;
    // The windows the command road tells apart: session windows are known there while open.
    ShellWindows& shell_;
    std::map<std::uint64_t, std::unique_ptr<SessionWindow>> windows_;
    std::vector<std::unique_ptr<SessionWindow>> closing_;
    std::shared_ptr<ActionRoutines*> self_ = std::make_shared<ActionRoutines*>(this);
};

} // namespace lumvane
