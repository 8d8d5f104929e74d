#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <sigc++/connection.h>

#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/Processes/SessionEnding.h"
#include "LumvaneCore/ProgramOutput/ProgramStatus.h"
#include "LumvaneCore/ProgramOutput/SessionActivity.h"
#include "LumvaneCore/SessionList/MoveDirection.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/SessionOrder.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/FinderDrop.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "LumvaneCore/Sessions/MissingPrograms.h"
#include "LumvaneCore/Sessions/Project.h"
#include "LumvaneCore/Sessions/ProjectClosing.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionCensus.h"
#include "LumvaneCore/Sessions/SessionNaming.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/Sessions/Workspace.h"
#include "LumvaneCore/Sessions/WorkspacePane.h"
#include "LumvaneCore/Sessions/WorkspaceSettings.h"
#include "LumvaneCore/Sessions/WorkspaceStore.h"
#include "LumvaneCore/State/Diagnostics.h"
#include "LumvaneCore/State/InterfaceScale.h"
#include "LumvaneCore/State/SettingsStore.h"
#include "LumvaneCore/State/TerminalTextSize.h"

namespace lumvane {

// The one owner of the live state: every session, the joined rows, the current session and the
// selection, the sessions' status records and the five stores that keep the state between runs.
// Main thread only. Whatever a session or a timer calls back holds the model weakly, so a model
// that is gone is told nothing; the model holds no window, and reports to the windows only
// through the callbacks below.
class AppModel {
public:
    using SessionPointer = std::shared_ptr<TerminalSession>;
    using Recording = TerminalSession::Recording;
    // The installed fixed-pitch families, asked afresh whenever the drawn family is worked out.
    using Families = std::function<std::vector<std::string>()>;

    // What the model reads of the system for its census and state beat: the process table's
    // own readers, unless a benchmark replays recorded answers to time the model's own work.
    struct SystemReaders {
        ProcessTable::Gathering table = ProcessTable::rowsOf;
        ProcessTable::Asking processSession = ProcessTable::session;
        Session::Asking foreground = ProcessTable::foregroundGroup;
        Session::Naming naming = ProcessTable::foregroundProgram;
        ForegroundProgram::ArgumentReading arguments = ProcessTable::boundedArguments;
        Session::Members members = ProcessTable::liveMembers;
        std::function<std::optional<std::string>(pid_t)> workingDirectory = ProcessTable::workingDirectory;
    };

    // Opens the stores in the state folder and restores the sessions; never fails.
    explicit AppModel(Recording record = Diagnostics::record, Families installed = TerminalFonts::families);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    const std::vector<SessionPointer>& sessions() const { return sessions_; }
    const JoinedRows& joined() const { return joined_; }
    const SessionPointer& current() const { return current_; }
    const std::optional<SidebarSelection>& selection() const { return selection_; }
    const SessionActivity& activity() const { return activity_; }
    const ProjectStore& projects() const { return projects_; }
    const WorkspaceStore& workspaceStore() const { return workspaceStore_; }
    // The shell switches and edits workspaces here, then tells the model where it arrived.
    WorkspaceStore& workspaceStore() { return workspaceStore_; }
    const SessionStore& sessionStore() const { return sessionStore_; }
    const LastSessionKind& lastKind() const { return lastKind_; }
    // Written with the state.
    LastSessionKind& lastKind() { return lastKind_; }
    // The agents' programs the login shell did not find, for new sessions of their kinds.
    MissingPrograms& missingPrograms() { return missing_; }
    const SettingsStore& settings() const { return settings_; }
    // The measured frames of the joined rows in the main window, by pane-tree id.
    const std::unordered_map<Uuid, PaneFrames>& mainPaneFrames() const { return mainPaneFrames_; }
    // The main window's pane room the frames were last measured in; none before the first settle.
    const std::optional<Size>& mainPaneRoom() const { return mainPaneRoom_; }

