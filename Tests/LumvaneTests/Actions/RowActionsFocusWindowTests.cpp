// The row, pane and list actions in the running program's delegate, on a temporary home and state
// folder, with login shells on real pseudo-terminals: commands given through the dispatch as the
// window in front sends them. They run alone: the command acts where the active window is.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Lumvane/Windows/JoinedPaneViewGutter.h"
#include "Support/ScreenPointer.h"
#include "Support/TerminalGrid.h"
#include "Support/TwoProjectsHome.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
namespace fs = std::filesystem;

class RowActionsFocusWindowTests : public TwoProjectsHome {
protected:
    // Every session's shell started, by session.
    static std::map<Uuid, pid_t> startAll(AppDelegate& delegate) {
        std::map<Uuid, pid_t> shells;
        for (const auto& each : delegate.model().sessions())
            shells[each->session.id] = started(each);
        return shells;
    }
    // Each session still runs the very shell it ran before.
    static void expectTheSameShells(AppDelegate& delegate, const std::map<Uuid, pid_t>& shells) {
        for (const auto& [session, pid] : shells) {
            SCOPED_TRACE(session.shownText());
            const auto found = testing::session(delegate, session);
            ASSERT_TRUE(found && found->tenure().started);
            EXPECT_EQ(found->tenure().started->pid, pid);
            EXPECT_TRUE(alive(pid));
        }
    }
    static std::vector<std::vector<Uuid>> rows(AppDelegate& delegate) {
        std::vector<std::vector<Uuid>> found;
        for (const auto& tree : delegate.model().joined().trees)
            found.push_back(tree.panes());
        return found;
    }
    static void select(AppDelegate& delegate, std::uint8_t number) {
        ASSERT_TRUE(delegate.model().select(id(number)));
        delegate.actions()->routines.refresh();
    }
    // The command is refused with these words and changes nothing of the order or the rows.
    static void expectRefused(AppDelegate& delegate, Action action, const std::string& reason) {
        SCOPED_TRACE(caseName(action));
        const auto before = order(delegate);
        const auto rowsBefore = rows(delegate);
        EXPECT_EQ(answer(delegate, action).reason(), reason);
        EXPECT_EQ(perform(delegate, action), Performed::refused);
        EXPECT_EQ(order(delegate), before);
        EXPECT_EQ(rows(delegate), rowsBefore);
    }
};

// Joining takes in the project's next row, or the row above from the last one, and every pane of
// the row is sized for its share; separating puts the selected pane on a row of its own after the
// row, selected and shown. No shell is restarted on the way.
TEST_F(RowActionsFocusWindowTests, JoiningTakesTheNextRowOrTheOneAboveAndSeparatingGivesThePaneItsOwnRow) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, app())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        const auto shells = startAll(delegate);
        select(delegate, 1);
        EXPECT_EQ(answer(delegate, Action::joinRows).title(), "Join with row below");
        ASSERT_EQ(perform(delegate, Action::joinRows), Performed::done);
        EXPECT_EQ(rows(delegate), (std::vector<std::vector<Uuid>>{{id(1), id(2)}}));
        EXPECT_EQ(delegate.window()->split().current(), id(1));
        for (const std::uint8_t each : {1, 2}) {
            SCOPED_TRACE(static_cast<int>(each));
            EXPECT_TRUE(spinUntil([&] { return readsItsGrid(session(delegate, id(each)), home()); }));
        }

        select(delegate, 3);
        EXPECT_EQ(answer(delegate, Action::joinRows).title(), "Join with row above");
        ASSERT_EQ(perform(delegate, Action::joinRows), Performed::done);
        ASSERT_EQ(rows(delegate).size(), 1u);
        auto joined = rows(delegate).front();
        std::ranges::sort(joined);
        EXPECT_EQ(joined, ids({1, 2, 3}));
        EXPECT_EQ(model.selection(), SidebarSelection::session(id(3)));
        EXPECT_EQ(order(delegate), ids({1, 2, 3}));

        select(delegate, 2);
        ASSERT_EQ(perform(delegate, Action::separateSession), Performed::done);
        ASSERT_EQ(rows(delegate).size(), 1u);
        joined = rows(delegate).front();
        std::ranges::sort(joined);
        EXPECT_EQ(joined, ids({1, 3}));
        EXPECT_EQ(model.selection(), SidebarSelection::session(id(2)));
        ASSERT_TRUE(model.current());
        EXPECT_EQ(model.current()->session.id, id(2));
        EXPECT_EQ(delegate.window()->split().current(), id(2));
        const auto lines = model.list().lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(lines[0].holds(id(1)) && lines[0].holds(id(3)));
        EXPECT_TRUE(lines[1].holds(id(2))) << "the separated pane stands after its row";
        EXPECT_TRUE(spinUntil([&] { return readsTheGridShown(session(delegate, id(2)), home()); }));
        expectTheSameShells(delegate, shells);
    });
}

