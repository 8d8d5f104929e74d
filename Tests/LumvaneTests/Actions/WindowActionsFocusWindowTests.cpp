// The window actions in the running program's delegate, with login shells on real
// pseudo-terminals: lines detached into windows of their own, the panes inside such a window, the
// round of windows and the keyboard after the settings window. They run alone: commands act where
// the active window is.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Lumvane/Actions/WindowActions.h"
#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/ProgramOutput/WaitingSessions.h"
#include "Support/DelegateSessions.h"
#include "Support/DetachingHome.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TerminalGrid.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

class WindowActionsFocusWindowTests : public DetachingHome {};

// Window ids go up from 1 and never come back; a detached line takes all its panes with the
// same terminal views, each program reading the grid of its new room, while the main window shows
// the away words; detaching again brings the window forward; closing a window folds its panes
// back into the main window with their programs still running.
TEST_F(WindowActionsFocusWindowTests, DetachedLinesGetWindowsOfTheirOwnAndFoldBackWhenClosed) {
    const PaneTree row(id(50), right(0.5, pane(2), down(0.5, pane(3), pane(4))), id(2));
    store({terminal(1, app()), terminal(2, app()), terminal(3, app()), terminal(4, app()), terminal(5, app())},
          JoinedRows({row}));
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        const auto lone = session(delegate, id(1));
        ASSERT_TRUE(spinUntil([&] { return lone->lastByteAt().has_value(); }));
        const pid_t loneShell = lone->tenure().started->pid;
        const auto loneView = lone->terminal();

        SessionWindow* first = detachFromMain(delegate, id(1));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->id, 1u);
        EXPECT_EQ(panesOf(delegate, 1), (std::unordered_set{id(1)}));
        EXPECT_EQ(lone->terminal(), loneView);
        EXPECT_TRUE(spinUntil([&] { return holdsTheKeyboard(lone, first->window()); }))
            << "the main window's terminal moved into the window";
        EXPECT_TRUE(spinUntil([&] { return readsItsRoom(lone, *first); }));
        EXPECT_NE(awayWords(delegate).find("Session in its own window"), std::string::npos) << awayWords(delegate);

        // A Command-click on a pane of the row detaches the whole row, focused on that pane.
        ASSERT_TRUE(activates(*delegate.window()));
        delegate.window()->sidebar().onDetach(id(3));
        SessionWindow* second = windowHolding(delegate, id(3));
        ASSERT_TRUE(second);
        EXPECT_EQ(second->id, 2u);
        EXPECT_EQ(panesOf(delegate, 2), (std::unordered_set{id(2), id(3), id(4)}));
        EXPECT_EQ(delegate.detached().windows().at(2).focus, id(3));
        EXPECT_NE(awayWords(delegate).find("Sessions in their own window"), std::string::npos) << awayWords(delegate);
        for (const std::uint8_t each : {2, 3, 4}) {
            SCOPED_TRACE(static_cast<int>(each));
            const auto shown = session(delegate, id(each));
            EXPECT_TRUE(spinUntil([&] { return shown->terminal()->get_root() == &second->window(); }));
            EXPECT_TRUE(spinUntil([&] { return readsItsRoom(shown, *second); }));
        }

        // Detaching a line that has its window brings that window forward.
        ASSERT_TRUE(activates(*delegate.window()));
        delegate.window()->sidebar().onDetach(id(4));
        EXPECT_TRUE(spinUntil([&] { return second->window().is_active(); }));
        EXPECT_EQ(delegate.detached().windows().size(), 2u);
        EXPECT_TRUE(spinUntil([&] { return holdsTheKeyboard(session(delegate, id(4)), second->window()); }));

        first->window().close();
        EXPECT_FALSE(routines(delegate).sessionWindow(1));
        EXPECT_EQ(delegate.detached().windows().count(1), 0u);
        EXPECT_EQ(std::ranges::count(delegate.round().order, WindowRound::Window::session(1)), 0);
        EXPECT_EQ(lone->tenure().started->pid, loneShell);
        EXPECT_TRUE(lone->terminal()->isRunning());
        ASSERT_TRUE(activates(*delegate.window()));
        static_cast<void>(model.select(id(1)));
        routines(delegate).settle();
        EXPECT_TRUE(spinUntil([&] { return lone->terminal()->get_root() == delegate.window(); }))
            << "the closed window's pane is back in the main window";
        EXPECT_EQ(awayWords(delegate), "");

        SessionWindow* third = detachFromMain(delegate, id(5));
        ASSERT_TRUE(third);
        EXPECT_EQ(third->id, 3u) << "a closed window's id is not handed out again";
    });
}