    // Sessions shown in windows of their own; none until the shell says otherwise.
    std::function<std::unordered_set<Uuid>()> detachedPanes = [] { return std::unordered_set<Uuid>{}; };

    std::function<void()> onFirstByte;
    std::function<void()> onTitle;
    // Waiting flags or answered readings changed; once per burst of events.
    std::function<void()> onWaiting;
    // The state beat changed something the session list shows.
    std::function<void()> onListMoved;
    // A waiting session began a new waiting episode.
    std::function<void(const SessionPointer&)> onStartedWaiting;
    // A waiting session stopped waiting, was stopped, or left the model.
    std::function<void(const Uuid&)> onStoppedWaiting;
    // The panes were drawn again in a new font or text size.
    std::function<void()> onTextSize;
    // An appearance change left the panes as they were: only the interface size may differ.
    std::function<void()> onInterfaceScale;
    std::function<void()> onWaitingBanners;
    // The shell's own repair of the rows and windows; once set, it runs instead of the model's.
    std::function<void()> onRepairJoined;
    // A state write left a store unwritten: what changes now is lost at quit.
    std::function<void()> onStateNotKept;

    // Starts the repeating state write; a second call while one runs does nothing.
    void startWritingState(double seconds);
    // Records the live state into the stores and writes each store that changed, in the order
    // sessions, projects, workspaces, last session kind, settings; tells onStateNotKept when one
    // of them could not be written.
    void writeState();
    // Ends every session at quit and collects their process trees before returning.
    void endAll();
    void stop(const SessionPointer& session);
    void startAgain(const SessionPointer& session);
    // Removes one session and ends it; the caller settles the current session and the selection.
    void discard(const SessionPointer& session);
    // Takes the session out for good and ends it; with a replacement, its neighbour in the list (or
    // its project's header) is selected. The new current session when a replacement was chosen.
    SessionPointer close(const SessionPointer& session, bool selectingReplacement);

    // Runs `known` once the model knows what a new session of `kind` runs: at once, unless the
    // login shell did not find the kind's program before; then the shell is asked again on a
    // thread of its own, as its search may take seconds, and `known` runs on the main loop once it
    // has answered, unless the model is gone by then.
    void whenKindIsKnown(SessionKind kind, std::function<void()> known);
    // Runs `known` with the kind of the session a start makes when it restored none: at once,
    // unless the last kind's program must be found first; then the login shell is asked on a
    // thread of its own and `known` runs on the main loop once it has answered, unless the model
    // is gone by then.
    void whenFirstKindIsKnown(std::function<void(FirstSessionKind::Choice)> known);
    // New sessions: in a folder, filed under its project in the workspace (the current one when
    // none is named) and placed after the line holding `after` (at the end without one); current
    // and selected when made for the current workspace. Nothing is started, and the kind is not
    // remembered: only the one the user chose is.
    SessionPointer newSession(const std::string& folder, SessionKind kind, const std::optional<Uuid>& workspace,
                              const std::optional<Uuid>& after);
    // The session to open beside `focused`, outside the model until a change takes it in, with the
    // folder its program is to start in; none when no project covers the focused session.
    std::optional<std::pair<SessionPointer, std::string>> prepareBeside(SessionKind kind, const SessionPointer& focused);

    // Pane trees. Takes in a change's order, rows, selection and current session, and sizes the
    // views of the rows of the `affected` panes. `adding` is the new session the order names.
    void apply(const TreeChange& change, const SessionPointer& adding, const std::unordered_set<Uuid>& affected,
               const TreeChange::Layout& layout);
    // Measures every joined row in the main window's pane room; panes in `excluding` keep their size.
    void settleJoined(Size room, const std::unordered_set<Uuid>& excluding);
    // New divider positions for one row; its frames are measured afresh later.
    void setFractions(const std::unordered_map<PaneTree::Path, double>& fractions, const Uuid& tree);
    // Brings the joined rows back into line with the live sessions.
    void repairJoined();

