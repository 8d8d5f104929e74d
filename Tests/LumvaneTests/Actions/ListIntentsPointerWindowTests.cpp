// A project carried by the real pointer (xdotool) from the running program's list onto another
// workspace's dot: the shell moves it there and the main window leaves the sessions its workspace
// no longer holds, their shells running on (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Support/ScreenPointer.h"
#include "Support/TwoProjectsHome.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using namespace std::chrono_literals;

class ListIntentsPointerWindowTests : public TwoProjectsHome {
protected:
    void TearDown() override {
        // The button state belongs to the display, not to the test, so a step that failed between
        // press and release would leave it held for the next test.
        xdotool("mouseup 1");
        // This flag is static and outlives the delegate, so a carry that was cut short must not
        // leave it set.
        SidebarDragging::aProjectIsInTheAir = false;
        TwoProjectsHome::TearDown();
    }
};

TEST_F(ListIntentsPointerWindowTests, AProjectCarriedOntoAnotherWorkspacesDotLeavesTheMainWindow) {
    store({terminal(1, app()), terminal(2, other())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        MainWindow& window = *delegate.window();
        SessionSidebar& sidebar = window.sidebar();
        // The process ids are taken before the drag; the same id, still alive at the end, shows
        // that a shell was neither ended nor started again.
        const std::map<Uuid, pid_t> shells{{id(1), started(session(delegate, id(1)))},
                                           {id(2), started(session(delegate, id(2)))}};
        auto& store = model.workspaceStore();
        const Uuid first = store.list().currentID();
        const Uuid second = store.change([](WorkspaceList& list) { return list.addProposed(); }).id;
        ASSERT_TRUE(store.change([&](WorkspaceList& list) { return list.select(first); }));
        sidebar.show(store.list());
        if (window.split().isCollapsed())
            window.split().showTheList(true, false);
        ASSERT_TRUE(model.select(id(1)));
        delegate.actions()->routines.refresh();
        WorkspaceDotsView& dots = sidebar.dots();
        // Screen positions are worked out from the widgets' sizes, so the dots must have been laid
        // out before the pointer is sent to them.
        ASSERT_TRUE(spinUntil([&] { return dots.count() == 2 && dots.get_width() > 0 && sidebar.drawn().size() == 2; }));
        const Uuid appProject = model.projects().projectFor(app().string())->id;
        ASSERT_EQ(sidebar.drawn()[0].project, appProject);

        SidebarHeaderView& header = *sidebar.drawn()[0].header;
        xdotool("mousemove " + onScreen(window, header, 30, 13));
        spinFor(60ms);
        xdotool("mousedown 1");
        spinFor(60ms);
        // A short move with the button held, from 13 down to 20, turns the press into a carry
        // before the pointer leaves the header.
        xdotool("mousemove " + onScreen(window, header, 30, 20));
        ASSERT_TRUE(spinUntil([&] { return header.isBeingCarried(); }, 2s));
        // Across the dots until the other workspace's dot is ringed.
        for (int x = 0; x < dots.get_width() && !dots.ringed(); x += 3) {
            // Steps of 3 pixels at half height, each with a pause in which the main loop can
            // handle the motion; the sweep ends at the first ring.
            xdotool("mousemove " + onScreen(window, dots, x, dots.get_height() / 2.0));
            spinFor(40ms);
        }
        // Since the sweep stops at the first ringed dot, index 1 also means that dot 0, of the
        // workspace the project is already in, was not ringed.
        ASSERT_EQ(dots.ringed(), std::optional<std::size_t>(1));
        xdotool("mouseup 1");
        ASSERT_TRUE(spinUntil([&] { return model.list().groups.size() == 1; }, 3s));
        EXPECT_EQ(model.list().groups.front().id, model.projects().projectFor(other().string())->id);
        const auto* moved = store.list().workspace(second);
        ASSERT_TRUE(moved);
        EXPECT_TRUE(std::ranges::find(moved->projects, appProject) != moved->projects.end());
        // The project moves alone: the window stays on the workspace it was showing.
        EXPECT_EQ(store.list().currentID(), first);
        EXPECT_NE(window.split().current(), id(1)) << "the main window still shows a session of another workspace";
        EXPECT_EQ(window.split().current(), model.current() ? std::optional(model.current()->session.id) : std::nullopt);
        EXPECT_EQ(sidebar.shown().groups.size(), 1u);
        for (const auto& [each, pid] : shells) {
            SCOPED_TRACE(each.shownText());
            EXPECT_EQ(session(delegate, each)->tenure().started->pid, pid);
            EXPECT_TRUE(alive(pid));
        }
    });
}

} // namespace
} // namespace lumvane