TEST_F(RowActionsFocusWindowTests, JoiningAndSeparatingAreRefusedWithTheirReasons) {
    // 1 alone in app; 2 and 3 in other, 3 in a window of its own.
    store({terminal(1, app()), terminal(2, other()), terminal(3, other())});
    run([&](AppDelegate& delegate) {
        select(delegate, 1);
        expectRefused(delegate, Action::joinRows, "Only one row in this project.");
        expectRefused(delegate, Action::separateSession, "This row has only one pane.");
        SessionWindow& window = detach(delegate, id(3));
        delegate.window()->present();
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
        select(delegate, 2);
        expectRefused(delegate, Action::joinRows, "Join rows in the main window.");
        window.window().present();
        ASSERT_TRUE(spinUntil([&] { return window.window().is_active(); }));
        expectRefused(delegate, Action::joinRows, "Join rows in the main window.");
    });
}

// In a row of two by two, each pane's neighbours take the selection and the keyboard; an edge
// refuses with its own words.
TEST_F(RowActionsFocusWindowTests, FocusMovesBetweenThePanesOfATwoByTwoRow) {
    // 1 2
    // 3 4
    const PaneTree grid(id(50), right(0.5, down(0.5, pane(1), pane(3)), down(0.5, pane(2), pane(4))), id(1));
    // A row's panes, in the tree's order, are consecutive sessions of the order.
    store({terminal(1, app()), terminal(3, app()), terminal(2, app()), terminal(4, app())}, JoinedRows({grid}));
    struct Case {
        std::uint8_t from;
        Action action;
        std::optional<std::uint8_t> to; // none: refused
        std::string refusal;
    };
    const std::vector<Case> cases{
        {1, Action::focusPaneRight, 2, ""},          {1, Action::focusPaneDown, 3, ""},
        {1, Action::focusPaneLeft, {}, "No pane to the left."}, {1, Action::focusPaneUp, {}, "No pane above."},
        {4, Action::focusPaneLeft, 3, ""},           {4, Action::focusPaneUp, 2, ""},
        {4, Action::focusPaneRight, {}, "No pane to the right."}, {4, Action::focusPaneDown, {}, "No pane below."},
    };
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        ASSERT_EQ(model.joined().trees.size(), 1u);
        const Uuid row = model.joined().trees.front().id;
        ASSERT_TRUE(spinUntil([&] { return model.mainPaneFrames().contains(row); }));
        const auto shells = startAll(delegate);
        for (const auto& each : cases) {
            SCOPED_TRACE(std::to_string(each.from) + " " + std::string(caseName(each.action)));
            select(delegate, each.from);
            if (!each.to) {
                expectRefused(delegate, each.action, each.refusal);
                EXPECT_EQ(model.selection(), SidebarSelection::session(id(each.from)));
                continue;
            }
            ASSERT_EQ(perform(delegate, each.action), Performed::done);
            EXPECT_EQ(model.selection(), SidebarSelection::session(id(*each.to)));
            ASSERT_TRUE(model.current());
            EXPECT_EQ(model.current()->session.id, id(*each.to));
            EXPECT_EQ(model.joined().trees.front().focus, id(*each.to));
            const auto terminal = session(delegate, id(*each.to))->terminal();
            EXPECT_TRUE(spinUntil([&] { return terminal->hasTerminalFocus(); })) << "the keyboard goes with the focus";
        }
        expectTheSameShells(delegate, shells);
    });
}