// Splits in a window join its row and take its focus; the four moves go between its panes and
// refuse at its edges; separating shows the pane's session in the main window; closing a pane
// ends its programs, and closing the last one closes the window.
TEST_F(WindowActionsFocusWindowTests, InsideAWindowPanesSplitMoveSeparateAndClose) {
    store({terminal(1, app()), terminal(2, app())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        // The window takes the size of the main window's card once there is one.
        ASSERT_TRUE(spinUntil([&] { return model.mainPaneRoom().has_value(); }));
        SessionWindow* window = detachFromMain(delegate, id(1));
        ASSERT_TRUE(window);
        const std::uint64_t id1 = window->id;
        const auto focus = [&] { return delegate.detached().windows().at(id1).focus; };
        ASSERT_TRUE(spinUntil([&] { return session(delegate, id(1))->lastByteAt().has_value(); }));

        ASSERT_EQ(perform(delegate, Action::newSessionRight), Performed::done);
        const Uuid rightPane = focus();
        ASSERT_EQ(perform(delegate, Action::newSessionDown), Performed::done);
        const Uuid lowerPane = focus();
        EXPECT_EQ(panesOf(delegate, id1), (std::unordered_set{id(1), rightPane, lowerPane}));
        EXPECT_EQ(order(delegate).size(), 4u);
        EXPECT_EQ(delegate.window()->split().current(), id(1)) << "the main window still shows the away words";
        for (const Uuid& each : {rightPane, lowerPane}) {
            const auto opened = session(delegate, each);
            ASSERT_TRUE(opened);
            EXPECT_TRUE(spinUntil([&] { return opened->terminal()->get_root() == &window->window(); }));
            EXPECT_TRUE(spinUntil([&] { return readsItsRoom(opened, *window); }));
        }

        // 1 at the left; at the right the right pane over the lower one.
        struct Move {
            Uuid from;
            Action action;
            std::optional<Uuid> to; // none: refused
        };
        const std::vector<Move> moves{
            {lowerPane, Action::focusPaneUp, rightPane},   {rightPane, Action::focusPaneDown, lowerPane},
            {rightPane, Action::focusPaneLeft, id(1)},     {id(1), Action::focusPaneLeft, std::nullopt},
            {id(1), Action::focusPaneUp, std::nullopt},    {rightPane, Action::focusPaneUp, std::nullopt},
            {lowerPane, Action::focusPaneRight, std::nullopt},
        };
        for (const auto& move : moves) {
            SCOPED_TRACE(std::string(caseName(move.action)) + " from " + move.from.shownText());
            window->panes().onChoose(move.from);
            ASSERT_EQ(focus(), move.from);
            const Performed performed = perform(delegate, move.action);
            if (!move.to) {
                EXPECT_EQ(performed, Performed::refused);
                EXPECT_EQ(focus(), move.from);
                continue;
            }
            EXPECT_EQ(performed, Performed::done);
            EXPECT_EQ(focus(), *move.to);
            EXPECT_TRUE(spinUntil([&] { return holdsTheKeyboard(session(delegate, *move.to), window->window()); }));
        }
        // From 1 the right side's nearer pane is the one the frames name; it is one of the two.
        window->panes().onChoose(id(1));
        ASSERT_EQ(perform(delegate, Action::focusPaneRight), Performed::done);
        EXPECT_TRUE(focus() == rightPane || focus() == lowerPane);

        window->panes().onChoose(rightPane);
        ASSERT_EQ(perform(delegate, Action::separateSession), Performed::done);
        EXPECT_EQ(panesOf(delegate, id1), (std::unordered_set{id(1), lowerPane}));
        EXPECT_EQ(model.selection(), SidebarSelection::session(rightPane));
        EXPECT_EQ(delegate.window()->split().current(), rightPane);
        EXPECT_TRUE(spinUntil([&] { return session(delegate, rightPane)->terminal()->get_root() == delegate.window(); }))
            << "the separated session shows in the main window";

        ASSERT_TRUE(activates(window->window()));
        window->panes().onChoose(lowerPane);
        const pid_t lowerShell = session(delegate, lowerPane)->tenure().started->pid;
        session(delegate, lowerPane)->terminal()->send("sleep 300 &\n");
        ASSERT_TRUE(spinUntil([&] {
            const auto table = ProcessTable::snapshot();
            return table && ProcessTable::tree(lowerShell, *table).size() >= 2;
        }));
        ASSERT_EQ(perform(delegate, Action::closeSession), Performed::done);
        EXPECT_EQ(panesOf(delegate, id1), (std::unordered_set{id(1)}));
        EXPECT_TRUE(spinUntil([&] { return !alive(lowerShell); })) << "the closed pane's programs are left";
        EXPECT_TRUE(window->window().get_visible());

        ASSERT_TRUE(spinUntil([&] { return window->window().is_active(); }));
        ASSERT_EQ(perform(delegate, Action::closeSession), Performed::done);
        EXPECT_FALSE(routines(delegate).sessionWindow(id1));
        EXPECT_TRUE(delegate.detached().windows().empty());
        EXPECT_EQ(delegate.round().order, std::vector{WindowRound::Window::main()});
        EXPECT_EQ(order(delegate), (std::vector{rightPane, id(2)})) << "new sessions follow the pane they opened beside";
    });
}

