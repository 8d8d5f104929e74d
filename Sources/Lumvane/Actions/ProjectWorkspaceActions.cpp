/*
 * Carries out the project and workspace commands: the two settings sheets, the folder chooser for
 * a new project, making a workspace and walking between workspaces. Sheets and the chooser answer
 * through callbacks that hold the owner weakly, so an answer arriving after its end is dropped.
 * Because the model can change while one is open, answers are applied by id, through steps that
 * check the target again. A change goes into the model first, and then the views are shown again
 * or the routines settle.
 */
#include "Lumvane/Actions/ProjectWorkspaceActions.h"

#include <algorithm>

#include <glibmm/main.h>

#include "Lumvane/Actions/ActionSlots.h"
#include "LumvaneCore/Sessions/NewSessionDirectory.h"
#include "LumvaneCore/Sessions/TypedName.h"

namespace lumvane {

namespace {

// While the workspace sheet is open its facts are weighed again this often, twice a second,
// besides the times a refresh asks for it.
constexpr unsigned workspaceBeatMilliseconds = 500;

// The cleaned name, or `fallback` when nothing but white space and control characters was typed.
std::string nameOr(const std::string& typed, const std::string& fallback) {
    const std::string cleaned = TypedName::clean(typed);
    return cleaned.empty() ? fallback : cleaned;
}

} // namespace

ProjectWorkspaceActions::ProjectWorkspaceActions(AppModel& model, ActionRoutines& routines, ShellWindows& shell,
                                                 std::unique_ptr<FolderChooser> chooser)
    : model_(model), routines_(routines), shell_(shell), chooser_(std::move(chooser)) {
    // The hook is stored in the routines, which this object does not own, so it must not keep a
    // plain this pointer: a refresh after this object's end finds nothing to do.
    routines_.main.reconsiderWorkspaceSheet = [self = std::weak_ptr(self_)] {
        if (const auto held = self.lock(); held && (*held)->workspaceSheet_)
            (*held)->workspaceSheet_->reconsider();
    };
}

// The timer's slot holds the owner weakly and would end on its next run anyway; disconnecting
// stops it at once.
ProjectWorkspaceActions::~ProjectWorkspaceActions() { workspaceBeat_.disconnect(); }

void ProjectWorkspaceActions::install(MenuBar& menuBar) {
    const std::weak_ptr self(self_);
    const auto fill = [&](Action action, auto handler) { fillSlot(menuBar, self, action, handler); };
    using Self = ProjectWorkspaceActions;
    using Target = ChordFront::Target;
    fill(Action::projectSettings, [](Self& actions, Action, const CommandInvocation& invocation, const Target&) {
        actions.projectSettings(invocation);
    });
    fill(Action::newProject, [](Self& actions, Action, const CommandInvocation& invocation, const Target&) {
        actions.newProject(invocation);
    });
    fill(Action::workspaceSettings, [](Self& actions, Action, const CommandInvocation& invocation, const Target&) {
        actions.workspaceSettings(invocation);
    });
    fill(Action::newWorkspace, [](Self& actions, Action, const CommandInvocation&, const Target&) {
        actions.newWorkspace();
    });
    // One handler serves all eleven actions. The slot hands its own action back as walk, and
    // walkWorkspaces derives the destination from it.
    for (const Action action : {Action::nextWorkspace, Action::previousWorkspace, Action::selectWorkspace1,
                                Action::selectWorkspace2, Action::selectWorkspace3, Action::selectWorkspace4,
                                Action::selectWorkspace5, Action::selectWorkspace6, Action::selectWorkspace7,
                                Action::selectWorkspace8, Action::selectWorkspace9})
        fill(action, [](Self& actions, Action walk, const CommandInvocation& invocation, const Target&) {
            actions.walkWorkspaces(walk, invocation);
        });
}

void ProjectWorkspaceActions::projectSettings(const CommandInvocation& invocation) {
    // Either can be absent: the project when the context names none, the window when it has gone
    // since the command was given.
    if (invocation.context.project && invocation.window.get() != nullptr)
        openProjectSettings(*invocation.context.project, *invocation.window.get());
}

void ProjectWorkspaceActions::openProjectSettings(const Uuid& project, Gtk::Window& over) {
    if (sheetIsUp())
        return;
    const auto& projects = model_.projects().projects();
    const auto stored = std::find_if(projects.begin(), projects.end(), [&](const Project& p) { return p.id == project; });
    if (stored == projects.end())
        return;
    projectSheet_ = ProjectSettingsSheet::make(*stored);
    // The answer arrives by value, so it outlives the sheet, which is released before the answer
    // is applied. No answer, or one without changes, leaves the project as it is.
    projectSheet_->show(over, [self = std::weak_ptr(self_)](std::optional<ProjectSettings> answer) {
        const auto held = self.lock();
        if (!held)
            return;
        (*held)->projectSheet_.reset();
        if (answer && answer->isChanged())
            (*held)->applyProjectSettings(*answer);
    });
}

// A project removed while the sheet was up takes no answer.
void ProjectWorkspaceActions::applyProjectSettings(const ProjectSettings& settings) {
    // A name field left blank keeps the name the project had in the settings, so a project is
    // never renamed to nothing.
    const std::string name = nameOr(settings.name, settings.project.name);
    if (model_.updateProject(settings.project.id, name, settings.icon, settings.colour))
        routines_.settle();
}

void ProjectWorkspaceActions::newProject(const CommandInvocation& invocation) {
    Gtk::Window* over = invocation.window.get();
    if (sheetIsUp() || over == nullptr)
        return;
    const auto projects = model_.projects().grouped({}, model_.workspaceStore().list().current());
    // The chooser starts in the folder the selection leads to among the current workspace's
    // projects, or in the default folder when it leads to none.
    const std::string folder =
        NewSessionDirectory::directory(model_.selection(), projects).value_or(ActionRoutines::defaultFolder());
    // These three marks go up together before the chooser opens and come down together in its
    // callback, before the choice is looked at, so cancelling clears them too. Keep opened and
    // closed paired when changing either side. The callback takes a copy of the invocation because
    // it can run after this function has returned.
    choosing_ = true;
    shell_.folderChooserOpen = true;
    shell_.home.opened();
    chooser_->choose(*over, folder, [self = std::weak_ptr(self_), invocation](std::optional<std::string> chosen) {
        const auto held = self.lock();
        if (!held)
            return;
        (*held)->choosing_ = false;
        (*held)->shell_.folderChooserOpen = false;
        (*held)->shell_.home.closed();
        if (chosen)
            (*held)->addProject(*chosen, invocation);
    });
}

// Into the workspace the command was given for, when that one is still there.
void ProjectWorkspaceActions::addProject(const std::string& folder, const CommandInvocation& invocation) {
    const Uuid& workspace = invocation.context.workspace;
    if (model_.workspaceStore().list().workspace(workspace) == nullptr)
        return;
    // The switch comes before the project is made, so the main window is already on the workspace
    // that receives it. It stays switched even if the model then makes no project from the folder,
    // in which case nothing is settled.
    if (model_.workspaceStore().list().currentID() != workspace)
        routines_.switchWorkspace(workspace);
    if (model_.newProject(folder, workspace))
        routines_.settle();
}

void ProjectWorkspaceActions::newWorkspace() {
    // The workspace being left is copied before the list changes, because arrive needs it after
    // the new one has been added.
    const Workspace leaving = model_.workspaceStore().list().current();
    const Workspace made = model_.workspaceStore().change([](WorkspaceList& list) { return list.addProposed(); });
    // Each hook is tested before its call, since calling an empty std::function throws.
    if (routines_.main.slideTheList)
        routines_.main.slideTheList(WorkspaceSlide::Arriving::trailing);
    model_.arrive(leaving);
    if (routines_.main.showWorkspaces)
        routines_.main.showWorkspaces(model_.workspaceStore().list());
    // A new workspace holds no project, so its first session opens at home.
    routines_.newSessionIn(ActionRoutines::defaultFolder(), model_.lastKind().kind(), made.id, std::nullopt);
    if (routines_.main.present)
        routines_.main.present();
}

void ProjectWorkspaceActions::workspaceSettings(const CommandInvocation& invocation) {
    Gtk::Window* over = invocation.window.get();
    // The id is copied because both callbacks below keep it after this call has returned.
    const Uuid workspace = invocation.context.workspace;
    if (sheetIsUp() || over == nullptr)
        return;
    auto facts = model_.workspaceSettings(workspace);
    if (!facts)
        return;
    // The sheet gets its first facts by move and a function to read them anew. That function
    // answers with nothing once the owner is gone or the model has no settings for the workspace.
    workspaceSheet_ = WorkspaceSettingsSheet::make(std::move(*facts), [self = std::weak_ptr(self_), workspace] {
        const auto held = self.lock();
        return held ? (*held)->model_.workspaceSettings(workspace) : std::nullopt;
    });
    // The timer must be running only while workspaceSheet_ is held, so the answer's callback stops
    // it before letting the sheet go.
    keepTheWorkspaceSheetCurrent(true);
    workspaceSheet_->show(*over, [self = std::weak_ptr(self_), workspace](
                                     std::optional<WorkspaceSettingsSheet::Answer> answer) {
        const auto held = self.lock();
        if (!held)
            return;
        (*held)->keepTheWorkspaceSheetCurrent(false);
        (*held)->workspaceSheet_.reset();
        if (answer)
            (*held)->applyWorkspaceAnswer(workspace, *answer);
    });
}

// Disconnecting comes first whatever is asked, so there is at most one timer, and a second call
// with true restarts its half second.
void ProjectWorkspaceActions::keepTheWorkspaceSheetCurrent(bool keep) {
    workspaceBeat_.disconnect();
    if (!keep)
        return;
    workspaceBeat_ = Glib::signal_timeout().connect(
        [self = std::weak_ptr(self_)] {
            const auto held = self.lock();
            if (held && (*held)->workspaceSheet_)
                (*held)->workspaceSheet_->reconsider();
            // A Glib timeout ends when its slot returns false, so the timer dies with the owner. A
            // closed sheet alone does not end it, which is why the sheet's answer has to call this
            // function with false.
            return static_cast<bool>(held);
        },
        workspaceBeatMilliseconds);
}

// The answer rests on the sheet's last reading: the workspace must still be there, and a removal
// is checked again against the model as it stands now. A removal never touches a folder.
void ProjectWorkspaceActions::applyWorkspaceAnswer(const Uuid& workspace, const WorkspaceSettingsSheet::Answer& answer) {
    const auto now = model_.workspaceSettings(workspace);
    if (!now)
        return;
    // The answer is either saved settings or a removal, so whatever is not WorkspaceSettings drops
    // through to the removal below.
    if (const auto* saved = std::get_if<WorkspaceSettings>(&answer)) {
        if (!saved->isChanged())
            return;
        const std::string name = nameOr(saved->name, saved->workspace.name);
        // The change reports whether the rename took place; if not, neither the workspace views
        // nor the rest are shown again.
        if (!model_.workspaceStore().change([&](WorkspaceList& list) { return list.rename(workspace, name); }))
            return;
        if (routines_.main.showWorkspaces)
            routines_.main.showWorkspaces(model_.workspaceStore().list());
        routines_.settle();
        return;
    }
    // canRemove is read from the facts fetched at the top of this function. A workspace that could
    // be removed when the sheet showed it but no longer can stays untouched.
    if (!now->canRemove() || !model_.removeWorkspace(workspace))
        return;
    if (routines_.main.showWorkspaces)
        routines_.main.showWorkspaces(model_.workspaceStore().list());
    routines_.settle();
}

void ProjectWorkspaceActions::walkWorkspaces(Action action, const CommandInvocation& invocation) {
    // The destination is derived from the list as it stands now; with none, the walk ends without
    // a switch.
    const auto destination = invocation.context.workspaceDestination(action, model_.workspaceStore().list());
    if (!destination)
        return;
    routines_.switchWorkspace(*destination);
    // The switch shows in the main window, so a walk begun in another window, such as a session
    // window, brings it to the front. Switching first means it comes up on the new workspace.
    if (routines_.main.present && invocation.context.window != WindowRound::Window::main())
        routines_.main.present();
}

} // namespace lumvane