// The selected line moves within its project and the selected header moves its project, each
// refused at both edges.
TEST_F(RowActionsFocusWindowTests, RowsAndProjectsMoveUpAndDownUntilAnEdge) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, other())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        const std::string cannot = "The selected row or project cannot move further.";
        select(delegate, 1);
        expectRefused(delegate, Action::moveUp, cannot);
        ASSERT_EQ(perform(delegate, Action::moveDown), Performed::done);
        EXPECT_EQ(order(delegate), ids({2, 1, 3}));
        EXPECT_EQ(model.selection(), SidebarSelection::session(id(1)));
        expectRefused(delegate, Action::moveDown, cannot);
        ASSERT_EQ(perform(delegate, Action::moveUp), Performed::done);
        EXPECT_EQ(order(delegate), ids({1, 2, 3}));

        const auto appProject = model.projects().projectFor(app().string())->id;
        const auto otherProject = model.projects().projectFor(other().string())->id;
        const auto groups = [&] {
            std::vector<Uuid> found;
            for (const auto& group : model.list().groups)
                found.push_back(group.id);
            return found;
        };
        model.selectProject(appProject);
        delegate.actions()->routines.refresh();
        EXPECT_EQ(answer(delegate, Action::moveDown).title(), "Move project down");
        expectRefused(delegate, Action::moveUp, cannot);
        ASSERT_EQ(perform(delegate, Action::moveDown), Performed::done);
        EXPECT_EQ(groups(), (std::vector{otherProject, appProject}));
        EXPECT_EQ(model.selection(), SidebarSelection::project(appProject));
        EXPECT_EQ(answer(delegate, Action::moveUp).title(), "Move project up");
        expectRefused(delegate, Action::moveDown, cannot);
        EXPECT_EQ(delegate.window()->sidebar().shown().groups.front().id, otherProject) << "the list shows the move";
    });
}

// Rows are counted over every group's lines; the next and previous walks stop on headers too.
TEST_F(RowActionsFocusWindowTests, GoingToARowWalksTheLinesAndHeadersOfTheMainList) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, other())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        const auto otherProject = model.projects().projectFor(other().string())->id;
        struct Case {
            Action action;
            std::optional<SidebarSelection> to; // none: refused
            std::string refusal;
        };
        const std::vector<Case> cases{
            {Action::selectSession3, SidebarSelection::session(id(3)), ""},
            {Action::selectSession3, {}, "Row 3 in the main window is absent or already selected."},
            {Action::selectSession4, {}, "Row 4 in the main window is absent or already selected."},
            {Action::nextSession, {}, "No further row in the main window."},
            {Action::previousSession, SidebarSelection::project(otherProject), ""},
            {Action::previousSession, SidebarSelection::session(id(2)), ""},
            {Action::nextSession, SidebarSelection::project(otherProject), ""},
            {Action::selectSession1, SidebarSelection::session(id(1)), ""},
        };
        for (const auto& each : cases) {
            SCOPED_TRACE(caseName(each.action));
            const auto before = model.selection();
            if (!each.to) {
                EXPECT_EQ(answer(delegate, each.action).reason(), each.refusal);
                EXPECT_EQ(perform(delegate, each.action), Performed::refused);
                EXPECT_EQ(model.selection(), before);
                continue;
            }
            ASSERT_EQ(perform(delegate, each.action), Performed::done);
            EXPECT_EQ(model.selection(), each.to);
            EXPECT_EQ(delegate.window()->sidebar().selected, each.to) << "the list shows the selection";
            if (const auto* chosen = each.to->asSession()) {
                EXPECT_EQ(delegate.window()->split().current(), chosen->id);
            }
        }
    });
}

