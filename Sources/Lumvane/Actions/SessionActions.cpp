/*
 * Carries out the commands on sessions, on the view and on the application, and posts a notice
 * when a session starts waiting. The constructor ties the model, the notifier and the command
 * facts to this object, install fills the menu, and reach fills routines.main with closures over
 * the main window's parts. A session command then finds its session through the routines, changes
 * the model or applies a TreeChange, and settles so that the windows show the result. Steps
 * through routines.main that can run before reach test their function first. Waiting takes the
 * other direction: the model reports it, shouldPost weighs what is on screen, and the notifier
 * posts or withdraws under the session's id.
 */
#include "Lumvane/Actions/SessionActions.h"

#include <algorithm>
#include <utility>

#include <gdkmm/clipboard.h>
#include <gdkmm/display.h>
#include <glibmm/main.h>

#include "Lumvane/Actions/ActionSlots.h"
#include "LumvaneCore/Panes/TreeAct.h"
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"
#include "LumvaneCore/Sessions/NewSessionDirectory.h"
#include "LumvaneCore/State/InformationList.h"
#include "LumvaneCore/State/UpdateControls.h"

namespace lumvane {

namespace {

// Copies the plain sessions out of the shared pointers, in the same order, for grouping by
// project. Each pointer is dereferenced, so the list must hold no null entries.
std::vector<Session> values(const std::vector<AppModel::SessionPointer>& sessions) {
    std::vector<Session> found;
    found.reserve(sessions.size());
    for (const auto& each : sessions)
        found.push_back(each->session);
    return found;
}

// Gives none when the list is absent, the key is missing or the value is not a string. The order
// of the tests matters: the value is looked at only once contains has confirmed the key.
std::optional<std::string> informationString(const char* key) {
    const auto& information = InformationList::main();
    if (!information || !information->contains(key) || !(*information)[key].is_string())
        return std::nullopt;
    return (*information)[key].get<std::string>();
}

// Whether the user has any window of the program in front.
bool anyWindowInFront() {
    const auto toplevels = Gtk::Window::list_toplevels();
    return std::ranges::any_of(toplevels, [](const Gtk::Window* window) { return ShellWindows::inFront(*window); });
}

} // namespace

SessionActions::SessionActions(AppModel& model, DetachedSessions& detached, WindowRound& round, Notifier& notifier,
                               CommandFacts& facts, ShellWindows& shell)
    : routines(model, detached, round, shell), model_(model), detached_(detached), notifier_(notifier), facts_(facts) {
    // The callbacks below share this weak pointer. The model, the notifier and the facts are not
    // owned here and can call at a time of their own, so each callback checks that the actions
    // still exist.
    const std::weak_ptr self(self_);
    // Where the commands' validation finds a row laid out: the routines measure the rooms.
    facts.views.frames = [self](const WindowRound::Window& host, const PaneTree& row) {
        const auto held = self.lock();
        return held ? (*held)->laidOut(host, row) : std::nullopt;
    };
    facts.views.mainRoom = [self] {
        const auto held = self.lock();
        // With the actions gone, the answer is a default Rect and Size.
        if (!held)
            return std::pair<Rect, Size>{};
        const auto layout = (*held)->routines.layout();
        return std::pair(layout.main, layout.cell);
    };
    model_.onStartedWaiting = [self](const AppModel::SessionPointer& session) {
        if (const auto held = self.lock())
            (*held)->startedWaiting(session);
    };
    // A session that no longer waits loses its notice, found by the same id it was posted under.
    model_.onStoppedWaiting = [self](const Uuid& id) {
        if (const auto held = self.lock())
            (*held)->notifier_.withdraw(id);
    };
    notifier_.onOpen = [self](const Uuid& id) {
        if (const auto held = self.lock())
            (*held)->routines.goToSession(id);
    };
}

SessionActions::~SessionActions() {
    // The model and the notifier must outlive this object, since their callbacks are emptied here
    // through references.
    model_.onStartedWaiting = nullptr;
    model_.onStoppedWaiting = nullptr;
    notifier_.onOpen = nullptr;
}

void SessionActions::install(MenuBar& menuBar) {
    const std::weak_ptr self(self_);
    const auto fill = [&](Action action, auto handler) { fillSlot(menuBar, self, action, handler); };
    // The last kind is read when the command runs, not when the menu is filled, so a kind chosen
    // in between counts.
    fill(Action::newSession, [](SessionActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.newSession(invocation, actions.model_.lastKind().kind());
    });
    for (const Action beside : {Action::newSessionRight, Action::newSessionDown})
        fill(beside, [](SessionActions& actions, Action action, const CommandInvocation& invocation, const auto&) {
            actions.newSessionBeside(action, invocation, actions.model_.lastKind().kind());
        });
    fill(Action::closeSession, [](SessionActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.closeSession(invocation);
    });
    fill(Action::stopSession, [](SessionActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.stopSession(invocation);
    });
    fill(Action::toggleSidebar, [](SessionActions& actions, Action, const CommandInvocation&, const auto&) {
        // Empty until reach has run; the command then does nothing.
        if (actions.routines.main.toggleSessionList)
            actions.routines.main.toggleSessionList();
    });
    fill(Action::toggleFullScreen, [](SessionActions& actions, Action, const CommandInvocation& invocation,
                                      const ChordFront::Target& target) { actions.toggleFullScreen(invocation, target); });
    for (const Action size : {Action::biggerText, Action::smallerText, Action::actualSize})
        fill(size, [](SessionActions& actions, Action action, const CommandInvocation&, const auto&) {
            actions.changeTextSize(action);
        });
    fill(Action::copySessionID, [](SessionActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.copySessionID(invocation);
    });
    fill(Action::about, [](SessionActions& actions, Action, const CommandInvocation& invocation, const auto&) {
        actions.about(invocation);
    });
}

std::optional<PaneFrames> SessionActions::laidOut(const WindowRound::Window& host, const PaneTree& row) const {
    // A session window is asked for the frames its own view holds, while the main window's come
    // from the model, filed under the row's id. Either way, none means the row has no known frames
    // there.
    if (const auto* window = host.asSession()) {
        auto* shown = routines.sessionWindow(window->id);
        return shown ? shown->panes().frames() : std::nullopt;
    }
    const auto& frames = model_.mainPaneFrames();
    const auto found = frames.find(row.id);
    return found == frames.end() ? std::nullopt : std::optional(found->second);
}

// Call this once the main window's parts exist. The closures hold the window, its split and its
// sidebar by reference, and the callbacks given to the split and sidebar hold this object
// directly, so both sides must live for as long as either can call the other.
void SessionActions::reach(MainWindow& window, std::function<void()> present) {
    auto& main = routines.main;
    MainSplit& split = window.split();
    SessionSidebar& sidebar = window.sidebar();
    // The split knows its session by id only; the routines turn that into the session itself.
    main.shown = [this, &split] { return routines.session(split.current()); };
    main.showCurrent = [&split](const AppModel::SessionPointer& session, const SessionList& list) {
        split.show(session, list);
    };
    main.showNothing = [&split](const SessionList& list, const std::optional<SidebarSelection>& selection) {
        split.showNothing(list, selection);
    };
    main.showList = [&split](const SessionList& list, const std::optional<SidebarSelection>& selection) {
        split.show(list, selection);
    };
    // The card's margin inside the pane container.
    main.room = [&window]() -> std::optional<Rect> {
        const auto& pane = window.pane();
        // Taken off both sides, so a pane of 816 by 616 leaves a room of 800 by 600. A pane 16
        // wide or less would leave no width at all, and gives none instead of an empty or negative
        // rectangle.
        const double inset = 8;
        if (pane.get_width() <= 2 * inset || pane.get_height() <= 2 * inset)
            return std::nullopt;
        return Rect{0, 0, pane.get_width() - 2 * inset, pane.get_height() - 2 * inset};
    };
    main.present = std::move(present);
    main.isInFront = [&window] { return ShellWindows::inFront(window); };
    main.toggleSessionList = [&split] { split.toggleSessionList(); };
    // On the session's own card: the joined view's when the pane side shows a tree.
    main.acknowledge = [&window](const SessionIDCopy& copy) {
        if (JoinedPaneView* joined = window.pane().joined())
            joined->acknowledge(copy);
        else
            window.pane().acknowledge(copy);
    };
    main.showWorkspaces = [&sidebar](const WorkspaceList& workspaces) { sidebar.show(workspaces); };
    main.revealSession = [&sidebar](const Uuid& id) { sidebar.revealSession(id); };
    main.slideTheList = [&sidebar](WorkspaceSlide::Arriving arriving) { sidebar.slideTheList(arriving); };
    // The split and the sidebar share one test against the detached sessions, so they cannot
    // disagree about which rows have a window of their own.
    split.isDetached = [this](const Uuid& id) { return detached_.contains(id); };
    sidebar.isDetached = split.isDetached;
    // Goes through routines.main, as the menu command does, so both ways of toggling end in the
    // same call. No test is needed because the function was set above.
    split.setOnToggleSidebar([this] { routines.main.toggleSessionList(); });
    sidebar.onChoose = [this](const Uuid& id) {
        // A detached session is shown in its own window, so choosing its row goes there and
        // returns before the main selection is touched.
        if (detached_.contains(id))
            return routines.goToSession(id);
        static_cast<void>(model_.select(id));
        routines.settle();
    };
    sidebar.onChooseProject = [this](const Uuid& project) {
        model_.selectProject(project);
        routines.refresh();
    };
    sidebar.goToWorkspace = [this](const Uuid& workspace) { routines.switchWorkspace(workspace); };
}

// Sessions.

void SessionActions::newSession(const CommandInvocation& invocation, SessionKind kind) {
    // The invocation is captured by copy, since the work is handed to the model to run once the
    // kind is known and must not depend on this call's arguments.
    whenKindIsKnown(kind, [invocation, kind](SessionActions& actions) { actions.openNewSession(invocation, kind); });
}

void SessionActions::newSessionBeside(Action action, const CommandInvocation& invocation, SessionKind kind) {
    whenKindIsKnown(kind, [action, invocation, kind](SessionActions& actions) {
        actions.openNewSessionBeside(action, invocation, kind);
    });
}

void SessionActions::whenKindIsKnown(SessionKind kind, std::function<void(SessionActions&)> then) {
    // The work receives the actions as an argument instead of capturing them. If they are gone by
    // the time the model calls back, the request is dropped.
    model_.whenKindIsKnown(kind, [self = std::weak_ptr(self_), then = std::move(then)] {
        if (const auto held = self.lock())
            then(**held);
    });
}

// The new session follows the selected session's line, in the folder the selection stands on;
// from a window of another workspace the main window turns to that workspace first, since the
// session opens there.
void SessionActions::openNewSession(const CommandInvocation& invocation, SessionKind kind) {
    const CommandContext& context = invocation.context;
    const auto& workspaces = model_.workspaceStore().list().workspaces();
    // The workspace may have been removed since the command was given; then no session is opened.
    const auto workspace = std::ranges::find_if(workspaces, [&](const Workspace& each) { return each.id == context.workspace; });
    if (workspace == workspaces.end())
        return;
    // The sessions are grouped within the command's own workspace, which need not be the current
    // one. When the selection yields no folder, the default folder is used below.
    const auto folder = NewSessionDirectory::directory(context.selection,
                                                       model_.projects().grouped(values(model_.sessions()), *workspace));
    const bool fromSessionWindow = context.window.asSession() != nullptr;
    // Turning comes before opening, and only when the workspaces differ. A command from the main
    // window skips this step.
    if (fromSessionWindow && context.workspace != model_.workspaceStore().list().current().id)
        routines.switchWorkspace(context.workspace);
    static_cast<void>(routines.newSessionIn(folder.value_or(ActionRoutines::defaultFolder()), kind, context.workspace,
                                            context.pane()));
    // The session opens in the main window, so a user who asked from a session window is brought
    // over to see it.
    if (fromSessionWindow && routines.main.present)
        routines.main.present();
}

void SessionActions::openNewSessionBeside(Action action, const CommandInvocation& invocation, SessionKind kind) {
    const auto direction = besideDirection(action);
    const auto pane = invocation.context.pane();
    // A session found here also proves that pane holds a value, which is why it can be
    // dereferenced further down.
    const auto focused = routines.session(pane);
    if (!direction || !focused || !TreeAct::answer(action, facts_.place(invocation)).isAvailable())
        return;
    // The prepared session is neither in the tree nor started yet, so leaving early below needs no
    // undoing.
    const auto prepared = model_.prepareBeside(kind, focused);
    if (!prepared)
        return;
    const auto& [opened, folder] = *prepared;
    // The new session is not yet among those the routines know, so it is given the project of the
    // pane it opens beside. With N opening beside P, asking about N answers with P's project, and
    // asking about any other id goes to the routines.
    const auto projectOf = [&](const Uuid& id) {
        return id == opened->session.id ? routines.projectOf(*pane) : routines.projectOf(id);
    };
    // Without a change the prepared session is dropped: nothing but this call holds it, and it
    // never started.
    const auto change = TreeChange::opening(opened->session.id, *pane, *direction, routines.snapshot(),
                                            routines.layout(focused), projectOf);
    if (!change)
        return;
    // The order matters: the change puts the session in its place, settling shows it, and only
    // then does its program start.
    routines.applyChange(*change, opened, routines.rowPanes(*pane));
    routines.settle();
    ActionRoutines::start(opened, folder);
}

void SessionActions::closeSession(const CommandInvocation& invocation) {
    // The pane comes first. A project's header is closed only when the command's pane leads to no
    // session.
    if (const auto session = routines.session(invocation.context.pane()))
        closeSelected(session);
    else if (invocation.context.project)
        closeHeader(invocation);
}

// The model closes the session before the change is applied: applying only takes the session out
// of the order, and ending its programs is the model's. The change then carries the replacement
// the model selected, which the closing change alone would not know of.
void SessionActions::closeSelected(const AppModel::SessionPointer& session) {
    // Everything from here to the call to close is read while the session is still in the model.
    // Afterwards its row, its project and the selection can no longer be asked for in the same
    // way.
    const Uuid id = session->session.id;
    const TreeChange::State before = routines.snapshot();
    const auto projects = routines.projects();
    const auto closing = TreeChange::closing(id, before, routines.layout(session), projects);
    const auto extra = routines.rowPanes(id);
    const auto project = routines.projectOf(id);
    const bool selected = model_.selection() == SidebarSelection::session(id);
    static_cast<void>(model_.close(session, selected));
    // Without a closing change the session is closed all the same; only the rearranging of the row
    // is skipped.
    if (closing) {
        // Takes the arrangement from the closing change and the selection from the model. If S was
        // selected and the model moved on to T, the candidate has the row without S and T as its
        // selection.
        TreeChange::State candidate = closing->state();
        candidate.selection = model_.selection();
        // The closed session still appears in the state before, so its project is answered from
        // the value saved earlier.
        const auto projectOf = [&](const Uuid& each) { return each == id ? project : routines.projectOf(each); };
        // The layout is measured again here, because the first one was taken for the session that
        // has now closed.
        routines.applyChange(TreeChange(before, std::move(candidate), routines.layout(), projectOf), nullptr, extra);
    }
    routines.settle();
}

void SessionActions::closeHeader(const CommandInvocation& invocation) {
    const auto outcome = model_.closeProject(*invocation.context.project);
    // Any other outcome means that no project was closed here, so the windows are left as they
    // are. The project was already checked by closeSession.
    if (outcome == ProjectClosing::Outcome::closedHere() || outcome == ProjectClosing::Outcome::closedEverywhere())
        routines.settle();
}

void SessionActions::stopSession(const CommandInvocation& invocation) {
    const auto session = routines.session(invocation.context.pane());
    if (!session)
        return;
    // Read before the model acts, since starting or stopping changes what the flag stands for, and
    // needed again at the end to decide about the keyboard.
    const bool startingAgain = session->session.isStopped;
    if (startingAgain)
        model_.startAgain(session);
    else
        model_.stop(session);
    routines.settle();
    // A detached session's window has its row shown again after settling. The window is found by
    // its record first and may still have no open counterpart, hence the second test.
    if (const auto window = detached_.window(session->session.id))
        if (auto* shown = routines.sessionWindow(window->id))
            routines.showWindowRow(*shown);
    // The pane the focus mark stands on is where the user types again.
    if (startingAgain)
        session->terminal()->focusTerminal();
}

// View.

Gtk::Window* SessionActions::hostWindow(const CommandInvocation& invocation, const ChordFront::Target& target) const {
    // A full screen target names its session window by id, and that window wins over the one the
    // command came from. If it is gone the answer is null, with no fallback to the invocation's
    // window.
    if (const auto* full = std::get_if<ChordFront::Target::FullScreen>(&target.value)) {
        auto* window = routines.sessionWindow(full->window);
        return window ? &window->window() : nullptr;
    }
    return invocation.window.get();
}

void SessionActions::toggleFullScreen(const CommandInvocation& invocation, const ChordFront::Target& target) {
    Gtk::Window* window = hostWindow(invocation, target);
    if (!window)
        return;
    // The window's present state decides, so the same command leads in and out.
    if (window->is_fullscreen())
        window->unfullscreen();
    else
        window->fullscreen();
}

// The dispatch judged the size against its bounds already.
void SessionActions::changeTextSize(Action action) {
    // No size after this step means no change, and the setting is not written.
    if (const auto size = model_.settings().settings().textSize.after(action))
        model_.setTextSize(*size);
}

// The project is looked up by the session's directory. Callers that need words turn none into an
// empty name.
std::optional<std::string> SessionActions::projectName(const Session& session) const {
    const auto project = model_.projects().projectFor(session.directory);
    return project ? std::optional(project->name) : std::nullopt;
}

void SessionActions::copySessionID(const CommandInvocation& invocation) {
    const auto session = routines.session(invocation.context.pane());
    // A session can lack an id to copy; then the clipboard keeps what it had and nothing is
    // acknowledged.
    const auto id = session ? session->session.copyableID() : std::nullopt;
    if (!id)
        return;
    Gdk::Display::get_default()->get_clipboard()->set_text(*id);
    const SessionIDCopy copy(session->session, projectName(session->session).value_or(""));
    // The acknowledgement appears where the session is shown. The main window is used only for a
    // session with no detached record: if there is a record but its window is not found, the copy
    // stands without an acknowledgement.
    if (const auto window = detached_.window(session->session.id)) {
        if (auto* shown = routines.sessionWindow(window->id))
            shown->panes().acknowledge(copy);
    } else if (routines.main.acknowledge) {
        routines.main.acknowledge(copy);
    }
}

// Application.

void SessionActions::about(const CommandInvocation& invocation) {
    // Built at the first request and kept, so the version is read only once.
    if (!about_) {
        about_ = std::make_unique<Gtk::AboutDialog>();
        about_->set_program_name("Lumvane");
        about_->set_version(versionLine(informationString("CFBundleShortVersionString"),
                                        informationString("CFBundleVersion")));
        // Closing only hides the dialog; without this GTK would destroy it on close, and the kept
        // dialog could not be presented again.
        about_->set_hide_on_close(true);
    }
    // Set at each request, because the command may come from a different window than last time.
    if (Gtk::Window* window = invocation.window.get())
        about_->set_transient_for(*window);
    about_->present();
}

// Waiting banners.

bool SessionActions::shouldPost(const Uuid& session) const {
    // The function is empty until reach has run, and the main window then counts as not in front.
    const bool mainInFront = routines.main.isInFront && routines.main.isInFront();
    std::unordered_set<Uuid> mainPanes;
    // The panes are filled in only while the main window is in front, so a session lying there
    // behind another window is not taken for one the user sees.
    if (mainInFront && model_.current())
        mainPanes = routines.rowPanes(model_.current()->session.id);
    std::optional<std::uint64_t> keyWindow;
    // Finds the session window in front, if there is one. While another program is in front, this
    // stays empty, mainPanes is empty too, and anyWindowInFront is false.
    for (const auto& [id, window] : routines.sessionWindows())
        if (ShellWindows::inFront(window->window()))
            keyWindow = id;
    return WaitingNotice::shouldPost(anyWindowInFront(), detached_.isOnScreen(session, mainPanes, keyWindow));
}

void SessionActions::startedWaiting(const AppModel::SessionPointer& session) {
    // The title is read before the notice is worded, so the words carry the present one. This
    // happens even when no notice is posted.
    session->readTitle();
    if (!shouldPost(session->session.id))
        return;
    const auto reading = model_.activity().reading(session->session.id);
    // There may be no reading, or one that is no longer a waiting one. The edge is then none, and
    // the notice is worded without it.
    const auto* waiting = reading ? std::get_if<StatusRecords::Reading::Waiting>(&reading->value) : nullptr;
    const auto edge = waiting ? WaitingNotice::edge(waiting->attention) : std::nullopt;
    // Filed under the session's id, which is what withdraws the notice when the waiting ends and
    // what onOpen uses to find the session.
    notifier_.post(WaitingNotice::words(edge, session->session, projectName(session->session).value_or("")),
                   session->session.id);
}

} // namespace lumvane
