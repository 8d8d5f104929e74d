// What the session list reports, carried out by the running program's delegate on a temporary home
// with login shells on real pseudo-terminals: drops of lines and projects as the list's landing
// hands them over, the project's new-session button and dropped folders. They run alone: the
// program's windows must stay active.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Support/TwoProjectsHome.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
namespace fs = std::filesystem;

class ListIntentsFocusWindowTests : public TwoProjectsHome {
protected:
    static Uuid projectOf(AppDelegate& delegate, const fs::path& folder) {
        return delegate.model().projects().projectFor(folder.string())->id;
    }
    static std::vector<Uuid> groups(AppDelegate& delegate) {
        std::vector<Uuid> found;
        for (const auto& group : delegate.model().list().groups)
            found.push_back(group.id);
        return found;
    }
    // A second workspace, with the first one current again.
    static Uuid secondWorkspace(AppDelegate& delegate) {
        auto& store = delegate.model().workspaceStore();
        const Uuid first = store.list().currentID();
        const Uuid second = store.change([](WorkspaceList& list) { return list.addProposed(); }).id;
        EXPECT_TRUE(store.change([&](WorkspaceList& list) { return list.select(first); }));
        return second;
    }
};

// Each drop is asked before it is taken, and the list shows what the shell did; a line dropped
// onto another line joins their rows, dragged line first, but only within one project and never
// onto a row shown in a window of its own. The shells live through every drop.
TEST_F(ListIntentsFocusWindowTests, DropsJoinReorderAndMoveOnlyWhereTheyMay) {
    enum class Makes { nothing, joined, reordered, projectMoved, transferred };
    struct Case {
        std::string name;
        std::function<SidebarDrop(AppDelegate&, const Uuid& workspace)> drop;
        Makes makes;
    };
    const std::vector<Case> cases{
        {"join within the project", [](AppDelegate&, const Uuid&) { return SidebarDrop::join(id(2), id(1)); },
         Makes::joined},
        {"join across projects", [](AppDelegate&, const Uuid&) { return SidebarDrop::join(id(4), id(1)); },
         Makes::nothing},
        {"join onto a detached row", [](AppDelegate&, const Uuid&) { return SidebarDrop::join(id(1), id(3)); },
         Makes::nothing},
        {"join onto its own line", [](AppDelegate&, const Uuid&) { return SidebarDrop::join(id(1), id(1)); },
         Makes::nothing},
        {"line to the top", [this](AppDelegate& delegate, const Uuid&) {
             return SidebarDrop::session(id(2), projectOf(delegate, app()), 0);
         }, Makes::reordered},
        {"line into another project", [this](AppDelegate& delegate, const Uuid&) {
             return SidebarDrop::session(id(2), projectOf(delegate, other()), 0);
         }, Makes::nothing},
        {"project first", [this](AppDelegate& delegate, const Uuid&) {
             return SidebarDrop::project(projectOf(delegate, other()), 0);
         }, Makes::projectMoved},
        {"project where it stands", [this](AppDelegate& delegate, const Uuid&) {
             return SidebarDrop::project(projectOf(delegate, app()), 0);
         }, Makes::nothing},
        {"project onto another workspace", [this](AppDelegate& delegate, const Uuid& workspace) {
             return SidebarDrop::transfer(projectOf(delegate, app()), workspace);
         }, Makes::transferred},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // app: 1, 2, 3 (3 in a window of its own); other: 4.
        store({terminal(1, app()), terminal(2, app()), terminal(3, app()), terminal(4, other())});
        run([&](AppDelegate& delegate) {
            auto& model = delegate.model();
            auto& sidebar = delegate.window()->sidebar();
            const Uuid workspace = secondWorkspace(delegate);
            std::map<Uuid, pid_t> shells;
            for (const std::uint8_t number : {1, 2, 4})
                shells[id(number)] = started(session(delegate, id(number)));
            detach(delegate, id(3));
            delegate.window()->present();
            ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
            ASSERT_TRUE(model.select(id(1)));
            delegate.actions()->routines.refresh();
            const auto orderBefore = order(delegate);
            const auto groupsBefore = groups(delegate);
            const SidebarDrop drop = each.drop(delegate, workspace);
            const bool taken = each.makes != Makes::nothing;
            ASSERT_TRUE(sidebar.wouldTakeDrop && sidebar.takeTheDrop);
            EXPECT_EQ(sidebar.wouldTakeDrop(drop), taken);
            EXPECT_EQ(sidebar.takeTheDrop(drop), taken);
            switch (each.makes) {
            case Makes::nothing:
                EXPECT_EQ(order(delegate), orderBefore);
                EXPECT_EQ(groups(delegate), groupsBefore);
                EXPECT_TRUE(model.joined().trees.empty());
                break;
            case Makes::joined:
                ASSERT_EQ(model.joined().trees.size(), 1u);
                EXPECT_EQ(model.joined().trees.front().panes(), ids({2, 1}));
                EXPECT_EQ(order(delegate), ids({2, 1, 3, 4}));
                EXPECT_EQ(delegate.window()->split().current(), id(1)) << "the selected pane stays in front";
                break;
            case Makes::reordered: EXPECT_EQ(order(delegate), ids({2, 1, 3, 4})); break;
            case Makes::projectMoved:
                EXPECT_EQ(groups(delegate), (std::vector{projectOf(delegate, other()), projectOf(delegate, app())}));
                break;
            case Makes::transferred:
                // The main window leaves the sessions its workspace no longer holds.
                EXPECT_EQ(groups(delegate), std::vector{projectOf(delegate, other())});
                ASSERT_TRUE(!model.current() || model.current()->session.id == id(4));
                EXPECT_EQ(delegate.window()->split().current(),
                          model.current() ? std::optional(model.current()->session.id) : std::nullopt);
                EXPECT_NE(delegate.window()->split().current(), id(1));
                break;
            }
            EXPECT_EQ(sidebar.shown().groups.size(), model.list().groups.size()) << "the list shows the drop";
            for (const auto& [session, pid] : shells) {
                SCOPED_TRACE(session.shownText());
                EXPECT_EQ(testing::session(delegate, session)->tenure().started->pid, pid);
                EXPECT_TRUE(alive(pid));
            }
        });
    }
}

