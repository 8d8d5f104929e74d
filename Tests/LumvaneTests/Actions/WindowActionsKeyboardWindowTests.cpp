// The window actions given as a person gives them to the running program: chords typed with
// xdotool in their Super and Ctrl+Shift forms, and a Command-click on a line of the list (these
// tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <string>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Support/DelegateSessions.h"
#include "Support/DetachingHome.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ScreenPointer.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class WindowActionsKeyboardWindowTests : public DetachingHome {
protected:
    // Compares the session with each drawn line's focus, so a pane that is not its line's focus is
    // not found. The answer is nullptr while no such line is drawn, which is why callers poll.
    static SidebarRowView* lineOf(AppDelegate& delegate, const Uuid& session) {
        for (const auto& group : delegate.window()->sidebar().drawn())
            for (SidebarRowView* row : group.rows)
                if (row->line().focus() == session)
                    return row;
        return nullptr;
    }
};

TEST_F(WindowActionsKeyboardWindowTests, ChordsAndACommandClickReachTheWindowActions) {
    store({terminal(1, app()), terminal(2, app())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& main = *delegate.window();
        ASSERT_TRUE(spinUntil([&] { return model.mainPaneRoom().has_value(); }));
        main.split().showTheList(true, false);

        xdotool("key super+d");
        ASSERT_TRUE(spinUntil([&] { return windowHolding(delegate, id(1)) != nullptr; }, 5s));
        SessionWindow& one = *windowHolding(delegate, id(1));
        EXPECT_TRUE(spinUntil([&] { return one.window().is_active(); }));
        // From a session window the chord has nothing to do: its window is in front.
        xdotool("key ctrl+shift+d");
        // That nothing happens cannot be polled for, so a fixed pause gives the chord time to act
        // before the windows are counted.
        spinFor(200ms);
        EXPECT_EQ(delegate.detached().windows().size(), 1u);

        xdotool("key ctrl+shift+grave");
        EXPECT_TRUE(spinUntil([&] { return main.is_active(); }, 5s)) << "next window reaches the main window";

        SidebarRowView* line = nullptr;
        // The condition assigns line on each poll, so after the assertion it points at the row
        // found last, already mapped and so with a place on the screen to click.
        ASSERT_TRUE(spinUntil([&] { return (line = lineOf(delegate, id(2))) != nullptr && line->get_mapped(); }));
        EXPECT_TRUE(spinUntil([&] { return lineOf(delegate, id(1))->windowGlyph().get_visible(); }))
            << "the detached line shows its window glyph";
        xdotool("mousemove " + onScreen(main, *line, 100, 13));
        spinFor(100ms);
        // Super goes down before the click and up after it, with pauses between, so that the
        // button press arrives while the key is held. Left down, it would alter the chords typed
        // later.
        xdotool("keydown super");
        spinFor(50ms);
        xdotool("click 1");
        spinFor(50ms);
        xdotool("keyup super");
        ASSERT_TRUE(spinUntil([&] { return windowHolding(delegate, id(2)) != nullptr; }, 5s));
        SessionWindow& two = *windowHolding(delegate, id(2));
        EXPECT_TRUE(spinUntil([&] { return two.window().is_active(); }));

        // Session 1 waits in the first window while the second is in front, so the walk has to
        // cross windows.
        const auto waiting = session(delegate, id(1));
        ASSERT_TRUE(spinUntil([&] { return waiting->lastByteAt().has_value(); }));
        startWaiting(waiting);
        // The chord is typed only once, so the action must be available first; typed too early it
        // would be refused and the wait after it would run out.
        ASSERT_TRUE(spinUntil([&] { return delegate.road()->dispatch.facts.answer(Action::goToWaitingSession,
                                                                                  *delegate.road()->dispatch.capture.capture())
                                               .isAvailable(); }));
        xdotool("key super+r");
        EXPECT_TRUE(spinUntil([&] { return one.window().is_active(); }, 5s)) << "the walk brings the waiting window forward";
        // Three windows are in the round by now; the check asks only that the first leaves the
        // front, not which one follows.
        xdotool("key super+grave");
        EXPECT_TRUE(spinUntil([&] { return !one.window().is_active(); }, 5s)) << "next window leaves it";
    });
}

} // namespace
} // namespace lumvane