// Next window turns through the round: the main window, two session windows and the settings
// window (a stand-in window in its place), each brought forward in turn; with the main window
// alone it is refused.
TEST_F(WindowActionsFocusWindowTests, NextWindowTurnsTheRound) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, app())});
    run([&](AppDelegate& delegate) {
        auto& actions = *delegate.windowActions();
        EXPECT_EQ(perform(delegate, Action::nextWindow), Performed::refused);

        Gtk::Window settings;
        settings.set_title("Settings");
        settings.set_default_size(300, 200);
        delegate.road()->windows.settings = WeakWidget<Gtk::Window>(settings);
        actions.settings.show = [&] { settings.present(); };
        settings.property_is_active().signal_changed().connect([&] {
            if (settings.is_active())
                static_cast<void>(delegate.round().cameForward(WindowRound::Window::settings()));
        });

        SessionWindow* one = detachFromMain(delegate, id(1));
        SessionWindow* two = detachFromMain(delegate, id(2));
        ASSERT_TRUE(one && two);
        ASSERT_TRUE(activates(settings));
        ASSERT_EQ(delegate.round().order.size(), 4u);

        const auto windowOf = [&](const WindowRound::Window& place) -> Gtk::Window* {
            if (const auto* session = place.asSession())
                return &routines(delegate).sessionWindow(session->id)->window();
            if (place.isMain())
                return delegate.window();
            return &settings;
        };
        std::vector<Gtk::Window*> visited;
        for (int step = 0; step < 4; ++step) {
            ASSERT_EQ(perform(delegate, Action::nextWindow), Performed::done);
            Gtk::Window* front = windowOf(delegate.round().order.front());
            EXPECT_TRUE(spinUntil([&] { return front->is_active(); })) << "step " << step;
            visited.push_back(front);
        }
        EXPECT_EQ(visited.back(), &settings) << "four turns come back to where the round began";
        EXPECT_EQ(std::unordered_set(visited.begin(), visited.end()).size(), 4u);

        delegate.road()->windows.settings = {};
    });
}

// The walk to waiting sessions goes in list order across workspaces and windows: it selects a
// session in the main window, brings a detached one's window forward, slides the main window to
// the other workspace, and wraps round; with nobody waiting it is refused.
TEST_F(WindowActionsFocusWindowTests, TheWaitingWalkGoesAcrossWorkspacesAndWindows) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, app()), terminal(4, other()), terminal(5, other())});
    const Uuid second = inTwoWorkspaces();
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        const Uuid first = model.workspaceStore().list().current().id;
        ASSERT_NE(first, second);
        EXPECT_EQ(perform(delegate, Action::goToWaitingSession), Performed::refused) << "nobody waits yet";
        for (const std::uint8_t each : {2, 3, 5}) {
            const auto waiting = session(delegate, id(each));
            ASSERT_NE(started(waiting), 0);
            startWaiting(waiting);
        }
        ASSERT_TRUE(spinUntil([&] {
            const SessionList everyProject = delegate.road()->dispatch.capture.everyProject();
            return WaitingSessions(model.workspaceStore().list(), everyProject, {}).waiting.size() == 3;
        }));
        SessionWindow* window = detachFromMain(delegate, id(3));
        ASSERT_TRUE(window);
        ASSERT_TRUE(activates(*delegate.window()));
        static_cast<void>(model.select(id(1)));
        routines(delegate).settle();

        struct Step {
            std::uint8_t session;
            bool inItsWindow;
            Uuid workspace;
        };
        const std::vector<Step> walk{{2, false, first}, {3, true, first}, {5, false, second}, {2, false, first}};
        for (const auto& step : walk) {
            SCOPED_TRACE(static_cast<int>(step.session));
            ASSERT_EQ(perform(delegate, Action::goToWaitingSession), Performed::done);
            EXPECT_EQ(model.workspaceStore().list().current().id, step.workspace);
            expectArrivedAt(delegate, id(step.session), step.inItsWindow ? window : nullptr);
        }
    });
}

} // namespace
} // namespace lumvane