// A row shown in a window of its own is gone to in that window, which comes forward; the main
// window keeps its selection.
TEST_F(RowActionsFocusWindowTests, GoingToADetachedRowBringsItsWindowForward) {
    store({terminal(1, app()), terminal(2, app())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        SessionWindow& window = detach(delegate, id(2));
        delegate.window()->present();
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
        select(delegate, 1);
        ASSERT_EQ(perform(delegate, Action::selectSession2), Performed::done);
        EXPECT_TRUE(spinUntil([&] { return window.window().is_active(); }));
        EXPECT_EQ(model.selection(), SidebarSelection::session(id(1)));
        EXPECT_EQ(delegate.window()->split().current(), id(1));
    });
}

// The list's own controls refuse with their words: while the list holds the keyboard on a line the
// fold asks for a header and the pane commands for a chosen session; an empty project has nothing
// to fold; only the main window has a list.
TEST_F(RowActionsFocusWindowTests, TheListsControlsAreRefusedWithTheirReasons) {
    store({terminal(1, app()), terminal(2, app()), terminal(3, other())});
    fs::create_directories(home() / "empty");
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        select(delegate, 1);
        ASSERT_EQ(perform(delegate, Action::focusSessionList), Performed::done);
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->sidebar().keyboardFocus().has_value(); }));
        expectRefused(delegate, Action::toggleProjectCollapse, "Move to the project header to fold it.");
        expectRefused(delegate, Action::joinRows, "Press Return to choose a session first.");
        expectRefused(delegate, Action::focusPaneRight, "Press Return to choose a session first.");

        ASSERT_TRUE(model.newProject((home() / "empty").string()));
        delegate.actions()->routines.settle();
        session(delegate, id(1))->terminal()->focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return !delegate.window()->sidebar().keyboardFocus().has_value(); }));
        expectRefused(delegate, Action::toggleProjectCollapse, "This project has no sessions.");

        SessionWindow& window = detach(delegate, id(2));
        ASSERT_TRUE(spinUntil([&] { return window.window().is_active(); }));
        expectRefused(delegate, Action::focusSessionList, "Use this command in the main window.");
    });
}

// In a row shown in a window of its own the focus moves inside that window: its record and the
// row take the new focus together, the keyboard goes with it, and the main window's selection stays.
TEST_F(RowActionsFocusWindowTests, FocusMovesInsideARowWindow) {
    const PaneTree pair(id(50), right(0.5, pane(2), pane(3)), id(2));
    store({terminal(1, app()), terminal(2, app()), terminal(3, app())}, JoinedRows({pair}));
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        select(delegate, 1);
        SessionWindow& window = detach(delegate, id(2));
        ASSERT_TRUE(spinUntil([&] { return window.panes().frames().has_value(); }));
        expectRefused(delegate, Action::focusPaneLeft, "No pane to the left.");
        ASSERT_EQ(perform(delegate, Action::focusPaneRight), Performed::done);
        EXPECT_EQ(delegate.detached().window(id(3))->focus, id(3));
        EXPECT_EQ(model.joined().tree(id(3))->focus, id(3));
        EXPECT_TRUE(spinUntil([&] { return session(delegate, id(3))->terminal()->hasTerminalFocus(); }));
        EXPECT_EQ(model.selection(), SidebarSelection::session(id(1)));
        ASSERT_EQ(perform(delegate, Action::focusPaneLeft), Performed::done);
        EXPECT_EQ(delegate.detached().window(id(2))->focus, id(2));
        EXPECT_TRUE(spinUntil([&] { return session(delegate, id(2))->terminal()->hasTerminalFocus(); }));
    });
}