    // Moves and drops in the session list; the questions only ask.
    bool canMove(MoveDirection direction) const;
    bool move(MoveDirection direction);
    bool wouldTake(const SidebarDrop& drop) const;
    bool take(const SidebarDrop& drop);

    // What programs and the user tell the model about a session.
    void heard(const ProgramStatus::Report& report, const SessionPointer& session);
    void noticed(const SessionPointer& session);
    // The user typed at the session's pane.
    void answered(const SessionPointer& session);
    // The state of every session; on a beat the model also refreshes what the session rows show.
    SessionCensus::States states(bool beat);
    SessionCensus census() const;
    void readWith(SystemReaders readers) { readers_ = std::move(readers); }

    // The session list of the current workspace, built afresh at each read.
    SessionList list() const;
    std::optional<Project> selectedProject() const;
    SessionPointer selectedSession() const;
    // Makes the session current, focused in its joined row and selected; none for an unknown id.
    SessionPointer select(const std::optional<Uuid>& id);
    void selectProject(const Uuid& id);
    // Settles the current session and the selection after the current workspace changed from
    // `left` (at launch: the current workspace itself).
    void arrive(const Workspace& left);

    // Projects and workspaces. The project of the folder (made unless a project has exactly that
    // folder) joins the workspace, the current one when none is named, and is selected there; none
    // for an unknown workspace.
    std::optional<Project> newProject(const std::string& directory, const std::optional<Uuid>& workspace = std::nullopt);
    // A project's name, icon and colour, as its settings sheet answered; none for a project gone.
    std::optional<Project> updateProject(const Uuid& id, std::string_view name, Project::Icon icon,
                                         Project::Colour colour);
    // Folders dropped at a gap among the drawn project groups; the last project is selected.
    void newProjects(const std::vector<std::string>& folders, std::ptrdiff_t droppedAt);
    // The dropped folders that are not already projects of the current workspace.
    std::vector<std::string> foldersWanted(const std::vector<FinderDrop::Item>& items) const;
    // Out of the current workspace; out of the model as well, with its sessions ended, when no
    // other workspace holds it.
    ProjectClosing::Outcome closeProject(const Uuid& id);
    // The facts of the selected project header; none unless one of an existing project is selected.
    std::optional<ProjectClosing::OnHeader> onProjectHeader() const;
    std::optional<WorkspaceSettings> workspaceSettings(const Uuid& workspace) const;
    // Refused while the workspace has running sessions; never the only workspace.
    bool removeWorkspace(const Uuid& id);
    std::optional<SessionNaming> sessionNaming(const Uuid& id) const;
    // A changed name is written at once.
    void rename(const Uuid& id, std::string_view name);

    // The look of the application: each stores the change, applies the interface size and then
    // draws the panes again when their font or text size changed.
    void setTextSize(TerminalTextSize size);
    // None is the system's monospaced font; a family not installed is kept but not drawn.
    void setFontFamily(const std::optional<std::string>& family);
    void setInterfaceScale(InterfaceScale scale);
    // Text size, font and interface size back to their defaults.
    void resetAppearance();
    void setWaitingBanners(bool on);
    // Gives every terminal view the drawn family at the text size. Untold (the desktop's font set
    // changed), it does nothing while the drawn family stays as it was.
    void drawPanes(bool told);
    // The family the panes are drawn in (none: the system's monospaced font), worked out on first use.
    const std::optional<std::string>& drawnFamily();

private:
    using Self = std::weak_ptr<AppModel*>;

    void restore();
    SessionPointer adopt(SessionPointer session);
    // Calls handler with the session while both it and the model are still there.
    template <typename... Arguments>
    std::function<void(Arguments...)> guarded(const SessionPointer& session,
                                              void (AppModel::*handler)(TerminalSession&, Arguments...));
    bool holds(const TerminalSession& session) const;
    SessionPointer pointer(const TerminalSession& session) const;
    std::vector<Session> values() const;

