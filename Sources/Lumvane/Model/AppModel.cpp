#include "Lumvane/Model/AppModel.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <variant>

#include <glibmm/main.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "LumvaneCore/State/TerminalFont.h"
#include "Lumvane/Shell/ProcessEnvironment.h"
#include "LumvaneCore/Panes/StoppedPane.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/ProgramOutput/PromptTitle.h"

namespace lumvane {

namespace {

// Between the polite signals and the forced end of a session's processes.
constexpr double endingGrace = 2.0;

std::vector<Uuid> ids(const std::vector<Project>& projects) {
    std::vector<Uuid> found;
    found.reserve(projects.size());
    for (const auto& project : projects)
        found.push_back(project.id);
    return found;
}

std::optional<int> ptyOf(const TerminalSession& session) {
    const int descriptor = session.terminal()->childDescriptor();
    return descriptor >= 0 ? std::optional(descriptor) : std::nullopt;
}

} // namespace

AppModel::AppModel(Recording record, Families installed)
    : record_(std::move(record)), installed_(std::move(installed)), projects_(ProjectStore::defaultPath()),
      workspaceStore_(WorkspaceStore::defaultPath(), ids(projects_.projects())),
      lastKind_(LastSessionKind::defaultPath()), settings_(SettingsStore::defaultPath()),
      sessionStore_(SessionStore::defaultPath()), ending_(endingGrace, ProcessTable::snapshot) {
    InterfaceSize::shared().set(settings_.settings().interfaceScale);
    restore();
    arrive(workspaceStore_.list().current());
}

AppModel::~AppModel() { writer_.disconnect(); }

// A stored session no project covers can only come from damage: the projects file lost or set
// aside, or a kill between the writes of the sessions and the projects. Dropping it would lose
// its conversation at the next write, so it is kept under a project made for its folder, shown
// in the current workspace.
void AppModel::restore() {
    for (const auto& stored : sessionStore_.sessions()) {
        if (!projects_.projectFor(stored.directory)) {
            const Project made = projects_.projectCovering(stored.directory);
            workspaceStore_.change([&](WorkspaceList& list) { return list.addProject(made.id); });
            if (record_)
                record_(Diagnostics::sessionProjectMade(stored.directory));
        }
        sessions_.push_back(adopt(std::make_shared<TerminalSession>(stored, true, record_)));
    }
    static_cast<void>(sessionStore_.restoreJoined(projects_.grouped(values())));
    joined_ = sessionStore_.joined();
    if (const auto& stored = sessionStore_.current())
        current_ = sessionWith(*stored);
}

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

AppModel::SessionPointer AppModel::adopt(SessionPointer session) {
    session->terminal()->setFont(settings_.settings().textSize, drawnFamily());
    const Self self = self_;
    session->onFirstByte = [self] {
        if (const auto model = self.lock(); model && (*model)->onFirstByte)
            (*model)->onFirstByte();
    };
    session->onTitle = [self] {
        if (const auto model = self.lock())
            (*model)->title();
    };
    session->onStatus = guarded(session, &AppModel::heardReport);
    session->onNotice = guarded(session, &AppModel::noticedHere);
    session->onReset = guarded(session, &AppModel::resetHere);
    session->onPromptBegan = guarded(session, &AppModel::promptBeganHere);
    return session;
}

bool AppModel::holds(const TerminalSession& session) const { return pointer(session) != nullptr; }

AppModel::SessionPointer AppModel::pointer(const TerminalSession& session) const {
    const auto found = std::ranges::find_if(sessions_, [&](const auto& each) { return each.get() == &session; });
    return found == sessions_.end() ? nullptr : *found;
}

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
    if (writer_.connected())
        return;
    const Self self = self_;
    writer_ = Glib::signal_timeout().connect(
        [self] {
            if (const auto model = self.lock())
                (*model)->writeState();
            return true;
        },
        static_cast<unsigned>(seconds * 1000.0));
}