// In the main window's row a press in another pane chooses it, and the strips' buttons answer and act
// for their own pane, as in a session window.
TEST_F(RowActionsFocusWindowTests, TheMainWindowsRowChoosesThePanePressedAndItsButtonsActForTheirPane) {
    const PaneTree pair(id(50), right(0.5, pane(1), pane(2)), id(1));
    store({terminal(1, app()), terminal(2, app())}, JoinedRows({pair}));
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        select(delegate, 1);
        ASSERT_EQ(model.joined().trees.size(), 1u);
        const Uuid row = model.joined().trees.front().id;
        ASSERT_TRUE(spinUntil([&] { return model.mainPaneFrames().contains(row); }));
        const auto shells = startAll(delegate);
        JoinedPaneView* joined = delegate.window()->pane().joined();
        ASSERT_NE(joined, nullptr);
        const Rect terminal = model.mainPaneFrames().at(row).terminals().at(id(2));
        xdotool("mousemove " +
                onScreen(*delegate.window(), *joined, terminal.x + terminal.width / 2, terminal.y + terminal.height / 2) +
                " click 1");
        EXPECT_TRUE(spinUntil([&] { return model.joined().tree(id(2))->focus == id(2); }));
        ASSERT_TRUE(model.current());
        EXPECT_EQ(model.current()->session.id, id(2));
        EXPECT_TRUE(spinUntil([&] { return session(delegate, id(2))->terminal()->hasTerminalFocus(); }));

        ASSERT_TRUE(joined->answer);
        EXPECT_TRUE(joined->answer(Action::newSessionRight, id(1)).isAvailable());
        ASSERT_TRUE(joined->onAct);
        joined->onAct(Action::newSessionRight, id(1));
        ASSERT_TRUE(spinUntil([&] { return model.joined().tree(id(1))->panes().size() == 3; }));
        const auto panes = model.joined().tree(id(1))->panes();
        EXPECT_EQ(panes.front(), id(1));
        EXPECT_EQ(panes.back(), id(2)) << "the new session stands right of the pane whose button was pressed";
        expectTheSameShells(delegate, shells);
    });
}

// Adjusting the dividers hands the keyboard to the row's divider editing from the chosen pane; a
// pane shown alone has none to adjust.
TEST_F(RowActionsFocusWindowTests, AdjustingTheDividersEditsThemFromTheKeyboard) {
    const PaneTree pair(id(50), right(0.5, pane(1), pane(2)), id(1));
    store({terminal(1, app()), terminal(2, app()), terminal(3, app())}, JoinedRows({pair}));
    run([&](AppDelegate& delegate) {
        JoinedPaneView* joined = delegate.window()->pane().joined();
        ASSERT_TRUE(joined);
        ASSERT_TRUE(spinUntil([&] { return !joined->gutters().empty() && joined->gutters().front()->get_mapped(); }));
        ASSERT_EQ(perform(delegate, Action::adjustPaneDividers), Performed::done);
        EXPECT_TRUE(joined->editing().has_value());
        EXPECT_TRUE(spinUntil([&] { return joined->gutters().front()->has_focus(); })) << "the divider takes the keyboard";
        select(delegate, 3);
        ASSERT_TRUE(spinUntil([&] { return !joined->editing(); }));
        expectRefused(delegate, Action::adjustPaneDividers, "This row has no pane dividers.");
    });
}

// A divider the main window's joined view moved (a release of a drag, a committed edit) changes
// the row in the model, and the row is shown with it.
TEST_F(RowActionsFocusWindowTests, DividersMovedInTheMainWindowReachTheModel) {
    const PaneTree pair(id(50), right(0.5, pane(1), pane(2)), id(1));
    store({terminal(1, app()), terminal(2, app())}, JoinedRows({pair}));
    run([&](AppDelegate& delegate) {
        JoinedPaneView* joined = delegate.window()->pane().joined();
        ASSERT_TRUE(joined);
        ASSERT_TRUE(spinUntil([&] { return joined->frames().has_value(); }));
        const double before = joined->frames()->terminals().at(id(1)).width;
        ASSERT_TRUE(joined->onFractions);
        const Uuid row = delegate.model().joined().tree(id(1))->id;
        joined->onFractions(row, {{PaneTree::Path(), 0.3}});
        EXPECT_DOUBLE_EQ(delegate.model().joined().tree(id(1))->root.asBranch()->fraction, 0.3);
        EXPECT_TRUE(spinUntil([&] { return joined->frames() && joined->frames()->terminals().at(id(1)).width < before; }))
            << "the row is shown again with the new share";
    });
}

} // namespace
} // namespace lumvane
