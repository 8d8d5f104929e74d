// Projects and workspaces through the model: new and dropped folders, closing a project in each
// outcome, the header and workspace-sheet facts, removing a workspace, renaming a session.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Lumvane/Model/AppModel.h"
#include "LumvaneTests/Model/AppModelFixture.h"
#include "LumvaneCore/Sessions/ProjectClosing.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
namespace fs = std::filesystem;

// Checks how projects move between the project store, the workspaces that hold them and the
// sidebar's selection. Tests store projects and sessions on disk, launch a model that reads them,
// change it, and then look at the stores, the selection and the current session together. A
// project lives in one store but can be held by several workspaces, and much here turns on that
// difference: leaving a workspace need not end the project or its sessions. Where a test asks
// whether a change needs writing, it first flushes the workspace store, so that its own
// preparation does not count.
class AppModelProjectsWindowTests : public AppModelFixture {
protected:
    // The base must set up first, as the folders are made beneath paths it provides. The inner
    // folder lies inside the app project's, for the cases where one project nests in another.
    void SetUp() override {
        AppModelFixture::SetUp();
        fs::create_directories(inner());
        fs::create_directories(third());
    }
    // A folder that belongs to no project until a test makes one for it.
    fs::path third() const { return home() / "third"; }

    // A second workspace holding the given projects; the first stays current.
    Uuid addWorkspace(AppModel& model, const std::vector<Uuid>& projects) {
        // The id is taken before the new workspace is added, so that the first can be selected
        // again at the end whatever adding did to the current one.
        const Uuid first = model.workspaceStore().list().currentID();
        // change() hands back what its function returns, here the new workspace's id.
        const Uuid made = model.workspaceStore().change([](WorkspaceList& list) { return list.add("Second").id; });
        // The projects are added without being taken from the first workspace, so afterwards both
        // may hold them. A test that wants one holder removes the project from the first itself.
        for (const auto& project : projects)
            EXPECT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.addProject(project); }));
        EXPECT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.select(first); }));
        return made;
    }
    // The order is kept, since the drop test checks where new projects land.
    std::vector<Uuid> here(const AppModel& model) const { return model.workspaceStore().list().current().projects; }
    // Looks in the whole store, so a project is found even when the current workspace does not
    // hold it.
    std::optional<Uuid> projectAt(const AppModel& model, const fs::path& folder) const {
        const auto found = model.projects().projectFor(folder.string());
        return found ? std::optional(found->id) : std::nullopt;
    }
};

// A folder that already is a project's gets that project back, now held by the chosen workspace as
// well; any other folder gets a new one. The header is selected when the choice is the current
// workspace.
TEST_F(AppModelProjectsWindowTests, ANewProjectForAFolderJoinsItsWorkspace) {
    struct Case {
        const char* name;
        std::string folder;
        bool otherWorkspace;
        bool made;      // a new project in the store
        bool selected;  // its header selected
    };
    // The trailing slash in the first case must not hide the match: the folder is the app
    // project's own, so nothing is made. The inner folder lies within that project but is not its
    // folder, so it does get a project.
    const std::vector<Case> cases{
        {"exactly a project's folder, outside the workspace", projectFolder().string() + "/", false, false, true},
        {"a folder inside a project's", inner().string(), false, true, true},
        {"a new folder", third().string(), false, true, true},
        {"for another workspace", third().string(), true, true, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove_all(state());
        const Project app = storeProject(projectFolder());
        storeSessions({terminal(1, projectFolder())}, id(1));
        auto& model = launch();
        // The app project is only in the second workspace to begin with.
        const Uuid second = addWorkspace(model, {app.id});
        ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.removeProject(app.id).has_value(); }));
        // Clears the pending write left by the preparation, so needsWriting() below speaks for
        // newProject() alone.
        static_cast<void>(model.workspaceStore().writeIfNeeded());
        const auto before = model.selection();
        const std::size_t projects = model.projects().projects().size();

        // Without a second argument the project goes to the current workspace.
        const auto project = model.newProject(each.folder, each.otherWorkspace ? std::optional(second) : std::nullopt);
        ASSERT_TRUE(project);
        EXPECT_EQ(model.projects().projects().size(), projects + (each.made ? 1 : 0));
        EXPECT_EQ(project->id == app.id, !each.made);
        const auto& holder = *model.workspaceStore().list().workspace(each.otherWorkspace ? second : model.workspaceStore().list().currentID());
        // A count of one checks two things: the project was added, and it is not listed twice.
        EXPECT_EQ(std::ranges::count(holder.projects, project->id), 1);
        EXPECT_TRUE(model.workspaceStore().needsWriting());
        EXPECT_EQ(model.selection(), each.selected ? std::optional(SidebarSelection::project(project->id)) : before);
    }
}

