// The workspace walks typed with xdotool while a detached session's own window has the keyboard:
// the main window turns to the workspace and comes forward; a walk with nowhere to go leaves the
// session window in front (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Support/DetachingHome.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ScreenPointer.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class ProjectWorkspaceWalksKeyboardWindowTests : public DetachingHome {};

TEST_F(ProjectWorkspaceWalksKeyboardWindowTests, AWalkFromASessionWindowTurnsTheMainWindowAndBringsItForward) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, other())});
    const Uuid second = inTwoWorkspaces();
    run([&](AppDelegate& delegate) {
        const auto& workspaces = delegate.model().workspaceStore().list();
        const Uuid first = workspaces.currentID();
        MainWindow& main = *delegate.window();
        SessionSidebar& sidebar = main.sidebar();
        main.split().showTheList(true, false);
        // Detached by its chord, as a person does it: on a display without a window manager, a
        // window brought in front by no event of the person's keeps the keyboard from the main
        // window's present until a key has reached it.
        ASSERT_TRUE(activates(main));
        static_cast<void>(delegate.model().select(id(2)));
        routines(delegate).settle();
        xdotool("key super+d");
        ASSERT_TRUE(spinUntil([&] { return windowHolding(delegate, id(2)) != nullptr; }, 5s));
        SessionWindow* detached = windowHolding(delegate, id(2));
        ASSERT_TRUE(spinUntil([&] { return detached->window().is_active() && settled(*detached); }));
        Gtk::Window& own = detached->window();

        struct Step {
            const char* keys;
            Uuid workspace;
            // Whether the walk has somewhere to go, so that the main window comes forward.
            bool moves;
        };
        for (const Step& step : {Step{"super+alt+Right", second, true}, Step{"super+alt+Right", second, false},
                                 Step{"super+alt+1", first, true}, Step{"ctrl+shift+alt+Left", first, false},
                                 Step{"ctrl+shift+alt+2", second, true}, Step{"ctrl+shift+alt+Left", first, true}}) {
            SCOPED_TRACE(step.keys);
            ASSERT_TRUE(activates(own));
            xdotool(std::string("key ") + step.keys);
            if (step.moves) {
                EXPECT_TRUE(spinUntil([&] { return workspaces.currentID() == step.workspace; }, 3s));
                EXPECT_TRUE(spinUntil([&] { return main.is_active(); }, 3s)) << "the main window is not brought forward";
                EXPECT_EQ(sidebar.workspaces().currentID(), step.workspace);
                EXPECT_TRUE(spinUntil([&] { return sidebar.shown().workspace == step.workspace; }, 3s));
            } else {
                spinFor(300ms);
                EXPECT_EQ(workspaces.currentID(), step.workspace);
                EXPECT_TRUE(own.is_active()) << "a refused walk took the keyboard from the session window";
            }
            // The detached session keeps its own window through every walk.
            EXPECT_EQ(windowHolding(delegate, id(2)), detached);
        }
    });
}

} // namespace
} // namespace lumvane