    void heardReport(TerminalSession& session, const ProgramStatus::Report& report);
    void noticedHere(TerminalSession& session);
    void resetHere(TerminalSession& session);
    void promptBeganHere(TerminalSession& session);
    void exitedHere(TerminalSession& session, std::optional<int> exitCode);
    // What the login shell answers about the program is heard by the missing programs first.
    void askTheLoginShell(std::string_view program, std::function<void(bool found)> answered);
    void settledActivity(TerminalSession& session, bool changed);
    void moved(TerminalSession& session, bool episode);
    bool follow(TerminalSession& session, bool episode);
    void settleReportedProgram(TerminalSession& session);
    void title() const;
    void stoppedWaiting(const Uuid& id) const;
    void later(void (AppModel::*step)());
    void redraw();
    void listMoved();

    void standInCurrentWorkspace();
    // The projects the current workspace's list draws, in its order.
    std::vector<Uuid> drawnProjects() const;
    std::vector<SessionPointer> sessionsIn(const Uuid& project) const;
    SessionPointer sessionWith(const Uuid& id) const;
    std::unordered_map<Uuid, SessionPointer> byId() const;
    // Forgets the session's status, detaches it and ends its process; it has left `sessions_`.
    void release(const SessionPointer& session);
    // The sessions `leaving` went from the current workspace's list: the current session and the
    // selection do not stay on them, nor on `project`'s header.
    void settleAfterLeaving(const std::vector<SessionPointer>& leaving, const Uuid& project,
                            const std::optional<Uuid>& replacement);
    std::vector<SessionPointer>::iterator placeAfter(const std::optional<Uuid>& after);
    SessionPointer made(Session session);
    // A new session as the choice for its kind says: a plain terminal standing in for a program
    // the login shell does not find says so.
    SessionPointer made(Session session, const FirstSessionKind::Choice& choice);
    // The tree's frames in the main pane room, in the cells of `measuredBy`'s terminal.
    PaneFrames mainFrames(const PaneTree& tree, const TerminalSession& measuredBy) const;
    void remeasure(const TreeChange::State& state, const std::unordered_map<Uuid, SessionPointer>& lookup,
                   const std::unordered_set<Uuid>& affected, const TreeChange::Layout& layout);
    void releasePanes(const std::vector<PaneTree>& changed, const std::unordered_set<Uuid>& detached);
    std::optional<SessionOrder::Move> sessionMove(MoveDirection direction) const;
    std::optional<std::size_t> projectDestination(MoveDirection direction) const;
    bool reorder(const std::optional<SessionOrder::Move>& move);
    bool placeProject(const Uuid& project, const std::optional<std::size_t>& index);
    bool transfer(const SidebarDrop::Transfer& drop);
    // The project of exactly this folder, made when there is none.
    std::optional<Project> projectOfFolder(const std::string& directory);

    template <typename Edit>
    void changeAppearance(Edit&& edit);
    std::optional<std::string> workedOutFamily() const;

    std::vector<SessionPointer> sessions_;
    JoinedRows joined_;
    std::unordered_map<Uuid, PaneFrames> mainPaneFrames_;
    std::optional<Size> mainPaneRoom_;
    SessionPointer current_;
    SessionActivity activity_;
    Recording record_;
    Families installed_;
    SystemReaders readers_;
    // Unset until first read; none draws with the system's monospaced font.
    std::optional<std::optional<std::string>> drawnFamily_;
    ProjectStore projects_;
    WorkspaceStore workspaceStore_;
    WorkspacePane panes_;
    std::optional<SidebarSelection> selection_;
    LastSessionKind lastKind_;
    MissingPrograms missing_;
    SettingsStore settings_;
    SessionStore sessionStore_;
    sigc::connection writer_;
    bool redrawIsDue_ = false;
    SessionEnding ending_;
    std::shared_ptr<AppModel*> self_ = std::make_shared<AppModel*>(this);
};

} // namespace lumvane