// An unknown workspace must be noticed before anything is made, or a project would be left in the
// store with no workspace holding it.
TEST_F(AppModelProjectsWindowTests, AnUnknownWorkspaceGetsNoProject) {
    auto& model = launch();
    static_cast<void>(model.workspaceStore().writeIfNeeded());
    EXPECT_EQ(model.newProject(third().string(), id(77)), std::nullopt);
    EXPECT_TRUE(model.projects().projects().empty());
    EXPECT_FALSE(model.workspaceStore().needsWriting());
}

// Session 2 stands in the inner folder, which both projects contain. The project with the deeper
// folder wins, so the session moves out of the app group without being changed itself.
TEST_F(AppModelProjectsWindowTests, SessionsInASubfolderGroupUnderItsNewProject) {
    storeProject(projectFolder());
    storeSessions({terminal(1, projectFolder()), terminal(2, inner())}, id(1));
    auto& model = launch();
    const auto deeper = model.newProject(inner().string());
    ASSERT_TRUE(deeper);
    const auto list = model.list();
    ASSERT_EQ(list.groups.size(), 2u);
    EXPECT_EQ(list.groups[1].id, deeper->id);
    ASSERT_EQ(list.groups[1].rows.size(), 1u);
    EXPECT_EQ(list.groups[1].rows[0].id, id(2));
}

// Follows a drop in its two steps: foldersWanted() filters the items, and newProjects() then
// inserts what is left at a gap in the sidebar.
TEST_F(AppModelProjectsWindowTests, DroppedFoldersSkipWhatIsHereAndLandAtTheGap) {
    const Project app = storeProject(projectFolder());
    const Project other = storeProject(otherFolder());
    storeSessions({terminal(1, projectFolder()), terminal(2, otherFolder())}, id(1));
    auto& model = launch();
    const fs::path fourth = home() / "fourth";
    fs::create_directories(fourth);
    // Five items come down to two: the app folder is already here, even when spelled with "/.",
    // the file is no folder, and the second mention of the third folder is a duplicate. The order
    // of first mention is kept.
    const std::vector<FinderDrop::Item> items{{third().string(), true},
                                              {projectFolder().string() + "/.", true},
                                              {(home() / "file.txt").string(), false},
                                              {fourth.string(), true},
                                              {third().string(), true}};
    const auto wanted = model.foldersWanted(items);
    EXPECT_EQ(wanted, (std::vector<std::string>{third().string(), fourth.string()}));

    // A project of this folder held only by another workspace is no project "here".
    const Uuid second = addWorkspace(model, {});
    // After the move the project still exists in the store, but the current workspace lacks it.
    // The filter must go by the workspace, or dropping this folder would do nothing.
    ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.moveProject(other.id, second); }));
    EXPECT_EQ(model.foldersWanted({{otherFolder().string(), true}}), std::vector<std::string>{otherFolder().string()});
    // Put back at the end of the current workspace, so that the gap below lies between the app
    // project and this one.
    ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.addProject(other.id); }));

    // Dropped into the gap between the two drawn groups.
    model.newProjects(wanted, 1);
    // Both lookups are dereferenced, so this depends on the drop having made both projects.
    const auto made = std::vector<Uuid>{*projectAt(model, third()), *projectAt(model, fourth)};
    EXPECT_EQ(here(model), (std::vector<Uuid>{app.id, made[0], made[1], other.id}));
    EXPECT_EQ(model.selection(), SidebarSelection::project(made[1]));

    // Nothing dropped that gives a project: the selection stays.
    model.newProjects({}, 0);
    EXPECT_EQ(model.selection(), SidebarSelection::project(made[1]));
}

