// A place chosen in the running program's palette is where the user is afterwards: the panes, the
// list's selection and the window's title show it, and closing closes exactly what is on screen.
// They run alone: the commands act where the active window is.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Support/DelegateSessions.h"
#include "Support/TwoProjectsHome.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using Destination = CommandPalette::Destination;

class PaletteArrivalFocusWindowTests : public TwoProjectsHome {
protected:
    static CommandInvocation captured(AppDelegate& delegate) {
        auto invocation = delegate.road()->dispatch.capture.capture();
        EXPECT_TRUE(invocation);
        return invocation.value_or(delegate.road()->dispatch.uncaptured());
    }
    static std::vector<Uuid> sessions(AppDelegate& delegate) {
        std::vector<Uuid> found;
        for (const auto& each : delegate.model().sessions())
            found.push_back(each->session.id);
        return found;
    }
    static Uuid projectNamed(AppDelegate& delegate, const std::filesystem::path& folder) {
        for (const auto& project : delegate.model().projects().projects())
            if (project.name == folder.filename().string())
                return project.id;
        ADD_FAILURE() << "no project at " << folder;
        return {};
    }
    // The main window shows the session: in its panes, as the list's selection and in its title.
    static void expectShown(AppDelegate& delegate, const Uuid& session, const std::string& title) {
        MainWindow& window = *delegate.window();
        EXPECT_EQ(window.split().current(), session);
        EXPECT_EQ(window.sidebar().selected, SidebarSelection::session(session));
        EXPECT_EQ(window.get_title().raw(), title);
        const auto shown = testing::session(delegate, session);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(spinUntil([&] { return shown->terminal()->get_root() == &window && shown->terminal()->get_mapped(); }));
    }
    // Closing takes exactly the session on screen.
    static void expectClosingClosesOnly(AppDelegate& delegate, const Uuid& session) {
        std::vector<Uuid> others = sessions(delegate);
        std::erase(others, session);
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
        ASSERT_EQ(delegate.road()->dispatch.performCaptured(Action::closeSession), Performed::done);
        EXPECT_EQ(sessions(delegate), others);
    }
};

// The sessions 1 and 3 of app are joined in a row focused on 3; 2, of other, is current.
TEST_F(PaletteArrivalFocusWindowTests, ASessionOrARowChosenIsShownAndClosedAlone) {
    const struct {
        const char* name;
        std::function<Destination(AppDelegate&)> destination;
        Uuid arrives;
    } cases[] = {
        {"a session of another project", [](AppDelegate&) { return Destination::pane(id(1)); }, id(1)},
        {"a row, at its focused pane",
         [](AppDelegate& delegate) {
             const SessionList list = delegate.model().list();
             return Destination::row(list.lineContaining(id(1))->id());
         },
         id(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JoinedRows joined({PaneTree(id(9), testing::right(0.5, testing::pane(1), testing::pane(3)), id(3))});
        store({terminal(2, other()), terminal(1, app()), terminal(3, app())}, joined);
        run([&](AppDelegate& delegate) {
            expectShown(delegate, id(2), "other");
            delegate.paletteContent()->arrive(c.destination(delegate), captured(delegate));
            expectShown(delegate, c.arrives, "app");
            EXPECT_EQ(delegate.window()->pane().joined()->tree()->panes(), (std::vector{id(1), id(3)}));
            expectClosingClosesOnly(delegate, c.arrives);
        });
    }
}

// A project chosen is selected on its workspace and shown in the list; a workspace chosen is
// current, in the list and in the panes.
TEST_F(PaletteArrivalFocusWindowTests, AProjectOrAWorkspaceChosenIsWhereTheUserIs) {
    store({terminal(1, app()), terminal(2, other())});
    run([&](AppDelegate& delegate) {
        AppModel& model = delegate.model();
        const Uuid first = model.workspaceStore().list().currentID();
        const Uuid project = projectNamed(delegate, other());
        delegate.paletteContent()->arrive(Destination::project(first, project), captured(delegate));
        ASSERT_TRUE(model.selectedProject());
        EXPECT_EQ(model.selectedProject()->id, project);
        EXPECT_EQ(delegate.window()->sidebar().selected, SidebarSelection::project(project));
        // A header selected leaves the session on screen current: the panes and the title stay on it.
        EXPECT_EQ(delegate.window()->split().current(), id(1));
        EXPECT_EQ(delegate.window()->get_title().raw(), "app");

        // A second workspace holding other's project.
        const Uuid second = model.workspaceStore().change([&](WorkspaceList& list) {
            const Uuid made = list.add("Second").id;
            static_cast<void>(list.addProject(project, made));
            static_cast<void>(list.select(first));
            return made;
        });
        ASSERT_TRUE(model.select(id(1)));
        delegate.actions()->routines.refresh();
        expectShown(delegate, id(1), "app");
        delegate.paletteContent()->arrive(Destination::workspace(second), captured(delegate));
        EXPECT_EQ(model.workspaceStore().list().currentID(), second);
        EXPECT_EQ(delegate.window()->sidebar().shown().workspace, second);
        const auto shows = model.current() ? std::optional(model.current()->session.id) : std::nullopt;
        EXPECT_EQ(delegate.window()->split().current(), shows) << "the panes show what is current";
        EXPECT_EQ(shows, id(2)) << "the session of the workspace's one project";
        expectShown(delegate, id(2), "other");
        expectClosingClosesOnly(delegate, id(2));
    });
}

} // namespace
} // namespace lumvane
