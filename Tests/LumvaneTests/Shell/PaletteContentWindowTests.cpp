// Where the running program's palette arrives: a workspace, a project of another workspace, a
// session elsewhere and a settings page, the title it shows there, and the session list following
// a jump to another workspace as it follows the workspace walks.

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/SessionList/SidebarMemory.h"
#include "Support/HomeWithOneSession.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
using Destination = CommandPalette::Destination;

class PaletteContentWindowTests : public HomeWithOneSession {};

TEST_F(PaletteContentWindowTests, PlacesArriveWhereTheyLeadNow) {
    const int status = runDelegate([&](AppDelegate& delegate) {
        AppModel& model = delegate.model();
        PaletteContent& content = *delegate.paletteContent();
        std::vector<SettingsWalk::Section> settingsShown;
        content.openSettings = [&](SettingsWalk::Section section, const CommandInvocation&) {
            settingsShown.push_back(section);
        };
        const Uuid first = model.workspaceStore().list().currentID();
        const Uuid project = model.projects().projects().front().id;
        // A second workspace, current, holding the same project; the session stays in the first's list.
        const Uuid second = model.workspaceStore().change([&](WorkspaceList& list) {
            const Uuid madeID = list.add("Second").id;
            static_cast<void>(list.addProject(project, madeID));
            return madeID;
        });
        model.arrive(*model.workspaceStore().list().workspace(first));
        const auto invocation = [&] {
            const Uuid current = model.workspaceStore().list().currentID();
            return CommandInvocation{CommandContext(WindowRound::Window::main(), current, std::nullopt, std::nullopt,
                                                    std::nullopt),
                                     WeakWidget<Gtk::Window>(*delegate.window()), {}, false};
        };
        EXPECT_EQ(content.title(invocation()), "Commands for Second");

        content.arrive(Destination::workspace(first), invocation());
        EXPECT_EQ(model.workspaceStore().list().currentID(), first);
        EXPECT_EQ(content.title(invocation()), "Commands for Workspace 1");

        content.arrive(Destination::project(second, project), invocation());
        EXPECT_EQ(model.workspaceStore().list().currentID(), second);
        ASSERT_TRUE(model.selectedProject());
        EXPECT_EQ(model.selectedProject()->id, project);

        content.arrive(Destination::pane(id(1)), invocation());
        ASSERT_TRUE(model.current());
        EXPECT_EQ(model.current()->session.id, id(1));
        EXPECT_EQ(model.selectedSession(), model.current());

        content.arrive(Destination::settings(SettingsWalk::Section::notifications), invocation());
        EXPECT_EQ(settingsShown, std::vector{SettingsWalk::Section::notifications});

        // An unknown session leads nowhere: nothing changes.
        const Uuid before = model.workspaceStore().list().currentID();
        content.arrive(Destination::pane(id(9)), invocation());
        EXPECT_EQ(model.workspaceStore().list().currentID(), before);
        EXPECT_EQ(model.current()->session.id, id(1));

        // The entries offer both workspaces, the session and the commands.
        const auto entries = content.entries(invocation());
        int workspaces = 0, sessions = 0, commands = 0;
        for (const auto& entry : entries) {
            if (entry.destination && std::holds_alternative<Destination::Workspace>(entry.destination->value))
                ++workspaces;
            if (entry.destination && std::holds_alternative<Destination::Row>(entry.destination->value))
                ++sessions;
            if (entry.action && !entry.destination)
                ++commands;
        }
        EXPECT_EQ(workspaces, 2);
        EXPECT_GE(sessions, 1);
        EXPECT_GT(commands, 40);
        Gio::Application::get_default()->quit();
    });
    EXPECT_EQ(status, 0);
}

// A jump to a workspace takes the walks' road: the arriving list slides in over the old one, which
// leaves with its column, and the list's dots and name show the new current workspace.
TEST_F(PaletteContentWindowTests, AJumpToAWorkspaceSlidesTheListAndShowsTheWorkspaces) {
    SidebarMemory memory(SidebarMemory::defaultPath(), [] { return SidebarMemory::ownersCarriedOver(); });
    ASSERT_TRUE(memory.rememberShowing(true));
    // The steps run in the launched program, which then quits also when a step failed.
    const auto steps = [&](AppDelegate& delegate) {
        AppModel& model = delegate.model();
        SessionSidebar& sidebar = delegate.window()->sidebar();
        ASSERT_TRUE(spinUntil([&] { return sidebar.lane().get_width() > 1; }));
        const Uuid first = model.workspaceStore().list().currentID();
        // A second workspace beside the current one, which stays current.
        const Uuid second = model.workspaceStore().change([&](WorkspaceList& list) {
            const Uuid made = list.add("Second").id;
            static_cast<void>(list.select(first));
            return made;
        });
        ASSERT_EQ(sidebar.workspaces().currentID(), first);
        const CommandInvocation invocation{
            CommandContext(WindowRound::Window::main(), first, std::nullopt, std::nullopt, std::nullopt),
            WeakWidget<Gtk::Window>(*delegate.window()), {}, false};
        const WeakWidget<SidebarColumnView> before(sidebar.column());

        delegate.paletteContent()->arrive(Destination::workspace(second), invocation);

        EXPECT_EQ(model.workspaceStore().list().currentID(), second);
        EXPECT_EQ(sidebar.workspaces().currentID(), second) << "the list's workspaces are not shown again";
        EXPECT_TRUE(spinUntil([&] { return before.get() == nullptr; }, 2s)) << "no slide";
        EXPECT_EQ(sidebar.slide().leaving(), nullptr);
        EXPECT_EQ(sidebar.shown().workspace, second);
    };
    EXPECT_EQ(runDelegate([&](AppDelegate& delegate) {
                  steps(delegate);
                  Gio::Application::get_default()->quit();
              }),
              0);
}

} // namespace
} // namespace lumvane
