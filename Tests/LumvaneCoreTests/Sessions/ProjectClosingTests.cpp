/*
 * Runs ProjectClosing::close against a project store and a workspace list. A project that another
 * workspace also holds only leaves the current one, whatever runs in it; one held nowhere else is
 * refused while sessions run and otherwise leaves the store too. OnHeader answers the same
 * question from plain values, giving the note for a refusal and the action it declines.
 */
#include "LumvaneCore/Sessions/ProjectClosing.h"

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using Outcome = ProjectClosing::Outcome;

// Two workspaces, the first current; "app" only in the first, "lib" in both.
struct ProjectClosingTests : ::testing::Test {
    testing::TemporaryFolder folder;
    // Members initialise in declaration order: the store needs the folder's path, and the first
    // workspace needs the ids of the projects added here.
    ProjectStore store{(folder.path() / "projects.json").string()};
    Project app = *store.add("/src/app", Project::Icon::folder, Project::Colour::graphite);
    Project lib = *store.add("/src/lib", Project::Icon::folder, Project::Colour::graphite);
    Project away = *store.add("/src/away", Project::Icon::folder, Project::Colour::graphite);
    WorkspaceList workspaces{Workspace(Uuid::random(), "One", {app.id, lib.id})};
    Uuid second;

    void SetUp() override {
        second = workspaces.add("Two").id;
        ASSERT_TRUE(workspaces.addProject(lib.id, second));
        ASSERT_TRUE(workspaces.addProject(away.id, second));
        // Selects the first workspace outright, so the tests do not rest on which one add leaves
        // current.
        ASSERT_TRUE(workspaces.select(workspaces.workspaces()[0].id));
    }
    // Looks in the store, not in the workspaces, since a project can leave a workspace and still
    // be stored.
    bool stored(const Uuid& id) const {
        const auto& all = store.projects();
        return std::any_of(all.begin(), all.end(), [&](const Project& each) { return each.id == id; });
    }
};

TEST_F(ProjectClosingTests, RefusesWhileSessionsRunAndNoOtherWorkspaceKeepsIt) {
    // close works on the list it is given, so a copy is needed to show that a refusal left it as
    // it was.
    const WorkspaceList before = workspaces;
    EXPECT_EQ(ProjectClosing::close(app.id, workspaces, store, 2), Outcome::running(2));
    EXPECT_EQ(workspaces, before);
    EXPECT_TRUE(stored(app.id));
}

TEST_F(ProjectClosingTests, LeavesTheWorkspaceOrTheStore) {
    // The second workspace holds lib too, so two running sessions do not stop it; the repeated
    // call finds it already gone from the current one.
    EXPECT_EQ(ProjectClosing::close(lib.id, workspaces, store, 2), Outcome::closedHere());
    EXPECT_TRUE(ProjectClosing::close(lib.id, workspaces, store, 2) == Outcome::notHere());
    EXPECT_TRUE(stored(lib.id));
    EXPECT_EQ(ProjectClosing::close(app.id, workspaces, store, 0), Outcome::closedEverywhere());
    EXPECT_FALSE(stored(app.id));
    // away is only in the second workspace, so closing it from the first must not touch the store.
    EXPECT_EQ(ProjectClosing::close(away.id, workspaces, store, 0), Outcome::notHere());
    EXPECT_TRUE(stored(away.id));
    EXPECT_TRUE(Outcome::closedHere().isClosed());
    EXPECT_TRUE(Outcome::closedEverywhere().isClosed());
    EXPECT_FALSE(Outcome::running(1).isClosed());
    EXPECT_FALSE(Outcome::notHere().isClosed());
}

TEST_F(ProjectClosingTests, TheHeaderDeclinesClosingOnlyWhileRefused) {
    struct Case {
        std::size_t running;
        bool elsewhere;
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {1, false, "app has 1 session still running. Stand on it and close it with ⌘W."},
        {3, false, "app has 3 sessions still running. Stand on each one and close it with ⌘W."},
        {1, true, std::nullopt},
        {0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.running << (c.elsewhere ? " held elsewhere" : ""));
        const ProjectClosing::OnHeader header{"app", c.running, c.elsewhere};
        EXPECT_EQ(header.isRefused(), c.note.has_value());
        EXPECT_EQ(header.note(Keymap::standard(), KeyLabels::ansi()), c.note);
        // Goes through each action, so that a refusal reaching beyond closeSession would show.
        for (const Action action : allActions)
            EXPECT_EQ(header.declines(action), action == Action::closeSession && c.note.has_value());
    }
}

} // namespace
} // namespace lumvane