// The plus button of a project opens a session of the last kind in the project's folder, at the
// end of its group, selected and shown with its shell there.
TEST_F(ListIntentsFocusWindowTests, AProjectsNewSessionOpensInItsFolderAtTheEndOfItsGroup) {
    store({terminal(1, app()), terminal(2, other()), terminal(3, other())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& sidebar = delegate.window()->sidebar();
        ASSERT_TRUE(sidebar.onNewSessionInProject);
        sidebar.onNewSessionInProject(projectOf(delegate, other()));
        const auto after = order(delegate);
        ASSERT_EQ(after.size(), 4u);
        const Uuid made = after.back();
        ASSERT_TRUE(model.current());
        EXPECT_EQ(model.current()->session.id, made);
        EXPECT_EQ(model.current()->session.kind, SessionKind::terminal);
        EXPECT_EQ(model.selection(), SidebarSelection::session(made));
        EXPECT_EQ(delegate.window()->split().current(), made);
        ASSERT_TRUE(spinUntil([&] { return model.current()->lastByteAt().has_value(); }));
        std::error_code error;
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(model.current()->tenure().started->pid) + "/cwd", error),
                  other());
    });
}

// Of the dropped items only folders that are not projects here yet become projects, at the gap
// they were dropped at; the last of them is selected.
TEST_F(ListIntentsFocusWindowTests, DroppedFoldersBecomeProjectsAtTheirGap) {
    store({terminal(1, app()), terminal(2, other())});
    const fs::path fresh = home() / "fresh", second = home() / "second", file = home() / "notes.txt";
    fs::create_directories(fresh);
    fs::create_directories(second);
    std::ofstream(file) << "text";
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& intents = *delegate.listIntents();
        const std::vector<FinderDrop::Item> items{
            {fresh.string(), true}, {app().string(), true}, {file.string(), false}, {second.string(), true}};
        const auto wanted = intents.foldersWanted(items);
        EXPECT_EQ(wanted, (std::vector{fresh.string(), second.string()}));
        intents.foldersDropped({}, 0);
        EXPECT_EQ(groups(delegate).size(), 2u) << "no folder, no project";
        intents.foldersDropped(wanted, 1);
        const auto shown = groups(delegate);
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0], projectOf(delegate, app()));
        EXPECT_EQ(shown[1], projectOf(delegate, fresh));
        EXPECT_EQ(shown[2], projectOf(delegate, second));
        EXPECT_EQ(shown[3], projectOf(delegate, other()));
        EXPECT_EQ(model.selection(), SidebarSelection::project(projectOf(delegate, second)));
        EXPECT_EQ(delegate.window()->sidebar().shown().groups.size(), 4u);
    });
}

} // namespace
} // namespace lumvane