// What closing does depends on who else holds the project and whether its sessions run. A running
// session blocks the close just where it would end the project everywhere.
TEST_F(AppModelProjectsWindowTests, ClosingAProjectInEachOutcome) {
    struct Case {
        const char* name;
        bool running;         // its first session's shell runs
        bool heldElsewhere;   // a second workspace holds it too
        bool inWorkspace;     // the current workspace holds it
        bool headerSelected;  // else its first session is selected; that session is current
        ProjectClosing::Outcome outcome;
        std::size_t sessionsLeft;
        bool currentKept;
        bool selectsOther;    // the other project's header takes the selection, else it stays
    };
    // The first two cases differ in the second workspace alone. Without it, the one running shell
    // gives running(1) and all three sessions stay; with it, the project leaves this workspace and
    // its sessions live on in the other, so there are still three.
    const std::vector<Case> cases{
        {"running, held nowhere else", true, false, true, false, ProjectClosing::Outcome::running(1), 3, true, false},
        {"running, held elsewhere", true, true, true, false, ProjectClosing::Outcome::closedHere(), 3, false, true},
        {"stopped, held nowhere else", false, false, true, false, ProjectClosing::Outcome::closedEverywhere(), 1, false, true},
        {"its header selected", false, false, true, true, ProjectClosing::Outcome::closedEverywhere(), 1, false, true},
        {"not in this workspace", false, true, false, false, ProjectClosing::Outcome::notHere(), 3, true, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove_all(state());
        const Project other = storeProject(otherFolder());
        const Project app = storeProject(projectFolder());
        storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder()), terminal(3, otherFolder())}, id(1));
        auto& model = launch();
        if (each.heldElsewhere)
            addWorkspace(model, {app.id});
        if (!each.inWorkspace) {
            ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.removeProject(app.id).has_value(); }));
        }
        if (each.running)
            show(session(1));
        // Process ids are noted before the close, because a session that has been removed could no
        // longer be asked for its own.
        std::vector<pid_t> shells;
        if (session(1)->tenure().started)
            shells.push_back(session(1)->tenure().started->pid);
        // Selecting after the shell is shown fixes session 1 as the current one. Selecting the
        // header afterwards changes the selection while session 1 stays current.
        static_cast<void>(model.select(id(1)));
        if (each.headerSelected)
            model.selectProject(app.id);
        const auto before = model.selection();
        static_cast<void>(model.workspaceStore().writeIfNeeded());
        // Forgets what was heard during preparation, so the stopped list holds just what the close
        // caused.
        heard_ = {};

        EXPECT_EQ(model.closeProject(app.id), each.outcome);
        EXPECT_TRUE(model.workspaceStore().needsWriting());
        EXPECT_EQ(model.sessions().size(), each.sessionsLeft);
        // Leaving the last workspace is what removes the project and its two sessions, so of three
        // sessions one is left. In the other outcomes the store still finds the project by its
        // folder.
        const bool everywhere = each.outcome == ProjectClosing::Outcome::closedEverywhere();
        EXPECT_EQ(model.projects().projectFor(projectFolder().string()).has_value(), !everywhere);
        // Both sessions are reported as stopped although neither had a running shell in these
        // cases.
        EXPECT_EQ(heard_.stopped, everywhere ? ids({1, 2}) : std::vector<Uuid>{});
        // A project closed only here also takes the current session away, though that session
        // still exists in the model.
        EXPECT_EQ(model.current() == nullptr, !each.currentKept);
        EXPECT_EQ(model.selection(), each.selectsOther ? std::optional(SidebarSelection::project(other.id)) : before);
        // A project closed only here keeps its shells running.
        for (const pid_t shell : shells)
            EXPECT_EQ(::kill(shell, 0), 0);
    }
}

// With no other project to take the selection, both it and the current session end up empty
// instead of pointing at something removed.
TEST_F(AppModelProjectsWindowTests, ClosingTheLastProjectStandsOnNothing) {
    const Project app = storeProject(projectFolder());
    storeSessions({terminal(1, projectFolder())}, id(1));
    auto& model = launch();
    EXPECT_EQ(model.closeProject(app.id), ProjectClosing::Outcome::closedEverywhere());
    EXPECT_EQ(model.current(), nullptr);
    EXPECT_EQ(model.selection(), std::nullopt);
    EXPECT_TRUE(model.sessions().empty());
}

// The header facts are the name, the number of running sessions and whether another workspace
// holds the project too. The sheet gives similar facts for a whole workspace.
TEST_F(AppModelProjectsWindowTests, TheHeaderAndTheWorkspaceSheetTellTheirFacts) {
    const Project app = storeProject(projectFolder());
    const Project other = storeProject(otherFolder());
    storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder()), terminal(3, otherFolder())}, id(1));
    auto& model = launch();
    show(session(1));
    EXPECT_EQ(model.onProjectHeader(), std::nullopt); // a session is selected
    model.selectProject(app.id);
    ASSERT_TRUE(model.onProjectHeader());
    // The project has two sessions but one was shown, so the count is 1: it counts running shells,
    // not sessions.
    EXPECT_EQ(*model.onProjectHeader(), (ProjectClosing::OnHeader{app.name, 1, false}));
    const Uuid first = model.workspaceStore().list().currentID();
    auto sheet = model.workspaceSettings(first);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->runningSessions, 1u);
    EXPECT_TRUE(sheet->isOnlyWorkspace);
    EXPECT_EQ(sheet->sharedProjects, 0u);

    // The other project is now held twice while the app project is not. Only the former's header
    // turns to shared, and the new workspace's sheet counts one shared project.
    const Uuid second = addWorkspace(model, {other.id});
    EXPECT_EQ(*model.onProjectHeader(), (ProjectClosing::OnHeader{app.name, 1, false}));
    model.selectProject(other.id);
    EXPECT_EQ(*model.onProjectHeader(), (ProjectClosing::OnHeader{other.name, 0, true}));
    sheet = model.workspaceSettings(second);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->runningSessions, 0u);
    EXPECT_FALSE(sheet->isOnlyWorkspace);
    EXPECT_EQ(sheet->sharedProjects, 1u);
    EXPECT_EQ(model.workspaceSettings(id(77)), std::nullopt);
}