void AppModel::writeState() {
    for (const auto& each : sessions_)
        static_cast<void>(each->readShellDirectory());
    sessionStore_.record(values(), current_ ? std::optional(current_->session.id) : std::nullopt, joined_);
    static_cast<void>(sessionStore_.writeIfNeeded());
    static_cast<void>(projects_.writeIfNeeded());
    static_cast<void>(workspaceStore_.writeIfNeeded());
    static_cast<void>(lastKind_.writeIfNeeded());
    static_cast<void>(settings_.writeIfNeeded());
}

void AppModel::endAll() {
    writer_.disconnect();
    std::vector<SessionRoot> roots;
    for (const auto& each : sessions_)
        if (auto root = each->end(Diagnostics::Ending::quit))
            roots.push_back(std::move(*root));
    sessions_.clear();
    current_.reset();
    ending_.endAll(roots);
}

void AppModel::discard(const SessionPointer& session) {
    if (!session || !holds(*session))
        return;
    std::erase(sessions_, session);
    static_cast<void>(activity_.forget(session->session.id));
    stoppedWaiting(session->session.id);
    session->onFirstByte = nullptr;
    session->onTitle = nullptr;
    session->onStatus = nullptr;
    session->onNotice = nullptr;
    session->onReset = nullptr;
    session->onPromptBegan = nullptr;
    ending_.close(session->end(Diagnostics::Ending::closed));
}

void AppModel::stop(const SessionPointer& session) {
    if (!session || !holds(*session))
        return;
    static_cast<void>(activity_.forget(session->session.id));
    stoppedWaiting(session->session.id);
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
    const auto root = session->end(Diagnostics::Ending::closed);
    session->session.stopped(false);
    session->terminal()->feed(StoppedPane::reset);
    ending_.close(root);
    session->start(std::nullopt, ProcessEnvironment::own());
}

// Status intake.

void AppModel::heard(const ProgramStatus::Report& report, const SessionPointer& session) {
    if (session && holds(*session))
        heardReport(*session, report);
}

void AppModel::noticed(const SessionPointer& session) {
    if (session && holds(*session))
        noticedHere(*session);
}

void AppModel::heardReport(TerminalSession& session, const ProgramStatus::Report& report) {
    const Uuid id = session.session.id;
    const auto before = activity_.episodes(id);
    const bool changed = activity_.heard(report, session.session);
    const auto after = activity_.episodes(id);
    if (session.session.retitleVorel(activity_.rootTitle(id)))
        title();
    if (session.hear(report, activity_.rootApp(id)))
        title();
    if (changed)
        moved(session, after != before);
    else if (after != before)
        static_cast<void>(follow(session, true));
}

void AppModel::noticedHere(TerminalSession& session) {
    if (activity_.noticed(session.session))
        moved(session, true);
}

void AppModel::resetHere(TerminalSession& session) { settledActivity(session, activity_.reset(session.session.id)); }

void AppModel::promptBeganHere(TerminalSession& session) {
    settledActivity(session, activity_.promptBegan(session.session.id));
}

void AppModel::settledActivity(TerminalSession& session, bool changed) {
    settleReportedProgram(session);
    if (changed)
        moved(session, false);
}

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

bool AppModel::follow(TerminalSession& session, bool episode) {
    const bool waiting = activity_.isWaiting(session.session.id);
    const bool flipped = session.session.waiting(waiting);
    // A new episode of a session already waiting is announced again.
    if (flipped && !waiting) {
        stoppedWaiting(session.session.id);
    } else if (waiting && episode && onStartedWaiting) {
        if (const auto held = pointer(session))
            onStartedWaiting(held);
    }
    return flipped;
}

// Any number of moves before the main loop turns give one redraw.
void AppModel::moved(TerminalSession& session, bool episode) {
    static_cast<void>(follow(session, episode));
    if (redrawIsDue_)
        return;
    redrawIsDue_ = true;
    later(&AppModel::redraw);
}

void AppModel::later(void (AppModel::*step)()) {
    Glib::signal_idle().connect_once(
        [self = Self(self_), step] {
            if (const auto model = self.lock())
                ((*model)->*step)();
        },
        Glib::PRIORITY_DEFAULT);
}

