#pragma once

#include <memory>
#include <optional>

#include <sigc++/connection.h>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Sheets/ProjectSettingsSheet.h"
#include "Lumvane/Sheets/WorkspaceSettingsSheet.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/FolderChooser.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/ShellWindows.h"

namespace lumvane {

// The project and workspace actions: a project's settings, a new project from a chosen folder, a
// new workspace, a workspace's settings (its sheet weighed again every half second while it is
// up), and the walks between workspaces. Each looks again at the model before it applies an
// answer, and refuses silently when what it acts on is gone. Main thread only.
class ProjectWorkspaceActions {
public:
    ProjectWorkspaceActions(AppModel& model, ActionRoutines& routines, ShellWindows& shell,
                            std::unique_ptr<FolderChooser> chooser);
    ~ProjectWorkspaceActions();
    ProjectWorkspaceActions(const ProjectWorkspaceActions&) = delete;
    ProjectWorkspaceActions& operator=(const ProjectWorkspaceActions&) = delete;

    // Another way of asking for a folder, such as a test's.
    void useChooser(std::unique_ptr<FolderChooser> chooser) { chooser_ = std::move(chooser); }
    // Fills the actions' slots of the menu.
    void install(MenuBar& menuBar);

    void projectSettings(const CommandInvocation& invocation);
    // The project's sheet over the window, as a double click in its header's name asks.
    void openProjectSettings(const Uuid& project, Gtk::Window& over);
    void newProject(const CommandInvocation& invocation);
    void newWorkspace();
    void workspaceSettings(const CommandInvocation& invocation);
    void walkWorkspaces(Action action, const CommandInvocation& invocation);

    ProjectSettingsSheet* projectSheet() const { return projectSheet_.get(); }
    WorkspaceSettingsSheet* workspaceSheet() const { return workspaceSheet_.get(); }

private:
    bool sheetIsUp() const { return projectSheet_ || workspaceSheet_ || choosing_; }
    void applyProjectSettings(const ProjectSettings& settings);
    void applyWorkspaceAnswer(const Uuid& workspace, const WorkspaceSettingsSheet::Answer& answer);
    void keepTheWorkspaceSheetCurrent(bool keep);
    void addProject(const std::string& folder, const CommandInvocation& invocation);

    AppModel& model_;
    ActionRoutines& routines_;
    ShellWindows& shell_;
    std::unique_ptr<FolderChooser> chooser_;
    std::shared_ptr<ProjectSettingsSheet> projectSheet_;
    std::shared_ptr<WorkspaceSettingsSheet> workspaceSheet_;
    sigc::connection workspaceBeat_;
    bool choosing_ = false;
    std::shared_ptr<ProjectWorkspaceActions*> self_ = std::make_shared<ProjectWorkspaceActions*>(this);
};

} // namespace lumvane