// A workspace can go when none of its sessions runs and it is not the last one. The test makes
// two, visits the second, and checks that removing it leads back to where the first was left.
TEST_F(AppModelProjectsWindowTests, RemovingAWorkspace) {
    storeProject(projectFolder());
    const Project other = storeProject(otherFolder());
    storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder()), terminal(3, otherFolder())}, id(1));
    auto& model = launch();
    const Uuid first = model.workspaceStore().list().currentID();
    const Uuid second = addWorkspace(model, {other.id});
    // Leaves session 3 to the second workspace alone, so arriving there must change the current
    // session.
    ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.removeProject(other.id).has_value(); }));
    static_cast<void>(model.select(id(2)));

    // Go to the second workspace, where session 3 stands; the first remembers session 2.
    const auto go = [&](const Uuid& to) {
        // A copy, taken before the switch: afterwards current() is the workspace arrived at, and
        // arrive() needs the one that was left in order to note its session.
        const Workspace left = model.workspaceStore().list().current();
        ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.select(to); }));
        model.arrive(left);
    };
    go(second);
    // Session 3 was not selected by hand; it is current because it belongs to the project this
    // workspace holds.
    EXPECT_EQ(model.current(), session(3));

    // Refused while one of its sessions runs.
    show(session(3));
    EXPECT_FALSE(model.removeWorkspace(second));
    EXPECT_EQ(model.workspaceStore().list().workspaces().size(), 2u);
    model.stop(session(3));
    // Stopping takes effect later, when the shell has ended, so the loop must run until the count
    // drops. Removing at once could still be refused.
    ASSERT_TRUE(spinUntil([&] { return model.workspaceSettings(second)->runningSessions == 0; }));

    // Removing the current one: the one before becomes current, with the session it stood on.
    static_cast<void>(model.workspaceStore().writeIfNeeded());
    EXPECT_TRUE(model.removeWorkspace(second));
    EXPECT_TRUE(model.workspaceStore().needsWriting());
    EXPECT_EQ(model.workspaceStore().list().currentID(), first);
    // Session 2 was chosen before leaving, while session 1 was the stored one. Getting 2 back
    // shows that the first workspace remembered its own session.
    EXPECT_EQ(model.current(), session(2));
    EXPECT_EQ(model.selection(), SidebarSelection::session(id(2)));
    // Its projects stay in the store, also the one no workspace holds now.
    EXPECT_TRUE(model.projects().projectFor(otherFolder().string()));

    // Never the only workspace, nor one that does not exist.
    EXPECT_FALSE(model.removeWorkspace(first));
    EXPECT_FALSE(model.removeWorkspace(id(77)));
    EXPECT_EQ(model.current(), session(2));
}

// Reads the stored file directly after each rename, without asking the model to write, and counts
// the title notices alongside.
TEST_F(AppModelProjectsWindowTests, RenamingWritesTheStateAtOnce) {
    storeProject(projectFolder());
    storeSessions({terminal(1, projectFolder())}, id(1));
    auto& model = launch();
    const auto naming = model.sessionNaming(id(1));
    ASSERT_TRUE(naming);
    EXPECT_EQ(naming->session, id(1));
    // Without a given name the name is empty, and the placeholder supplies a text to show in its
    // place.
    EXPECT_EQ(naming->name, "");
    EXPECT_FALSE(naming->placeholder.empty());
    EXPECT_EQ(model.sessionNaming(id(77)), std::nullopt);

    // The spaces around the name are cut off before it is stored, which is why "build" below
    // counts as the same name.
    model.rename(id(1), "  build  ");
    EXPECT_EQ(json("sessions.json")["sessions"][0]["givenName"], "build");
    EXPECT_EQ(heard_.titles, 1);
    EXPECT_EQ(model.sessionNaming(id(1))->name, "build");

    // The same name changes nothing and writes nothing.
    fs::remove(state() / "sessions.json");
    model.rename(id(1), "build");
    EXPECT_FALSE(fs::exists(state() / "sessions.json"));
    EXPECT_EQ(heard_.titles, 1);

    // The empty name goes back to the automatic title.
    model.rename(id(1), "");
    // The key is left out rather than stored as an empty text, and the write has restored the file
    // removed above.
    EXPECT_FALSE(json("sessions.json")["sessions"][0].contains("givenName"));
    EXPECT_EQ(heard_.titles, 2);
    // An unknown session is ignored, without a title notice.
    model.rename(id(77), "x");
    EXPECT_EQ(heard_.titles, 2);
}

} // namespace
} // namespace lumvane