void AppModel::redraw() {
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

SessionCensus AppModel::census() const {
    std::vector<SessionCensus::Row> rows;
    rows.reserve(sessions_.size());
    for (const auto& each : sessions_)
        rows.push_back({each->session, each->tenure().root(), ptyOf(*each)});
    return SessionCensus(std::move(rows));
}

SessionCensus::States AppModel::states(bool beat) {
    auto settled = census().statesSettling(activity_, beat);
    bool changed = false;
    if (beat) {
        for (const auto& each : sessions_)
            changed |= each->session.settleGuestTitle(each->tenure().root(), ptyOf(*each));
        for (const auto& each : sessions_) {
            static_cast<void>(each->readShellDirectory());
            const bool folderMoved = each->session.takeShellDirectoryMove();
            changed |= each->session.readForegroundProgram(each->tenure().root(), ptyOf(*each)) || folderMoved;
        }
    }
    for (const auto& each : sessions_)
        changed |= each->session.settleReportedProgram(activity_.rootApp(each->session.id),
                                                        beat ? ptyOf(*each) : std::nullopt);
    for (const auto& each : sessions_) {
        const Uuid id = each->session.id;
        if (!settled.moved.contains(id))
            continue;
        const bool waiting = activity_.isWaiting(id);
        if (each->session.waiting(waiting)) {
            if (!waiting)
                stoppedWaiting(id);
            changed = true;
        }
    }
    if (changed)
        later(&AppModel::listMoved);
    return std::move(settled.states);
}

// Selection and the current workspace.

SessionList AppModel::list() const {
    const auto all = values();
    const auto& workspaces = workspaceStore_.list();
    const auto across = projects_.grouped(all);
    return SessionList(projects_.grouped(all, workspaces.current()), &workspaces, &across, joined_);
}

std::optional<Project> AppModel::selectedProject() const {
    if (!selection_)
        return std::nullopt;
    const auto id = list().projectOf(*selection_);
    if (!id)
        return std::nullopt;
    const auto& all = projects_.projects();
    const auto found = std::ranges::find_if(all, [&](const Project& each) { return each.id == *id; });
    return found == all.end() ? std::nullopt : std::optional(*found);
}

AppModel::SessionPointer AppModel::selectedSession() const {
    const auto* chosen = selection_ ? selection_->asSession() : nullptr;
    return chosen ? sessionWith(chosen->id) : nullptr;
}

AppModel::SessionPointer AppModel::sessionWith(const Uuid& id) const {
    const auto found = std::ranges::find_if(sessions_, [&](const auto& each) { return each->session.id == id; });
    return found == sessions_.end() ? nullptr : *found;
}

AppModel::SessionPointer AppModel::select(const std::optional<Uuid>& id) {
    auto found = id ? sessionWith(*id) : nullptr;
    if (!found)
        return nullptr;
    current_ = std::move(found);
    static_cast<void>(joined_.focus(*id));
    selection_ = SidebarSelection::session(*id);
    return current_;
}

void AppModel::selectProject(const Uuid& id) {
    const auto& all = projects_.projects();
    if (std::ranges::any_of(all, [&](const Project& each) { return each.id == id; }))
        selection_ = SidebarSelection::project(id);
}

void AppModel::arrive(const Workspace& left) {
    panes_.remember(current_ ? std::optional(current_->session.id) : std::nullopt, left.id);
    const auto arriving = panes_.session(workspaceStore_.list().current().id, list());
    if (arriving) {
        static_cast<void>(select(arriving));
        return;
    }
    current_.reset();
    standInCurrentWorkspace();
}

void AppModel::standInCurrentWorkspace() {
    const auto groups = projects_.grouped(values(), workspaceStore_.list().current());
    selection_ = groups.empty() ? std::nullopt : std::optional(SidebarSelection::project(groups.back().project.id));
}

// Projects and workspaces.

std::vector<Uuid> AppModel::drawnProjects() const {
    std::vector<Uuid> drawn;
    for (const auto& group : projects_.grouped(values(), workspaceStore_.list().current()))
        drawn.push_back(group.project.id);
    return drawn;
}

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
    if (auto made = projects_.add(directory, Project::Icon::folder, Project::Colour::graphite))
        return made;
    return projects_.projectFor(directory);
}

