/*
 * Carries edits of joined rows and detached windows into the running app. An edit starts from
 * snapshot(), changes a copy of that state, and wraps both in a TreeChange together with layout()
 * and projects(). applyChange() then updates the model, the detached record and the open windows,
 * in that order, and ends in refresh(). Actions that alter the model directly finish with
 * settle(), which asks the model for a repair before refreshing. The detached record decides which
 * windows should exist, and windows_ follows it.
 */
#include "Lumvane/Actions/ActionRoutines.h"

#include <algorithm>
#include <utility>

#include <glibmm/main.h>

#include "Lumvane/Shell/ProcessEnvironment.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"

namespace lumvane {

namespace {

template <typename Hook, typename... Arguments>
void call(const Hook& hook, Arguments&&... arguments) {
    // Calling an empty std::function throws std::bad_function_call, so a hook that was not
    // installed is passed over here.
    if (hook)
        hook(std::forward<Arguments>(arguments)...);
}

// The panes of every row of `rows` that `other` does not hold as it is.
void addPanesOfRowsNotIn(const JoinedRows& rows, const JoinedRows& other, std::unordered_set<Uuid>& panes) {
    // Rows are compared whole, so a row differing from its counterpart adds its unchanged panes
    // too. With rows {A|B, C|D} against {A|B}, the set gains C and D.
    for (const auto& row : rows.trees)
        if (std::ranges::find(other.trees, row) == other.trees.end())
            for (const Uuid& pane : row.panes())
                panes.insert(pane);
}

PaneTree alone(const Uuid& pane) { return PaneTree(pane, PaneTree::Node::pane(pane), pane); }

} // namespace

ActionRoutines::ActionRoutines(AppModel& model, DetachedSessions& detached, WindowRound& round, ShellWindows& shell)
    : model_(model), detached_(detached), round_(round), shell_(shell) {
    // The model holds a weak reference to self_ and not a bare `this`. self_ has its value
    // already, since member initializers run before this body.
    model_.onRepairJoined = [self = std::weak_ptr(self_)] {
        if (const auto held = self.lock())
            (*held)->repair();
    };
}

ActionRoutines::~ActionRoutines() {
    // The handlers are cleared while the members still exist. self_ is declared last and so
    // destroyed first, after which the weak locks fail and an idle callback still queued by
    // dropLater() does nothing.
    model_.onRepairJoined = nullptr;
    for (auto& [id, window] : windows_)
        window->onClose = nullptr;
}

TreeChange::State ActionRoutines::snapshot() const {
    TreeChange::State state;
    for (const auto& each : model_.sessions())
        state.order.push_back(each->session.id);
    state.joined = model_.joined();
    state.selection = model_.selection();
    for (const auto& [id, window] : detached_.windows())
        state.windows.push_back(window);
    return state;
}

// The model's recorded room for the main window is preferred, and the main.room hook is asked when
// there is none. With neither, layout.main keeps its default.
TreeChange::Layout ActionRoutines::layout(const SessionPointer& measuredBy) const {
    TreeChange::Layout layout;
    if (const auto& room = model_.mainPaneRoom())
        layout.main = Rect{0, 0, room->width, room->height};
    else if (const auto room = main.room ? main.room() : std::nullopt)
        layout.main = Rect{0, 0, room->width, room->height};
    for (const auto& [id, window] : windows_) {
        const auto& panes = window->panes();
        // A window that has not laid out its panes, or has no width or height yet, gets no entry,
        // so it is not passed on as an empty rectangle.
        if (panes.frames() && panes.get_width() > 0 && panes.get_height() > 0)
            layout.windows[id] = Rect{0, 0, static_cast<double>(panes.get_width()),
                                      static_cast<double>(panes.get_height())};
    }
    const auto& sessions = model_.sessions();
    // The given session comes first, then the first one in the model. With no sessions this binds
    // to the null `measuredBy`, and the cell keeps its default.
    const SessionPointer& measure = measuredBy ? measuredBy : (sessions.empty() ? measuredBy : sessions.front());
    if (measure)
        layout.cell = measure->terminal()->cell();
    layout.chrome = JoinedPaneView::chrome;
    layout.gutter = JoinedPaneView::gutter;
    return layout;
}

// Gives none both for an unknown session and for one whose directory belongs to no project.
std::optional<Uuid> ActionRoutines::projectOf(const Uuid& id) const {
    const auto found = session(id);
    if (!found)
        return std::nullopt;
    const auto project = model_.projects().projectFor(found->session.directory);
    return project ? std::optional(project->id) : std::nullopt;
}

TreeChange::ProjectOf ActionRoutines::projects() const {
    // The lookup runs when the function is called, against the model as it is then. It captures
    // `this`, so it must not outlive this object.
    return [this](const Uuid& id) { return projectOf(id); };
}

ActionRoutines::SessionPointer ActionRoutines::session(const std::optional<Uuid>& id) const {
    if (!id)
        return nullptr;
    const auto& sessions = model_.sessions();
    const auto found = std::ranges::find_if(sessions, [&](const auto& each) { return each->session.id == *id; });
    return found == sessions.end() ? nullptr : *found;
}

std::unordered_set<Uuid> ActionRoutines::rowPanes(const Uuid& id) const {
    const auto tree = model_.joined().tree(id);
    // A session in no joined row yields just its own id, so the result has at least one pane.
    const auto panes = tree ? tree->panes() : std::vector<Uuid>{id};
    return {panes.begin(), panes.end()};
}

void ActionRoutines::applyChange(const TreeChange& change, const SessionPointer& adding, std::unordered_set<Uuid> extra) {
    // Panes the change gives a size are added to those the caller named, so the model receives
    // both in one set.
    for (const auto& [pane, size] : change.sizes())
        extra.insert(pane);
    // Copied before the record is replaced, because the loop below compares each window's old
    // entry with its new one.
    const auto windowsBefore = detached_.windows();
    model_.apply(change, adding, extra, layout(adding));
    detached_.apply(change.state());
    // Ids are gathered first because tearDown() erases from windows_, which would invalidate the
    // iterator of a loop still running over it.
    std::vector<std::uint64_t> gone;
    for (const auto& [id, window] : windows_)
        if (!detached_.windows().contains(id))
            gone.push_back(id);
    for (const auto id : gone)
        tearDown(id);
    for (const auto& [id, window] : windows_) {
        const auto before = windowsBefore.find(id);
        // Only windows whose record entry is new or different are shown again. If window 3 goes
        // from panes {A, B} to {A} while window 4 stays the same, just window 3 is redrawn and
        // focused. The at() finds its entry, since windows missing from the record were torn down
        // above.
        if (before == windowsBefore.end() || before->second != detached_.windows().at(id)) {
            showWindowRow(*window);
            focusWindowPane(*window);
        }
    }
    refresh();
}

void ActionRoutines::refresh() {
    const SessionList list = model_.list();
    const SessionPointer shown = main.shown ? main.shown() : nullptr;
    // A missing current session takes this branch even when nothing is shown, so showNothing still
    // receives the latest list and selection. An unchanged current session gets showList alone.
    if (model_.current() != shown || !model_.current()) {
        if (model_.current())
            call(main.showCurrent, model_.current(), list);
        else
            call(main.showNothing, list, model_.selection());
    } else {
        call(main.showList, list, model_.selection());
    }
    for (const auto& [id, window] : windows_)
        window->read(list);
    call(main.reconsiderWorkspaceSheet);
    call(main.revalidate);
}

void ActionRoutines::repair() {
    const TreeChange::State state = snapshot();
    // The same state goes in as before and after, so whatever differs in the result is the
    // repair's own doing. An equal state with no sizes ends here without touching the views.
    const TreeChange change(state, state, layout(), projects());
    if (change.state() == state && change.sizes().empty())
        return;
    std::unordered_set<Uuid> extra;
    // Both directions are needed. If A|B|C becomes A|B, the new row gives A and B, and only the
    // old row still names C.
    addPanesOfRowsNotIn(change.state().joined, state.joined, extra);
    addPanesOfRowsNotIn(state.joined, change.state().joined, extra);
    applyChange(change, nullptr, std::move(extra));
}

void ActionRoutines::settle() {
    model_.repairJoined();
    refresh();
}

void ActionRoutines::goToSession(const Uuid& id, std::optional<Uuid> workspace) {
    // A detached session is handled in its own window, so `workspace` is ignored and the main
    // window is neither switched nor presented.
    if (const auto held = detached_.window(id)) {
        detached_.focus(id);
        if (auto* window = sessionWindow(held->id)) {
            showWindowRow(*window);
            ShellWindows::bringForward(window->window());
            focusWindowPane(*window);
        }
        return;
    }
    const auto& workspaces = model_.workspaceStore().list();
    // Without a given workspace, one is derived from the session's project. A session in no
    // project leaves the current workspace in place.
    if (!workspace)
        if (const auto project = projectOf(id))
            workspace = WaitingNotice::workspace(*project, workspaces);
    // The switch comes before revealing and selecting, so that both act on the list of the
    // arriving workspace.
    if (workspace && *workspace != workspaces.current().id)
        switchWorkspace(*workspace);
    call(main.revealSession, id);
    static_cast<void>(model_.select(id));
    settle();
    call(main.present);
}

void ActionRoutines::goToProject(const Uuid& project, const Uuid& workspace) {
    if (workspace != model_.workspaceStore().list().current().id)
        switchWorkspace(workspace);
    model_.selectProject(project);
    settle();
    call(main.present);
}

void ActionRoutines::switchWorkspace(const Uuid& workspace) {
    // The workspace being left is copied and the slide's side worked out before the change, since
    // afterwards current() is the new workspace.
    const Workspace leaving = model_.workspaceStore().list().current();
    const auto side = model_.workspaceStore().list().arriving(workspace);
    const bool changed = model_.workspaceStore().change([&](WorkspaceList& list) { return list.select(workspace); });
    if (!changed)
        return;
    if (side)
        call(main.slideTheList, *side);
    model_.arrive(leaving);
    call(main.showWorkspaces, model_.workspaceStore().list());
    settle();
}

ActionRoutines::SessionPointer ActionRoutines::newSessionIn(const std::string& folder, SessionKind kind,
                                                            const std::optional<Uuid>& workspace,
                                                            const std::optional<Uuid>& after) {
    const auto made = model_.newSession(folder, kind, workspace, after);
    // settle() shows the session before start() runs its program.
    settle();
    start(made, std::nullopt);
    return made;
}

void ActionRoutines::start(const SessionPointer& session, const std::optional<std::string>& folder) {
    // A session that has already started is left alone, so a repeated call is harmless, as is a
    // null session.
    if (session && !session->tenure().started)
        session->start(folder, ProcessEnvironment::own());
}

std::string ActionRoutines::defaultFolder() { return StandardPath::homeFolder(); }

void ActionRoutines::adopt(std::unique_ptr<SessionWindow> window) {
    window->onClose = [self = std::weak_ptr(self_)](std::uint64_t id) {
        if (const auto held = self.lock())
            (*held)->windowClosed(id);
    };
    window->onKey = [self = std::weak_ptr(self_)](std::uint64_t id) {
        if (const auto held = self.lock()) {
            static_cast<void>((*held)->round_.cameForward(WindowRound::Window::session(id)));
            call((*held)->main.revalidate);
        }
    };
    window->latestList = [this] { return model_.list(); };
    // The id is read, and the shell's entry made, before the move leaves `window` null.
    const auto id = window->id;
    shell_.sessions[id] = {WeakWidget<Gtk::Window>(window->window()), window->workspace};
    windows_[id] = std::move(window);
}

void ActionRoutines::readWindowsSoon() {
    for (const auto& [id, window] : windows_)
        window->readSoon();
}

// A session window's row is the record's and the joined rows' alike: both take the new focus in
// one change.
void ActionRoutines::focusInWindow(const Uuid& pane) {
    const TreeChange::State before = snapshot();
    TreeChange::State candidate = before;
    static_cast<void>(candidate.joined.focus(pane));
    for (TreeChange::Window& window : candidate.windows)
        if (window.panes.contains(pane))
            window.focus = pane;
    // When the pane already has the focus no change is applied, but its terminal still takes the
    // keyboard below.
    if (candidate != before) {
        applyChange(TreeChange(before, std::move(candidate), layout(), projects()), nullptr, rowPanes(pane));
        settle();
    }
    if (const auto found = session(pane))
        found->terminal()->focusTerminal();
}

SessionWindow* ActionRoutines::sessionWindow(std::uint64_t id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

void ActionRoutines::showWindowRow(SessionWindow& window) {
    const auto found = detached_.windows().find(window.id);
    if (found == detached_.windows().end())
        return;
    const Uuid& focus = found->second.focus;
    // A focus in no joined row is shown as a row of one pane. `row` is a copy, so selecting in it
    // leaves the model's rows as they are.
    auto row = model_.joined().tree(focus).value_or(alone(focus));
    static_cast<void>(row.select(focus));
    const SessionList list = model_.list();
    // A pane that left the row lets go of its terminal here before anything else shows it.
    const auto panes = row.panes();
    window.panes().prune({panes.begin(), panes.end()});
    window.pane().showTree(row, model_.sessions(), list, std::nullopt);
    // The window's panes stand on its own focused session, as the main window's stand on the
    // list's selection: a press on that pane's terminal then reaches the terminal (a selection, the
    // pane menu) instead of being spent on choosing a pane already chosen.
    window.panes().standing(SidebarSelection::session(focus));
    window.read(list);
}

void ActionRoutines::focusWindowPane(const SessionWindow& window) {
    const auto found = detached_.windows().find(window.id);
    if (found == detached_.windows().end())
        return;
    if (const auto shown = session(found->second.focus))
        shown->terminal()->focusTerminal();
}

void ActionRoutines::tearDown(std::uint64_t id) {
    auto found = windows_.find(id);
    if (found == windows_.end())
        return;
    // The window is held locally so that it survives the erase and can still be blanked and
    // closed. With onClose cleared, close() does not lead back into windowClosed().
    auto window = std::move(found->second);
    windows_.erase(found);
    window->onClose = nullptr;
    window->blank();
    window->window().close();
    static_cast<void>(round_.closed(id));
    dropLater(std::move(window));
}

void ActionRoutines::dropLater(std::unique_ptr<SessionWindow> window) {
    shell_.sessions.erase(window->id);
    closing_.push_back(std::move(window));
    // Dropping waits for the main loop to go idle, when a close handler of the window is no longer
    // on the stack. One callback clears the whole list, so after two closes in one turn the second
    // finds it empty.
    Glib::signal_idle().connect_once([self = std::weak_ptr(self_)] {
        if (const auto held = self.lock())
            (*held)->closing_.clear();
    });
}

void ActionRoutines::windowClosed(std::uint64_t id) {
    const auto found = windows_.find(id);
    if (found == windows_.end())
        return;
    const TreeChange::State before = snapshot();
    TreeChange::State candidate = before;
    std::erase_if(candidate.windows, [&](const TreeChange::Window& window) { return window.id == id; });
    std::unordered_set<Uuid> extra;
    // The window's panes are copied now because applying the change removes its entry from the
    // record.
    if (const auto held = detached_.windows().find(id); held != detached_.windows().end())
        extra = held->second.panes;
    // Taken out before the change is applied, so that its teardown does not close it again.
    auto window = std::move(found->second);
    windows_.erase(found);
    applyChange(TreeChange(before, std::move(candidate), layout(), projects()), nullptr, std::move(extra));
    static_cast<void>(round_.closed(id));
    window->blank();
    dropLater(std::move(window));
    // applyChange() refreshed while the round still held this window; this second pass runs with
    // it gone.
    refresh();
}

} // namespace lumvane
