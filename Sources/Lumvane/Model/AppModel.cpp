/*
 * Holds the running state of the application's sessions and carries each change between the
 * stores, the terminals and the callbacks its owner sets. Sessions are made or restored, wired by
 * adopt, listed in sessions_, and leave through release, which unhooks them before their processes
 * are ended. Edits change the state in memory at once; a main-loop timer brings it to disk through
 * writeState. What programs report goes through activity_ and follow into the sessions' waiting
 * flags, and redraws are put off to the main loop. Callbacks that may outlive the model hold it
 * weakly and do nothing once it is gone.
 */
#include "Lumvane/Model/AppModel.h"

#include <algorithm>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>

#include <glibmm/main.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "LumvaneCore/State/TerminalFont.h"
#include "Lumvane/Shell/OnMainLoop.h"
#include "Lumvane/Shell/ProcessEnvironment.h"
#include "LumvaneCore/Panes/BesideDirectory.h"
#include "LumvaneCore/Panes/StoppedPane.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/ProgramOutput/PromptTitle.h"

namespace lumvane {

namespace {

// Between the polite signals and the forced end of a session's processes.
constexpr double endingGrace = 2.0;

// Keeps the projects' order; the constructor hands the result to the workspace store.
std::vector<Uuid> ids(const std::vector<Project>& projects) {
    std::vector<Uuid> found;
    found.reserve(projects.size());
    for (const auto& project : projects)
        found.push_back(project.id);
    return found;
}

// Turns the terminal's -1 for no pseudo-terminal into none, so a negative descriptor never gets
// further than here. Descriptor 0 counts as a real one.
std::optional<int> ptyOf(const TerminalSession& session) {
    const int descriptor = session.terminal()->childDescriptor();
    return descriptor >= 0 ? std::optional(descriptor) : std::nullopt;
}

// A line of our own in the session's terminal, below what its program printed.
void say(TimestampedTerminalView& terminal, const std::string& line) { terminal.feed(line + "\r\n"); }

} // namespace

// The workspace store is built from the ids of the projects already loaded, so projects_ has to be
// initialised before it. Members are initialised in the order of their declaration, not of this
// list, so that declaration order must not be swapped.
AppModel::AppModel(Recording record, Families installed)
    : record_(std::move(record)), installed_(std::move(installed)), projects_(ProjectStore::defaultPath()),
      workspaceStore_(WorkspaceStore::defaultPath(), ids(projects_.projects())),
      lastKind_(LastSessionKind::defaultPath()), settings_(SettingsStore::defaultPath()),
      sessionStore_(SessionStore::defaultPath()), ending_(endingGrace, ProcessTable::snapshot) {
    InterfaceSize::shared().set(settings_.settings().interfaceScale);
    restore();
    // At launch the workspace left and the one arrived at are the same. arrive first remembers the
    // restored current session for it, then looks up which session to show, and falls back on a
    // project when there is none.
    arrive(workspaceStore_.list().current());
}

// The timeout's slot keeps asking to be called again, so it goes on firing until it is
// disconnected here or in endAll.
AppModel::~AppModel() { writer_.disconnect(); }

// A stored session no project covers can only come from damage: the projects file lost or set
// aside, or a kill between the writes of the sessions and the projects. Dropping it would lose
// its conversation at the next write, so it is kept under a project made for its folder, shown
// in the current workspace.
void AppModel::restore() {
    // Missing projects are made inside this loop because the grouping after it sorts the sessions
    // by project.
    for (const auto& stored : sessionStore_.sessions()) {
        if (!projects_.projectFor(stored.directory)) {
            const Project made = projects_.projectCovering(stored.directory);
            workspaceStore_.change([&](WorkspaceList& list) { return list.addProject(made.id); });
            if (record_)
                record_(Diagnostics::sessionProjectMade(stored.directory));
        }
        sessions_.push_back(adopt(std::make_shared<TerminalSession>(stored, true, record_)));
    }
    // The stored joined rows are settled against the sessions just restored, grouped by project,
    // so this needs sessions_ and the projects complete. joined_ is read back afterwards to get
    // the settled rows, not the raw ones.
    static_cast<void>(sessionStore_.restoreJoined(projects_.grouped(values())));
    joined_ = sessionStore_.joined();
    // A stored current id that matches no restored session leaves current_ null.
    if (const auto& stored = sessionStore_.current())
        current_ = sessionWith(*stored);
}

// Wraps a member function as a session callback. The session is held weakly because it owns the
// callback itself: a shared pointer in there would keep the session alive for ever. Both locks
// last through the call, so a handler that discards the session does not destroy it while it is
// still running on it.
template <typename... Arguments>
std::function<void(Arguments...)> AppModel::guarded(const SessionPointer& session,
                                                    void (AppModel::*handler)(TerminalSession&, Arguments...)) {
    return [self = Self(self_), weak = std::weak_ptr(session), handler](Arguments... arguments) {
        const auto model = self.lock();
        const auto held = weak.lock();
        if (model && held)
            ((*model)->*handler)(*held, arguments...);
    };
}

// Gives the session its font and callbacks but does not list it: restore and newSession do that,
// while prepareBeside hands its session out unlisted. Every callback set here is cleared again in
// release, so an addition here needs its counterpart there.
AppModel::SessionPointer AppModel::adopt(SessionPointer session) {
    session->terminal()->setFont(settings_.settings().textSize, drawnFamily());
    const Self self = self_;
    // The model's own onFirstByte is looked up when the byte arrives, not now: restored sessions
    // are adopted inside the constructor, before an owner can have set it.
    session->onFirstByte = [self] {
        if (const auto model = self.lock(); model && (*model)->onFirstByte)
            (*model)->onFirstByte();
    };
    session->onTitle = [self] {
        if (const auto model = self.lock())
            (*model)->title();
    };
    // These handlers need to know which session spoke, so they go through guarded; the title
    // callback above only says that some title changed.
    session->onStatus = guarded(session, &AppModel::heardReport);
    session->onNotice = guarded(session, &AppModel::noticedHere);
    session->onReset = guarded(session, &AppModel::resetHere);
    session->onPromptBegan = guarded(session, &AppModel::promptBeganHere);
    session->onExited = guarded(session, &AppModel::exitedHere);
    return session;
}

bool AppModel::holds(const TerminalSession& session) const { return pointer(session) != nullptr; }

// Compares addresses, not ids: another TerminalSession object carrying the same id is not one of
// ours. The callers that take a session from outside use this through holds to ignore one already
// removed.
AppModel::SessionPointer AppModel::pointer(const TerminalSession& session) const {
    const auto found = std::ranges::find_if(sessions_, [&](const auto& each) { return each.get() == &session; });
    return found == sessions_.end() ? nullptr : *found;
}

// Copies of the session values in list order. They are a snapshot: a session that changes
// afterwards is not reflected in them.
std::vector<Session> AppModel::values() const {
    std::vector<Session> found;
    found.reserve(sessions_.size());
    for (const auto& each : sessions_)
        found.push_back(each->session);
    return found;
}

void AppModel::title() const {
    if (onTitle)
        onTitle();
}

void AppModel::stoppedWaiting(const Uuid& id) const {
    if (onStoppedWaiting)
        onStoppedWaiting(id);
}

// The writer is a plain main-loop timeout: menus and drags do not hold it back.
void AppModel::startWritingState(double seconds) {
    // A second call while the timer runs changes nothing, not even the interval. The interval is
    // cut to whole milliseconds: 1.5 seconds gives 1500.
    if (writer_.connected())
        return;
    const Self self = self_;
    writer_ = Glib::signal_timeout().connect(
        [self] {
            if (const auto model = self.lock())
                (*model)->writeState();
            // True asks for the next beat; false would end the timer after one write.
            return true;
        },
        static_cast<unsigned>(seconds * 1000.0));
}

void AppModel::writeState() {
    // The shells' folders are read first, so the values recorded below hold where each shell is
    // now and not where it was a beat ago.
    for (const auto& each : sessions_)
        static_cast<void>(each->readShellDirectory());
    // record only hands the present state to the store; writing follows, store by store, and one
    // store's result does not stop the next.
    sessionStore_.record(values(), current_ ? std::optional(current_->session.id) : std::nullopt, joined_);
    static_cast<void>(sessionStore_.writeIfNeeded());
    static_cast<void>(projects_.writeIfNeeded());
    static_cast<void>(workspaceStore_.writeIfNeeded());
    static_cast<void>(lastKind_.writeIfNeeded());
    static_cast<void>(settings_.writeIfNeeded());
    // A store that still needs writing right after its own attempt has not got its state to disk.
    // The owner is told again at each later write that leaves something over.
    const bool unwritten = sessionStore_.needsWriting() || projects_.needsWriting() ||
                           workspaceStore_.needsWriting() || lastKind_.needsWriting() || settings_.needsWriting();
    if (unwritten && onStateNotKept)
        onStateNotKept();
}

// Writes nothing itself, so what should survive the quit has to go through writeState before this
// call.
void AppModel::endAll() {
    // The timer goes first: a beat after sessions_ is emptied would record an empty list over the
    // stored sessions.
    writer_.disconnect();
    std::vector<SessionRoot> roots;
    // A session whose end gives no root has nothing to hand over and adds nothing to the list.
    for (const auto& each : sessions_)
        if (auto root = each->end(Diagnostics::Ending::quit))
            roots.push_back(std::move(*root));
    sessions_.clear();
    current_.reset();
    // All the roots go over in one call, where a single close hands over its own root through
    // ending_.close.
    ending_.endAll(roots);
}

// Calling this twice is harmless: the second call no longer finds the session and returns.
// current_ and selection_ are left as they are, so callers settle them, as close and
// settleAfterLeaving do.
void AppModel::discard(const SessionPointer& session) {
    if (!session || !holds(*session))
        return;
    // Unlisted before it is released, so an owner told by onStoppedWaiting already sees the list
    // without it.
    std::erase(sessions_, session);
    release(session);
}

// Lets go of a session that is no longer in sessions_. Its waiting is withdrawn by id while the
// session is still whole, then the callbacks adopt set are cleared.
void AppModel::release(const SessionPointer& session) {
    static_cast<void>(activity_.forget(session->session.id));
    stoppedWaiting(session->session.id);
    session->onFirstByte = nullptr;
    session->onTitle = nullptr;
    session->onStatus = nullptr;
    session->onNotice = nullptr;
    session->onReset = nullptr;
    session->onPromptBegan = nullptr;
    session->onExited = nullptr;
    // Ending comes last: with the callbacks cleared, nothing the end sets off in the session
    // reaches the model through them. What end answers, a root or none, goes to ending_ to see the
    // processes out.
    ending_.close(session->end(Diagnostics::Ending::closed));
}

// Returns the session that is current afterwards, or null when nothing was closed, no replacement
// was wanted or none exists. Without a replacement wanted, selection_ is not touched and is the
// caller's to settle.
AppModel::SessionPointer AppModel::close(const SessionPointer& session, bool selectingReplacement) {
    if (!session || !holds(*session))
        return nullptr;
    // Asked before the discard: the closed session has to be in the list still for its successor
    // to be found relative to it.
    const auto replacement = list().sessionReplacing(session->session.id);
    discard(session);
    if (!selectingReplacement) {
        if (current_ == session)
            current_.reset();
        return nullptr;
    }
    current_ = replacement ? sessionWith(*replacement) : nullptr;
    // The caller's pointer keeps the closed session alive, so its folder can still be read here
    // although the model has let go of it.
    const auto project = projects_.projectFor(session->session.directory);
    if (replacement)
        selection_ = SidebarSelection::session(*replacement);
    else if (const auto drawn = drawnProjects(); project && std::ranges::find(drawn, project->id) != drawn.end())
        selection_ = SidebarSelection::project(project->id);
    else
        // The closed session's project is not among the drawn ones: the selection must not stay
        // on a session that is gone.
        standInCurrentWorkspace();
    return current_;
}

// New sessions.

void AppModel::whenKindIsKnown(SessionKind kind, std::function<void()> known) {
    // Calls known at once, before returning, when there is nothing to ask; otherwise later from
    // the main loop, whatever the answer was. The answer itself is not passed on: it is already in
    // missing_, where newSession and prepareBeside look when they choose the kind.
    if (const auto program = missing_.toAskAgain(kind))
        askTheLoginShell(*program, [known = std::move(known)](bool) { known(); });
    else
        known();
}

// Works out the kind of the first session. A remembered kind, or one that needs no program, is
// chosen at once; otherwise the login shell is asked first and known is called later from the main
// loop.
void AppModel::whenFirstKindIsKnown(std::function<void(FirstSessionKind::Choice)> known) {
    const SessionKind last = lastKind_.kind();
    const bool remembered = lastKind_.remembered();
    const auto program = FirstSessionKind::program(last);
    if (remembered || !program) {
        known(FirstSessionKind::choose(last, remembered, {}));
        return;
    }
    askTheLoginShell(*program, [last, known = std::move(known)](bool found) {
        // Only the one program was looked up, so the test gives its answer for any name it is
        // asked about.
        known(FirstSessionKind::choose(last, false, [found](std::string_view) { return found; }));
    });
}

// Asked as a session's launch would start the login shell, on a thread of its own; the answer is
// taken in on the main loop.
void AppModel::askTheLoginShell(std::string_view program, std::function<void(bool found)> answered) {
    // The thread gets its own copies of everything. The program's name becomes a string because
    // the view may point at text that is gone by the time the thread runs, and the environment is
    // read here, on the calling thread. The thread never touches the model: it only carries the
    // weak handle back to the main loop.
    std::thread([self = Self(self_), program = std::string(program), environment = ProcessEnvironment::own(),
                 answered = std::move(answered)]() mutable {
        const bool found = FirstSessionKind::loginShellFinds(program, environment);
        onMainLoop([self, program, found, answered = std::move(answered)] {
            // A model gone in the meantime drops the answer, and answered is then not called at
            // all.
            const auto held = self.lock();
            if (!held)
                return;
            (*held)->missing_.heard(program, found);
            // missing_ has taken in the answer by now, so a callback that goes on to choose a kind
            // chooses with it.
            answered(found);
        });
    }).detach();
}

// Adopted but neither listed nor started: both are left to whoever asked for the session.
AppModel::SessionPointer AppModel::made(Session session) {
    return adopt(std::make_shared<TerminalSession>(std::move(session), false, record_));
}

// When the chosen kind stands in for one whose program is missing, a line in the terminal says so.
// It is fed before the session is handed out, so it stands above whatever the program prints once
// started.
AppModel::SessionPointer AppModel::made(Session session, const FirstSessionKind::Choice& choice) {
    auto made = this->made(std::move(session));
    if (choice.missing)
        say(*made->terminal(), MissingPrograms::insteadLine(*choice.missing));
    return made;
}

// Lists a new session and returns it without starting its program. The folder's project is found
// or made first and added to the workspace, so the session has a project to be drawn under.
AppModel::SessionPointer AppModel::newSession(const std::string& folder, SessionKind kind,
                                              const std::optional<Uuid>& workspace, const std::optional<Uuid>& after) {
    const Project project = projects_.projectCovering(folder);
    static_cast<void>(workspaceStore_.change([&](WorkspaceList& list) { return list.addProject(project.id, workspace); }));
    // The kind that runs may differ from the one asked for when its program is known to be
    // missing; the session records the one that runs.
    const auto choice = missing_.choose(kind);
    auto session = made(Session(Uuid::random(), choice.kind, folder), choice);
    sessions_.insert(placeAfter(after), session);
    // A session made for another workspace leaves the current session and the selection alone.
    if (!workspace || *workspace == workspaceStore_.list().currentID()) {
        current_ = session;
        selection_ = SidebarSelection::session(session->session.id);
    }
    return session;
}

// After the whole line holding `after`, whatever its workspace: a new session never lands inside
// a joined row.
std::vector<AppModel::SessionPointer>::iterator AppModel::placeAfter(const std::optional<Uuid>& after) {
    // No id, or an id no line holds, puts the new session at the end.
    if (!after)
        return sessions_.end();
    // Built without a workspace, from the groups of all projects, so the line is found wherever it
    // is drawn.
    const SessionList everywhere(projects_.grouped(values()), nullptr, nullptr, joined_);
    const SessionList::Line* line = everywhere.lineContaining(*after);
    if (!line)
        return sessions_.end();
    // Searches from the back for the last session of the line. With A, B, C, D listed and B joined
    // to C, placing after B stops at C; base() of that reverse iterator points one past it, at D,
    // so the new session goes in between C and D.
    const auto last = std::find_if(sessions_.rbegin(), sessions_.rend(),
                                   [&](const auto& each) { return line->holds(each->session.id); });
    return last == sessions_.rend() ? sessions_.end() : last.base();
}

// Makes the session for a new pane without listing or starting it, and returns the folder to start
// it in along with it. apply can then bring it in as its adding session. None when there is no
// focused session or no project covers its folder.
std::optional<std::pair<AppModel::SessionPointer, std::string>> AppModel::prepareBeside(SessionKind kind,
                                                                                       const SessionPointer& focused) {
    const auto project = focused ? projects_.projectFor(focused->session.directory) : std::nullopt;
    if (!project)
        return std::nullopt;
    // The shell may have moved since the last beat: the new pane opens where it is now.
    if (focused->session.kind == SessionKind::terminal)
        static_cast<void>(focused->readShellDirectory());
    // The folder is picked for the kind that will run, which may stand in for the one asked for,
    // so this choice has to come before it.
    const auto runs = missing_.choose(kind);
    const auto choice = BesideDirectory::pick(
        focused->session, runs.kind, focused->terminal()->isRunning(), focused->session.shellDirectory, project->id,
        [this](const std::string& path) {
            const auto covering = projects_.projectFor(path);
            return covering ? std::optional(covering->id) : std::nullopt;
        });
    auto session = made(Session(Uuid::random(), runs.kind, choice.directory, std::nullopt, false, std::nullopt,
                                std::nullopt, choice.shellDirectory),
                        runs);
    return std::pair(std::move(session), choice.startDirectory);
}

// Pane trees and their frames.

namespace {

// The main window's pane cards: the strip above the terminal, 8 points around the rest, 8 between
// the sides of a split.
constexpr PaneFrames::Chrome mainChrome{8, 8, 50, 8};
// In points. remeasure uses the same gutter for panes shown in windows of their own.
constexpr double mainGutter = 8;

// A tree of one pane, which also has its focus, so that a session outside any joined row can be
// measured by the same code as a row.
PaneTree alone(const Uuid& session, const Uuid& tree) { return PaneTree(tree, PaneTree::Node::pane(session), session); }

} // namespace

// The pointers are shared, so the map stays usable while sessions_ is being replaced, which apply
// relies on.
std::unordered_map<Uuid, AppModel::SessionPointer> AppModel::byId() const {
    std::unordered_map<Uuid, SessionPointer> found;
    for (const auto& each : sessions_)
        found.emplace(each->session.id, each);
    return found;
}

// mainPaneRoom_ must be set: settleJoined sets it just before calling this, and repairJoined
// returns early without it. The cell size comes from one session's terminal and stands for the
// whole tree.
PaneFrames AppModel::mainFrames(const PaneTree& tree, const TerminalSession& measuredBy) const {
    return PaneFrames(tree, {0, 0, mainPaneRoom_->width, mainPaneRoom_->height}, measuredBy.terminal()->cell(),
                      mainChrome, mainGutter);
}

// A session the change's order leaves out would otherwise run on outside the model, beyond the
// reach of the quit's ending: it is closed as a close without a replacement closes it.
void AppModel::apply(const TreeChange& change, const SessionPointer& adding, const std::unordered_set<Uuid>& affected,
                     const TreeChange::Layout& layout) {
    // Takes over a finished pane-tree change: order, joined rows and selection are replaced
    // together, sessions left out are released, and the terminals are resized last.
    const auto& state = change.state();
    auto lookup = byId();
    // A pane being added is not in sessions_ yet, so without this its id in the new order would
    // find nothing and be skipped.
    if (adding)
        lookup.insert_or_assign(adding->session.id, adding);
    std::vector<SessionPointer> ordered;
    for (const auto& id : state.order)
        if (const auto found = lookup.find(id); found != lookup.end())
            ordered.push_back(found->second);
    // Collected while sessions_ still holds the old list. With A, B, C listed and the order A, N,
    // C, where N is being added, ordered becomes A, N, C and left holds B, which is released
    // below.
    std::vector<SessionPointer> left;
    for (const auto& each : sessions_)
        if (std::ranges::find(ordered, each) == ordered.end())
            left.push_back(each);
    sessions_ = std::move(ordered);
    joined_ = state.joined;
    selection_ = state.selection;
    // Only a selected session moves current_; with a project or nothing selected, the current
    // session stays unless it was left out.
    if (const auto* chosen = selection_ ? selection_->asSession() : nullptr) {
        const auto found = lookup.find(chosen->id);
        current_ = found == lookup.end() ? nullptr : found->second;
    }
    // The new list, rows and selection are in place before any release, so callbacks run from here
    // see the state after the change.
    for (const auto& each : left) {
        if (record_)
            record_(Diagnostics::sessionLeftOutByChange(each->session.idText()));
        if (current_ == each)
            current_.reset();
        release(each);
    }
    remeasure(state, lookup, affected, layout);
}

// Measures again the rows that hold an affected pane and resizes their terminals. It reads
// joined_, so apply must have put the new rows in place first.
void AppModel::remeasure(const TreeChange::State& state, const std::unordered_map<Uuid, SessionPointer>& lookup,
                         const std::unordered_set<Uuid>& affected, const TreeChange::Layout& layout) {
    // The panes shown in windows of their own, whichever window that is.
    std::unordered_set<Uuid> detached;
    for (const auto& window : state.windows)
        detached.insert(window.panes.begin(), window.panes.end());
    // Frames of a row with an affected pane are stale, also when that row is gone from the new
    // state; rows without one keep theirs.
    std::erase_if(mainPaneFrames_, [&](const auto& entry) {
        return std::ranges::any_of(entry.second.order(), [&](const Uuid& pane) { return affected.contains(pane); });
    });
    std::unordered_set<Uuid> measured;
    for (const auto& id : state.order) {
        // A row is measured once, at its first affected pane. If A and B share a row and both are
        // affected, A's turn resizes both and B's turn is skipped.
        if (!affected.contains(id) || measured.contains(id))
            continue;
        const PaneTree row = joined_.tree(id).value_or(alone(id, id));
        const auto panes = row.panes();
        measured.insert(panes.begin(), panes.end());
        const PaneFrames main(row, layout.main, layout.cell, layout.chrome, mainGutter);
        // Only joined rows have their frames kept; a pane on its own is measured and forgotten.
        if (panes.size() > 1)
            mainPaneFrames_.insert_or_assign(row.id, main);
        // The frames kept above are always the main window's. For the resizing, a row in its own
        // window is measured again with that window's room, when the layout knows it.
        const auto window = std::ranges::find_if(state.windows, [&](const auto& each) { return each.panes.contains(id); });
        const auto room = window == state.windows.end() ? layout.windows.end() : layout.windows.find(window->id);
        const bool hasRoom = room != layout.windows.end();
        const PaneFrames frames = hasRoom ? PaneFrames(row, room->second, layout.cell, layout.chrome, mainGutter) : main;
        for (const auto& pane : panes) {
            // A detached pane whose window has no known room keeps its size: the frames at hand
            // are the main window's and would give it the wrong grid.
            if (detached.contains(pane) && !hasRoom)
                continue;
            const auto terminal = frames.terminals().find(pane);
            const auto session = lookup.find(pane);
            if (terminal != frames.terminals().end() && session != lookup.end())
                static_cast<void>(session->second->terminal()->resizeTo(terminal->second.size()));
        }
    }
}

// Fits every joined row into the given room. Excluded panes are not resized, yet they take part in
// the measuring, so the kept frames cover the whole row.
void AppModel::settleJoined(Size room, const std::unordered_set<Uuid>& excluding) {
    // Set before the loop because mainFrames reads it.
    mainPaneRoom_ = room;
    const auto lookup = byId();
    for (const auto& tree : joined_.trees) {
        const auto focused = lookup.find(tree.focus);
        // The focused pane's terminal gives the cell size, so a row whose focus is not a listed
        // session is left unmeasured.
        if (focused == lookup.end())
            continue;
        const PaneFrames frames = mainFrames(tree, *focused->second);
        for (const auto& [pane, terminal] : frames.terminals()) {
            const auto session = lookup.find(pane);
            if (!excluding.contains(pane) && session != lookup.end())
                static_cast<void>(session->second->terminal()->resizeTo(terminal.size()));
        }
        mainPaneFrames_.insert_or_assign(tree.id, frames);
    }
}

// Moves dividers of one joined row. The edit is made on a copy, and the row is replaced only when
// some fraction really changed. No terminal is resized here.
void AppModel::setFractions(const std::unordered_map<PaneTree::Path, double>& fractions, const Uuid& tree) {
    const auto found = std::ranges::find_if(joined_.trees, [&](const PaneTree& each) { return each.id == tree; });
    if (found == joined_.trees.end())
        return;
    PaneTree edited = *found;
    bool changed = false;
    // With |= the right side runs for each fraction; a short-circuiting || would stop applying
    // them after the first change.
    for (const auto& [path, fraction] : fractions)
        changed |= edited.setFraction(fraction, path);
    if (!changed)
        return;
    *found = std::move(edited);
    // The kept frames were measured with the old fractions, so they must not be found again.
    mainPaneFrames_.erase(tree);
}

// Brings the joined rows back in line with the sessions and projects there are now. An owner that
// sets onRepairJoined takes over the whole job, resizing included.
void AppModel::repairJoined() {
    if (onRepairJoined) {
        onRepairJoined();
        return;
    }
    std::unordered_map<Uuid, Uuid> projectOf;
    std::vector<Uuid> order;
    for (const auto& each : sessions_) {
        order.push_back(each->session.id);
        // A session without a project gets no entry here, and the lookup below then answers none
        // for it.
        if (const auto project = projects_.projectFor(each->session.directory))
            projectOf.emplace(each->session.id, project->id);
    }
    auto repaired = joined_.repaired(order, [&](const Uuid& session) {
        const auto found = projectOf.find(session);
        return found == projectOf.end() ? std::nullopt : std::optional(found->second);
    });
    const JoinedRows old = std::exchange(joined_, std::move(repaired.rows));
    if (joined_ == old)
        return;
    // A row whose focus alone moved keeps its frames.
    std::vector<PaneTree> changed;
    // Goes through the old rows: one that is gone, or whose tree of panes differs, loses its
    // frames and goes on to releasePanes with its former panes.
    for (const auto& tree : old.trees) {
        const auto now = std::ranges::find_if(joined_.trees, [&](const PaneTree& each) { return each.id == tree.id; });
        if (now == joined_.trees.end() || !(now->root == tree.root)) {
            changed.push_back(tree);
            mainPaneFrames_.erase(tree.id);
        }
    }
    // Before the main window's room is known there is nothing to measure against; the rows are
    // repaired all the same.
    if (!mainPaneRoom_)
        return;
    const auto detached = detachedPanes();
    // The rows that remain are fitted first, then the panes that fell out of one.
    settleJoined(*mainPaneRoom_, detached);
    releasePanes(changed, detached);
}

// A pane whose row ended now stands alone in the main window, filling its room.
void AppModel::releasePanes(const std::vector<PaneTree>& changed, const std::unordered_set<Uuid>& detached) {
    for (const auto& tree : changed)
        for (const auto& pane : tree.panes()) {
            const auto session = sessionWith(pane);
            // A pane may have moved into another row, which settleJoined has just sized; resizing
            // it as a lone pane would undo that. Closed and detached panes are passed over too.
            if (!session || joined_.tree(pane) || detached.contains(pane))
                continue;
            // The tree exists for this one measurement, so a random id will do.
            const PaneFrames frames = mainFrames(alone(pane, Uuid::random()), *session);
            static_cast<void>(session->terminal()->resizeTo(frames.terminals().at(pane).size()));
        }
}

// Moves and drops in the session list.

std::optional<SessionOrder::Move> AppModel::sessionMove(MoveDirection direction) const {
    // None unless a session is selected; projectDestination is the counterpart for a selected
    // project.
    const auto* chosen = selection_ ? selection_->asSession() : nullptr;
    return chosen ? SessionOrder(list()).moving(chosen->id, direction) : std::nullopt;
}

std::optional<std::size_t> AppModel::projectDestination(MoveDirection direction) const {
    const auto* chosen = selection_ ? selection_->asProject() : nullptr;
    // Worked out against the projects as drawn, in the order the user sees them.
    return chosen ? workspaceStore_.list().destination(chosen->id, direction, drawnProjects()) : std::nullopt;
}

// The move has to be worked out from the present sessions_, since it is applied to that very list.
// No move leaves the list alone and answers false.
bool AppModel::reorder(const std::optional<SessionOrder::Move>& move) {
    if (!move)
        return false;
    sessions_ = move->applied(std::move(sessions_), [](const SessionPointer& each) { return each->session.id; });
    return true;
}

bool AppModel::placeProject(const Uuid& project, const std::optional<std::size_t>& index) {
    if (!index)
        return false;
    return workspaceStore_.change(
        [&](WorkspaceList& list) { return list.moveProject(project, static_cast<std::ptrdiff_t>(*index)); });
}

// Asks the same two calculations that move acts on, so keep them in step.
bool AppModel::canMove(MoveDirection direction) const {
    return sessionMove(direction) || projectDestination(direction);
}

bool AppModel::move(MoveDirection direction) {
    if (const auto* chosen = selection_ ? selection_->asProject() : nullptr)
        return placeProject(chosen->id, projectDestination(direction));
    return reorder(sessionMove(direction));
}

// The trial run of take, for a drop that has not happened yet: the same calculations, with nothing
// changed. A kind of drop added to one needs its branch in the other. A join falls through to
// false in both.
bool AppModel::wouldTake(const SidebarDrop& drop) const {
    return std::visit(
        [&]<typename Drop>(const Drop& taken) {
            if constexpr (std::is_same_v<Drop, SidebarDrop::Session>)
                return SessionOrder(list()).movingDropped(taken.session, taken.into, taken.at).has_value();
            else if constexpr (std::is_same_v<Drop, SidebarDrop::Project>)
                return workspaceStore_.list().dropDestination(taken.project, taken.at, drawnProjects()).has_value();
            else if constexpr (std::is_same_v<Drop, SidebarDrop::Transfer>)
                return workspaceStore_.list().wouldMoveProject(taken.project, taken.to);
            else
                return false;
        },
        drop.value);
}

// A join is a pane-tree change, never a move of the list.
bool AppModel::take(const SidebarDrop& drop) {
    return std::visit(
        [&]<typename Drop>(const Drop& taken) {
            if constexpr (std::is_same_v<Drop, SidebarDrop::Session>)
                return reorder(SessionOrder(list()).movingDropped(taken.session, taken.into, taken.at));
            else if constexpr (std::is_same_v<Drop, SidebarDrop::Project>)
                return placeProject(taken.project,
                                    workspaceStore_.list().dropDestination(taken.project, taken.at, drawnProjects()));
            else if constexpr (std::is_same_v<Drop, SidebarDrop::Transfer>)
                return transfer(taken);
            else
                return false;
        },
        drop.value);
}

// Moves a project to another workspace. Its sessions stay listed and run on; only the current
// session and the selection are settled.
bool AppModel::transfer(const SidebarDrop::Transfer& drop) {
    const auto leaving = sessionsIn(drop.project);
    if (!workspaceStore_.change([&](WorkspaceList& list) { return list.moveProject(drop.project, drop.to); }))
        return false;
    settleAfterLeaving(leaving, drop.project, std::nullopt);
    return true;
}

// Ends the program but keeps the session listed and its callbacks in place, so that startAgain can
// run it anew in the same terminal.
void AppModel::stop(const SessionPointer& session) {
    if (!session || !holds(*session))
        return;
    static_cast<void>(activity_.forget(session->session.id));
    stoppedWaiting(session->session.id);
    // The folder is read while the shell may still be there to be asked; after the end it could
    // not be.
    static_cast<void>(session->readShellDirectory());
    const auto root = session->end(Diagnostics::Ending::stopped);
    session->awaitingStart = false;
    session->session.stopped(true);
    ending_.close(root);
}

// A stopped session has stopped waiting already: nothing to withdraw.
void AppModel::startAgain(const SessionPointer& session) {
    if (!session || !holds(*session))
        return;
    static_cast<void>(activity_.forget(session->session.id));
    // Whatever is left of the last run is taken out before the new one starts, so the root handed
    // to ending_ below is the old run's and never the new one's.
    const auto root = session->end(Diagnostics::Ending::closed);
    session->session.stopped(false);
    // Goes to the emulator, not to the program: it clears the terminal's state before the new
    // output arrives.
    session->terminal()->feed(StoppedPane::reset);
    ending_.close(root);
    session->start(std::nullopt, ProcessEnvironment::own());
}

// Status intake.

void AppModel::heard(const ProgramStatus::Report& report, const SessionPointer& session) {
    // For reports that come from outside; the session's own callbacks reach heardReport through
    // guarded. A session already removed is ignored, so a late report cannot bring its activity
    // back.
    if (session && holds(*session))
        heardReport(*session, report);
}

void AppModel::noticed(const SessionPointer& session) {
    if (session && holds(*session))
        noticedHere(*session);
}

void AppModel::heardReport(TerminalSession& session, const ProgramStatus::Report& report) {
    const Uuid id = session.session.id;
    // Compared with the value after the report to tell whether a new episode began, which can
    // happen while the waiting state stays the same.
    const auto before = activity_.episodes(id);
    const bool changed = activity_.heard(report, session.session);
    const auto after = activity_.episodes(id);
    if (session.session.retitleVorel(activity_.rootTitle(id)))
        title();
    if (session.hear(report, activity_.rootApp(id)))
        title();
    // A change goes through moved, which also asks for a redraw. When only the episode is new, as
    // when a waiting session asks again, follow announces it and nothing has to be redrawn.
    if (changed)
        moved(session, after != before);
    else if (after != before)
        static_cast<void>(follow(session, true));
}

// A notice that changes the activity counts as a new episode, so a session left waiting by it is
// announced.
void AppModel::noticedHere(TerminalSession& session) {
    if (activity_.noticed(session.session))
        moved(session, true);
}

void AppModel::resetHere(TerminalSession& session) { settledActivity(session, activity_.reset(session.session.id)); }

void AppModel::promptBeganHere(TerminalSession& session) {
    settledActivity(session, activity_.promptBegan(session.session.id));
}

// When the exit suggests that the program is missing, the login shell is asked, and only its no
// puts the line in the terminal. An exit that gives no program to ask after does nothing.
void AppModel::exitedHere(TerminalSession& session, std::optional<int> exitCode) {
    const auto program = MissingPrograms::toAskAfter(session.session.kind, exitCode);
    if (!program)
        return;
    // The answer comes later, when the session may be closed, so the terminal is held weakly. The
    // line is made now because the session itself is not captured.
    askTheLoginShell(*program, [terminal = std::weak_ptr(session.terminal()),
                                line = MissingPrograms::endedLine(*program)](bool found) {
        if (const auto shown = terminal.lock(); shown && !found)
            say(*shown, line);
    });
}

// Shared by resets and new prompts. The reported program is settled even when the activity did not
// change. The false passed on means that these events can withdraw a waiting but never announce
// one.
void AppModel::settledActivity(TerminalSession& session, bool changed) {
    settleReportedProgram(session);
    if (changed)
        moved(session, false);
}

// The user has attended to the session. onWaiting is called here directly, not through redraw, and
// at most once: either the session's flag went down or only the activity changed.
void AppModel::answered(const SessionPointer& session) {
    if (!session)
        return;
    const bool changed = activity_.answered(session->session.id);
    if (session->session.stopWaiting()) {
        stoppedWaiting(session->session.id);
        if (onWaiting)
            onWaiting();
    } else if (changed && onWaiting) {
        onWaiting();
    }
}

// Brings the session's waiting flag in line with activity_ and answers whether it flipped. A flip
// to not waiting withdraws the announcement; waiting with a new episode announces it; waiting
// without one stays silent.
bool AppModel::follow(TerminalSession& session, bool episode) {
    const bool waiting = activity_.isWaiting(session.session.id);
    const bool flipped = session.session.waiting(waiting);
    // A new episode of a session already waiting is announced again.
    if (flipped && !waiting) {
        stoppedWaiting(session.session.id);
    } else if (waiting && episode && onStartedWaiting) {
        // The owner is given a shared pointer, which only a listed session has; an unlisted one is
        // not announced.
        if (const auto held = pointer(session))
            onStartedWaiting(held);
    }
    return flipped;
}

// Any number of moves before the main loop turns give one redraw.
void AppModel::moved(TerminalSession& session, bool episode) {
    // The flag and the announcement follow at once; only the redraw is put off.
    static_cast<void>(follow(session, episode));
    if (redrawIsDue_)
        return;
    // Stays set until redraw clears it, so three moves in one turn of the loop schedule a single
    // step.
    redrawIsDue_ = true;
    later(&AppModel::redraw);
}

// Runs a member function on a later turn of the main loop, or not at all if the model is gone by
// then. The default priority puts it ahead of ordinary idle work, which GLib runs at a lower one.
void AppModel::later(void (AppModel::*step)()) {
    Glib::signal_idle().connect_once(
        [self = Self(self_), step] {
            if (const auto model = self.lock())
                ((*model)->*step)();
        },
        Glib::PRIORITY_DEFAULT);
}

void AppModel::redraw() {
    // Cleared before the callback, so a move made while the owner redraws schedules another redraw
    // and is not lost.
    redrawIsDue_ = false;
    if (onWaiting)
        onWaiting();
}

void AppModel::listMoved() {
    if (onListMoved)
        onListMoved();
}

void AppModel::settleReportedProgram(TerminalSession& session) {
    if (session.session.settleReportedProgram(activity_.rootApp(session.session.id), ptyOf(session)))
        title();
}

// Pairs each session with its root process, its pseudo-terminal and what is known of its child.
// Made afresh at each call from the list as it is now.
SessionCensus AppModel::census() const {
    std::vector<SessionCensus::Row> rows;
    std::vector<pid_t> roots;
    rows.reserve(sessions_.size());
    for (const auto& each : sessions_) {
        // The root is the engine's own child, which it runs until it has reaped its exit; one kept
        // for the processes of its session is told by the table.
        const auto& terminal = *each->terminal();
        const auto child = terminal.isRunning()    ? SessionCensus::Child::running
                           : terminal.isOutlived() ? SessionCensus::Child::unknown
                                                   : SessionCensus::Child::reaped;
        // A session without a root still gets its row, but adds no process to ask the table about.
        const auto root = each->tenure().root();
        if (root)
            roots.push_back(root->started.pid);
        rows.push_back({each->session, root, ptyOf(*each), child});
    }
    // The census asks only about the roots, so only their rows are read, not the whole table.
    return SessionCensus(std::move(rows), [read = readers_.table, roots = std::move(roots)] { return read(roots); },
                         readers_.processSession);
}

// Settles what the sessions show and answers their states. On a beat the folders, guest titles and
// foreground programs are read as well; otherwise only activity and reported programs are settled.
SessionCensus::States AppModel::states(bool beat) {
    auto settled = census().statesSettling(activity_, beat, readers_.foreground);
    bool changed = false;
    if (beat) {
        for (const auto& each : sessions_)
            changed |= each->session.settleGuestTitle(each->tenure().root(), ptyOf(*each), readers_.foreground);
        for (const auto& each : sessions_) {
            static_cast<void>(each->readShellDirectory(readers_.workingDirectory));
            // Taken into a variable of its own so that the move is always consumed; to the right
            // of the || it would be skipped whenever the program had changed, and reported a beat
            // late.
            const bool folderMoved = each->session.takeShellDirectoryMove();
            changed |= each->session.readForegroundProgram(each->tenure().root(), ptyOf(*each), readers_.foreground,
                                                           readers_.naming, readers_.arguments, readers_.members) ||
                       folderMoved;
        }
    }
    // Runs after the foreground pass and outside a beat too, but then without the pseudo-terminal.
    for (const auto& each : sessions_)
        changed |= each->session.settleReportedProgram(activity_.rootApp(each->session.id),
                                                        beat ? ptyOf(*each) : std::nullopt, readers_.foreground);
    for (const auto& each : sessions_) {
        const Uuid id = each->session.id;
        // Only sessions whose activity moved in the settling are looked at. One that stopped
        // waiting is withdrawn; one that started is marked but not announced from here.
        if (!settled.moved.contains(id))
            continue;
        const bool waiting = activity_.isWaiting(id);
        if (each->session.waiting(waiting)) {
            if (!waiting)
                stoppedWaiting(id);
            changed = true;
        }
    }
    // Told on a later turn of the loop, so the owner does not get the news in the middle of its
    // own call for the states.
    if (changed)
        later(&AppModel::listMoved);
    return std::move(settled.states);
}

// Selection and the current workspace.

SessionList AppModel::list() const {
    // Groups the sessions twice: by the current workspace for what is drawn, and across all
    // projects. It is built at each call, so code that needs the list before a change has to ask
    // first, as close and closeProject do.
    const auto all = values();
    const auto& workspaces = workspaceStore_.list();
    const auto across = projects_.grouped(all);
    return SessionList(projects_.grouped(all, workspaces.current()), &workspaces, &across, joined_);
}

std::optional<Project> AppModel::selectedProject() const {
    if (!selection_)
        return std::nullopt;
    // For a selected session this is the project it is listed under; for a selected project, that
    // project itself.
    const auto id = list().projectOf(*selection_);
    if (!id)
        return std::nullopt;
    const auto& all = projects_.projects();
    const auto found = std::ranges::find_if(all, [&](const Project& each) { return each.id == *id; });
    return found == all.end() ? std::nullopt : std::optional(*found);
}

// Goes by the selection, not by current_: with a project selected this is null while a session may
// still be current.
AppModel::SessionPointer AppModel::selectedSession() const {
    const auto* chosen = selection_ ? selection_->asSession() : nullptr;
    return chosen ? sessionWith(chosen->id) : nullptr;
}

AppModel::SessionPointer AppModel::sessionWith(const Uuid& id) const {
    const auto found = std::ranges::find_if(sessions_, [&](const auto& each) { return each->session.id == id; });
    return found == sessions_.end() ? nullptr : *found;
}

// An unknown or absent id changes nothing and answers null, so a caller can tell from the result
// whether the selection moved.
AppModel::SessionPointer AppModel::select(const std::optional<Uuid>& id) {
    auto found = id ? sessionWith(*id) : nullptr;
    if (!found)
        return nullptr;
    current_ = std::move(found);
    // Within a joined row the focus moves to this pane as well, so row, current session and
    // selection agree.
    static_cast<void>(joined_.focus(*id));
    selection_ = SidebarSelection::session(*id);
    return current_;
}

std::optional<Project> AppModel::updateProject(const Uuid& id, std::string_view name, Project::Icon icon,
                                               Project::Colour colour) {
    return projects_.update(id, name, icon, colour);
}

void AppModel::selectProject(const Uuid& id) {
    const auto& all = projects_.projects();
    // An unknown id is ignored, and the current session stays current beside the selected project.
    if (std::ranges::any_of(all, [&](const Project& each) { return each.id == id; }))
        selection_ = SidebarSelection::project(id);
}

// To be called once the workspace list already has its new current workspace, with the one that
// was left. The session shown there is remembered before the arriving one is looked up, as both
// can be the same workspace.
void AppModel::arrive(const Workspace& left) {
    panes_.remember(current_ ? std::optional(current_->session.id) : std::nullopt, left.id);
    const auto arriving = panes_.session(workspaceStore_.list().current().id, list());
    if (arriving) {
        static_cast<void>(select(arriving));
        return;
    }
    // No session to show here, so the selection goes to a project and nothing is current.
    current_.reset();
    standInCurrentWorkspace();
}

// Selects the last project drawn in the current workspace, or nothing when none is drawn.
void AppModel::standInCurrentWorkspace() {
    const auto groups = projects_.grouped(values(), workspaceStore_.list().current());
    selection_ = groups.empty() ? std::nullopt : std::optional(SidebarSelection::project(groups.back().project.id));
}

// Projects and workspaces.

std::vector<Uuid> AppModel::drawnProjects() const {
    // The projects in drawn order, which moves and drops use as the reference for their positions.
    std::vector<Uuid> drawn;
    for (const auto& group : projects_.grouped(values(), workspaceStore_.list().current()))
        drawn.push_back(group.project.id);
    return drawn;
}

// Membership comes from the census; the result is in list order. Its shared pointers keep the
// sessions alive while closeProject discards them.
std::vector<AppModel::SessionPointer> AppModel::sessionsIn(const Uuid& project) const {
    std::unordered_set<Uuid> members;
    for (const auto& row : census().rowsInProject(project, projects_))
        members.insert(row.session.id);
    std::vector<SessionPointer> found;
    for (const auto& each : sessions_)
        if (members.contains(each->session.id))
            found.push_back(each);
    return found;
}

// A folder inside another project's folder gets a project of its own.
std::optional<Project> AppModel::projectOfFolder(const std::string& directory) {
    // When the store adds none for this folder, the project that already covers it is used.
    if (auto made = projects_.add(directory, Project::Icon::folder, Project::Colour::graphite))
        return made;
    return projects_.projectFor(directory);
}

std::optional<Project> AppModel::newProject(const std::string& directory, const std::optional<Uuid>& workspace) {
    const Uuid target = workspace.value_or(workspaceStore_.list().currentID());
    // Checked before the project is made, so an unknown workspace does not leave behind a project
    // that nobody asked to see.
    if (!workspaceStore_.list().workspace(target))
        return std::nullopt;
    const auto project = projectOfFolder(directory);
    if (!project)
        return std::nullopt;
    static_cast<void>(workspaceStore_.change([&](WorkspaceList& list) { return list.addProject(project->id, target); }));
    // A project put in another workspace is not selected, as it is not drawn in this one.
    if (target == workspaceStore_.list().currentID())
        selection_ = SidebarSelection::project(project->id);
    return project;
}

void AppModel::newProjects(const std::vector<std::string>& folders, std::ptrdiff_t droppedAt) {
    // Taken before any project is made: droppedAt refers to the rows as they were at the moment of
    // the drop.
    const auto drawn = drawnProjects();
    std::vector<Uuid> dropped;
    for (const auto& folder : folders)
        if (const auto project = projectOfFolder(folder))
            dropped.push_back(project->id);
    static_cast<void>(workspaceStore_.change([&](WorkspaceList& list) { return list.addProjects(dropped, droppedAt, drawn); }));
    // The last of the dropped folders ends up selected. Folders that gave no project were passed
    // over above.
    if (!dropped.empty())
        selection_ = SidebarSelection::project(dropped.back());
}

std::vector<std::string> AppModel::foldersWanted(const std::vector<FinderDrop::Item>& items) const {
    const auto& here = workspaceStore_.list().current().projects;
    // The test is true for a folder that is itself the directory of a project in the current
    // workspace; one that merely lies inside such a project's folder does not count.
    return FinderDrop::folders(items, [&](const std::string& folder) {
        return std::ranges::any_of(projects_.projects(), [&](const Project& project) {
            return project.directory == folder && std::ranges::find(here, project.id) != here.end();
        });
    });
}

ProjectClosing::Outcome AppModel::closeProject(const Uuid& id) {
    // The count, the sessions and the replacement are all gathered before the close, because
    // afterwards the project may be gone from the list and the store.
    const std::size_t running = census().runningSessions(id, projects_);
    const auto doomed = sessionsIn(id);
    const auto replacement = list().projectReplacing(id);
    const auto outcome = workspaceStore_.change(
        [&](WorkspaceList& list) { return ProjectClosing::close(id, list, projects_, running); });
    if (!outcome.isClosed())
        return outcome;
    // Closed here only, the sessions run on: they merely leave this workspace's list.
    if (std::holds_alternative<ProjectClosing::Outcome::ClosedEverywhere>(outcome.value))
        for (const auto& each : doomed)
            discard(each);
    // Comes after the discards, with doomed still holding the sessions so that their ids can be
    // compared.
    settleAfterLeaving(doomed, id, replacement);
    return outcome;
}

// Moves the current session and the selection off a project that left the list. Both are judged
// separately: a selection elsewhere is kept even when the current session was one of those
// leaving.
void AppModel::settleAfterLeaving(const std::vector<SessionPointer>& leaving, const Uuid& project,
                                  const std::optional<Uuid>& replacement) {
    const auto isLeaving = [&](const Uuid& session) {
        return std::ranges::any_of(leaving, [&](const auto& each) { return each->session.id == session; });
    };
    if (current_ && isLeaving(current_->session.id))
        current_.reset();
    const auto* chosenSession = selection_ ? selection_->asSession() : nullptr;
    const auto* chosenProject = selection_ ? selection_->asProject() : nullptr;
    // Both pointers lead into selection_, so they are used up here, before it is assigned anew
    // below.
    if (!(chosenSession && isLeaving(chosenSession->id)) && !(chosenProject && chosenProject->id == project))
        return;
    if (replacement)
        selection_ = SidebarSelection::project(*replacement);
    else
        standInCurrentWorkspace();
}

// None unless a project itself is selected; a selected session inside the project does not count.
std::optional<ProjectClosing::OnHeader> AppModel::onProjectHeader() const {
    const auto* chosen = selection_ ? selection_->asProject() : nullptr;
    if (!chosen)
        return std::nullopt;
    const auto& all = projects_.projects();
    const auto found = std::ranges::find_if(all, [&](const Project& each) { return each.id == chosen->id; });
    if (found == all.end())
        return std::nullopt;
    return ProjectClosing::OnHeader{found->name, census().runningSessions(found->id, projects_),
                                    workspaceStore_.list().isHeldElsewhere(found->id)};
}

std::optional<WorkspaceSettings> AppModel::workspaceSettings(const Uuid& workspace) const {
    const auto& workspaces = workspaceStore_.list();
    const Workspace* found = workspaces.workspace(workspace);
    if (!found)
        return std::nullopt;
    return WorkspaceSettings(*found, workspaces.displayTitle(workspace).value_or(""),
                             census().runningSessions(*found, projects_), workspaces.workspaces().size() == 1,
                             workspaces.projectsHeldElsewhere(workspace));
}

bool AppModel::removeWorkspace(const Uuid& id) {
    // Refused while sessions still run in the workspace, so removing one never ends a program.
    if (census().runningSessions(id, workspaceStore_.list(), projects_) > 0)
        return false;
    // A copy, because the workspace in the list may be the very one the next step removes.
    const Workspace leaving = workspaceStore_.list().current();
    const bool removed = workspaceStore_.change([&](WorkspaceList& list) { return list.remove(id).has_value(); });
    if (removed) {
        // The order matters when the current workspace is removed: arrive remembers the last
        // session under its id once more, and forget then clears that too. The other way round an
        // entry for a workspace that is gone would stay behind.
        arrive(leaving);
        panes_.forget(id);
    }
    return removed;
}

std::optional<SessionNaming> AppModel::sessionNaming(const Uuid& id) const {
    const auto found = sessionWith(id);
    if (!found)
        return std::nullopt;
    const auto project = projects_.projectFor(found->session.directory);
    // Without a project the session's own folder takes the place of the project's.
    return SessionNaming(found->session, project ? project->directory : found->session.directory, PromptTitle::thisMac());
}

void AppModel::rename(const Uuid& id, std::string_view name) {
    const auto found = sessionWith(id);
    if (!found || !found->session.rename(name))
        return;
    // A new name is written at once and does not wait for the next beat. An unknown session or a
    // refused name has returned before this.
    writeState();
    title();
}

// The one path for changes of look. It compares the settings before and after and tells the owner
// once: through drawPanes when the panes are affected, otherwise through onInterfaceScale. An edit
// that touches both goes the first way only.
template <typename Edit>
void AppModel::changeAppearance(Edit&& edit) {
    const AppSettings old = settings_.settings();
    static_cast<void>(settings_.change(std::forward<Edit>(edit)));
    InterfaceSize::shared().set(settings_.settings().interfaceScale);
    if (settings_.settings().panesDiffer(old))
        drawPanes(true);
    else if (onInterfaceScale)
        onInterfaceScale();
}

void AppModel::setTextSize(TerminalTextSize size) {
    changeAppearance([size](AppSettings& settings) { settings.textSize = size; });
}

void AppModel::setFontFamily(const std::optional<std::string>& family) {
    changeAppearance([&family](AppSettings& settings) { settings.fontFamily = family; });
}

void AppModel::setInterfaceScale(InterfaceScale scale) {
    changeAppearance([scale](AppSettings& settings) { settings.interfaceScale = scale; });
}

void AppModel::resetAppearance() {
    changeAppearance([](AppSettings& settings) { static_cast<void>(settings.resetAppearance()); });
}

// Banners change nothing that is drawn, so this goes past changeAppearance and has its own
// callback.
void AppModel::setWaitingBanners(bool on) {
    static_cast<void>(settings_.change([on](AppSettings& settings) { settings.waitingBanners = on; }));
    if (onWaitingBanners)
        onWaitingBanners();
}

std::optional<std::string> AppModel::workedOutFamily() const {
    // The installed families are asked for anew at each call, so a font added or removed since the
    // last one changes the answer.
    return TerminalFont::of(settings_.settings().fontFamily, installed_()).drawnFamily();
}

// Two levels of optional: the outer one is empty until the family has first been worked out, while
// an inner none is a real answer, the system's monospaced font. The answer is kept until drawPanes
// replaces it.
const std::optional<std::string>& AppModel::drawnFamily() {
    if (!drawnFamily_)
        drawnFamily_ = workedOutFamily();
    return *drawnFamily_;
}

// A view whose font already matches is left alone, so a redraw after an unrelated change lays
// out no terminal again.
void AppModel::drawPanes(bool told) {
    // told means the settings are known to have changed, so the panes are drawn in any case.
    // Untold, the family is worked out again and compared with the one in use, and nothing happens
    // when they match.
    auto family = workedOutFamily();
    if (!told && family == drawnFamily())
        return;
    // Replaced before the loop, so sessions adopted later start with the same family as those
    // redrawn here.
    drawnFamily_ = std::move(family);
    for (const auto& session : sessions_)
        session->terminal()->setFont(settings_.settings().textSize, *drawnFamily_);
    if (onTextSize)
        onTextSize();
}

} // namespace lumvane