std::optional<Project> AppModel::newProject(const std::string& directory, const std::optional<Uuid>& workspace) {
    const Uuid target = workspace.value_or(workspaceStore_.list().currentID());
    if (!workspaceStore_.list().workspace(target))
        return std::nullopt;
    const auto project = projectOfFolder(directory);
    if (!project)
        return std::nullopt;
    static_cast<void>(workspaceStore_.change([&](WorkspaceList& list) { return list.addProject(project->id, target); }));
    if (target == workspaceStore_.list().currentID())
        selection_ = SidebarSelection::project(project->id);
    return project;
}

void AppModel::newProjects(const std::vector<std::string>& folders, std::ptrdiff_t droppedAt) {
    const auto drawn = drawnProjects();
    std::vector<Uuid> dropped;
    for (const auto& folder : folders)
        if (const auto project = projectOfFolder(folder))
            dropped.push_back(project->id);
    static_cast<void>(workspaceStore_.change([&](WorkspaceList& list) { return list.addProjects(dropped, droppedAt, drawn); }));
    if (!dropped.empty())
        selection_ = SidebarSelection::project(dropped.back());
}

std::vector<std::string> AppModel::foldersWanted(const std::vector<FinderDrop::Item>& items) const {
    const auto& here = workspaceStore_.list().current().projects;
    return FinderDrop::folders(items, [&](const std::string& folder) {
        return std::ranges::any_of(projects_.projects(), [&](const Project& project) {
            return project.directory == folder && std::ranges::find(here, project.id) != here.end();
        });
    });
}

ProjectClosing::Outcome AppModel::closeProject(const Uuid& id) {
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
    const auto isDoomed = [&](const Uuid& session) {
        return std::ranges::any_of(doomed, [&](const auto& each) { return each->session.id == session; });
    };
    if (current_ && isDoomed(current_->session.id))
        current_.reset();
    const auto* chosenSession = selection_ ? selection_->asSession() : nullptr;
    const auto* chosenProject = selection_ ? selection_->asProject() : nullptr;
    if ((chosenSession && isDoomed(chosenSession->id)) || (chosenProject && chosenProject->id == id)) {
        if (replacement)
            selection_ = SidebarSelection::project(*replacement);
        else
            standInCurrentWorkspace();
    }
    return outcome;
}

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
    if (census().runningSessions(id, workspaceStore_.list(), projects_) > 0)
        return false;
    const Workspace leaving = workspaceStore_.list().current();
    const bool removed = workspaceStore_.change([&](WorkspaceList& list) { return list.remove(id).has_value(); });
    if (removed) {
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
    return SessionNaming(found->session, project ? project->directory : found->session.directory, PromptTitle::thisMac());
}

void AppModel::rename(const Uuid& id, std::string_view name) {
    const auto found = sessionWith(id);
    if (!found || !found->session.rename(name))
        return;
    writeState();
    title();
}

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

void AppModel::setWaitingBanners(bool on) {
    static_cast<void>(settings_.change([on](AppSettings& settings) { settings.waitingBanners = on; }));
    if (onWaitingBanners)
        onWaitingBanners();
}

std::optional<std::string> AppModel::workedOutFamily() const {
    return TerminalFont::of(settings_.settings().fontFamily, installed_()).drawnFamily();
}

const std::optional<std::string>& AppModel::drawnFamily() {
    if (!drawnFamily_)
        drawnFamily_ = workedOutFamily();
    return *drawnFamily_;
}

// A view whose font already matches is left alone, so a redraw after an unrelated change lays
// out no terminal again.
void AppModel::drawPanes(bool told) {
    auto family = workedOutFamily();
    if (!told && family == drawnFamily())
        return;
    drawnFamily_ = std::move(family);
    for (const auto& session : sessions_)
        session->terminal()->setFont(settings_.settings().textSize, *drawnFamily_);
    if (onTextSize)
        onTextSize();
}

} // namespace lumvane
