/*
 * Checks what a command may do from the place where it was asked, and where it would lead. A
 * shared fixture sets up a session list, three workspaces and one session window, and small
 * factories build contexts that record a window, workspace, project, selection and row. The tests
 * put these contexts to the queries of CommandContext and pass in the present list, workspaces and
 * windows where the answer depends on them. A context thus stays as it was captured while the
 * state around it may have moved, and several cases turn on that gap.
 */
#include "LumvaneCore/Commands/CommandContext.h"

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::down;
using testing::group;
using testing::id;
using testing::pane;
using testing::right;
using testing::tree;

using Item = SessionListFocus::Item;
using LineID = SessionList::Line::ID;

// The fixture's builders number by offset: group(1) makes project 101 and tree(1) makes joined row
// 201. These constants have to keep in step with the numbers passed to the builders below.
const Uuid projectA = id(101), projectB = id(102);
const Uuid first = id(51), second = id(52), third = id(53);
const LineID joinedLine = LineID::joined(id(201));

// P1 (101): s1, s2; P2 (102): a joined row of s3, s4, s5 (focus s4), then s6. The first workspace
// holds both projects, the second P2, the third nothing; the first is current.
class CommandContextTests : public ::testing::Test {
protected:
    std::vector<ProjectSessions> projects{group(1, {1, 2}), group(2, {3, 4, 5, 6})};
    // The split tree gives the row its panes in the order 3, 4, 5, and the last argument makes
    // session 4 its focus. A walk that lands on this row is therefore expected at session 4, not
    // at its first pane.
    JoinedRows joined{{tree(1, right(0.5, pane(3), down(0.5, pane(4), pane(5))), 4)}};
    // Members are initialised in declaration order, so projects and joined must stay above the
    // list that is built from them.
    SessionList list{projects, nullptr, nullptr, joined};
    // The result is dereferenced unchecked, which presumes that these workspaces and the current
    // id after them are accepted. The second workspace has an empty name, so its title has to come
    // from its position.
    WorkspaceList workspaces = *WorkspaceList::restoring(
        {Workspace(first, "Work", {projectA, projectB}), Workspace(second, "", {projectB}), Workspace(third, "Home", {})},
        first);
    CommandContext::Windows windows{{7, TreeChange::Window{7, {id(6)}, id(6)}}};
    std::unordered_set<Uuid> existing{projectA, projectB};

    // The row is passed apart from the session, so a case can pair a session with a missing or
    // outdated row.
    static CommandContext onSession(std::uint8_t session, std::optional<LineID> line, const Uuid& project = projectA) {
        return CommandContext(WindowRound::Window::main(), first, project, SidebarSelection::session(id(session)), line);
    }
    // The selection stays on P1's header whatever item has the focus, so two of these contexts can
    // differ only by the focused item. An empty item means that the list has the focus but nothing
    // in it does.
    static CommandContext listFocusedOn(std::optional<Item> item) {
        return CommandContext(WindowRound::Window::main(), first, projectA, SidebarSelection::project(projectA),
                              std::nullopt, std::nullopt, true, std::move(item));
    }
    static CommandContext inSessionWindow(std::uint64_t window, std::uint8_t session) {
        return CommandContext(WindowRound::Window::session(window), first, projectB,
                              SidebarSelection::session(id(session)), LineID::session(id(session)),
                              CommandContext::Main{first, SidebarSelection::session(id(1))});
    }
};

TEST_F(CommandContextTests, TheListsFocusRefusesWhatNeedsAChosenSessionAndFoldsOnlyFromAHeader) {
    const CommandContext unfocused = onSession(1, LineID::session(id(1)), projectA);
    const CommandContext header = listFocusedOn(Item::project(projectA));
    std::size_t refused = 0;
    for (const Action action : allActions) {
        EXPECT_EQ(unfocused.localFocusRefusal(action), std::nullopt);
        const auto refusal = header.localFocusRefusal(action);
        if (refusal) {
            EXPECT_EQ(*refusal, CommandContext::listFocusReason);
            ++refused;
        }
    }
    // The count pins how many actions the list's focus refuses. An action added to allActions that
    // is refused here raises it, so the number has to change with the set.
    EXPECT_EQ(refused, 23u);
    EXPECT_EQ(header.localFocusRefusal(Action::toggleProjectCollapse), std::nullopt);
    EXPECT_EQ(header.localFocusRefusal(Action::newSession), std::nullopt);
    // Folding gets a reason of its own when the focus is on a row or on nothing, while closing a
    // session is refused for the same reason as from a header.
    for (const auto& elsewhere : {listFocusedOn(std::nullopt), listFocusedOn(Item::row(joinedLine))}) {
        EXPECT_EQ(elsewhere.localFocusRefusal(Action::toggleProjectCollapse), CommandContext::foldHeaderReason);
        EXPECT_EQ(elsewhere.localFocusRefusal(Action::closeSession), CommandContext::listFocusReason);
        EXPECT_EQ(elsewhere.foldingProject(), std::nullopt); // even though the context has a project
    }
    EXPECT_EQ(header.foldingProject(), projectA);
    EXPECT_EQ(unfocused.foldingProject(), projectA);
}

TEST_F(CommandContextTests, FrontAndPaneFollowTheWindowAndSelection) {
    EXPECT_EQ(inSessionWindow(7, 6).front(), ChordFront::sessionWindow(7, id(6)));
    EXPECT_EQ(inSessionWindow(7, 6).pane(), id(6));
    // The window is a session window but the selection is a header, so no session can be in front:
    // the front falls back to the main window and there is no pane.
    const CommandContext onHeader(WindowRound::Window::session(7), first, projectB, SidebarSelection::project(projectB),
                                  std::nullopt);
    EXPECT_EQ(onHeader.front(), ChordFront::mainWindow());
    EXPECT_EQ(onHeader.pane(), std::nullopt);
    EXPECT_EQ(CommandContext(WindowRound::Window::settings(), first, {}, {}, {}).front(), ChordFront::settings());
    EXPECT_EQ(onSession(1, LineID::session(id(1)), projectA).main,
              (CommandContext::Main{first, SidebarSelection::session(id(1))}));
}

// With the list focused, the title comes from the focused item as the list shows it, and a joined
// row gives the titles of its panes in order. Project 150 is not in the list, so its title falls
// back to the workspace name passed in.
TEST_F(CommandContextTests, ThePalettesTitleNamesTheFocusedPlaceElseTheWorkspace) {
    EXPECT_EQ(onSession(1, LineID::session(id(1)), projectA).listContextTitle(list, "Work"), std::nullopt);
    EXPECT_EQ(listFocusedOn(Item::project(projectB)).listContextTitle(list, "Work"), "Session list \u00B7 P2");
    EXPECT_EQ(listFocusedOn(Item::row(joinedLine)).listContextTitle(list, "Work"),
              "Session list \u00B7 t3 \u00B7 t4 \u00B7 t5 in P2");
    EXPECT_EQ(listFocusedOn(Item::row(LineID::session(id(2)))).listContextTitle(list, "Work"),
              "Session list \u00B7 t2 in P1");
    EXPECT_EQ(listFocusedOn(Item::project(id(150))).listContextTitle(list, "Work"), "Session list \u00B7 Work");
    EXPECT_EQ(listFocusedOn(std::nullopt).listContextTitle(list, "Work"), "Session list \u00B7 Work");
}

TEST_F(CommandContextTests, RowWalksLandWithoutWrappingAndNeverWhereTheyStand) {
    const CommandContext onFirst = onSession(1, LineID::session(id(1)), projectA);
    const CommandContext onLast = onSession(6, LineID::session(id(6)), projectB);
    const CommandContext onJoined = onSession(3, joinedLine, projectB);
    const CommandContext onHeaderB(WindowRound::Window::main(), first, projectB, SidebarSelection::project(projectB), {});
    struct Case {
        const char* name;
        CommandContext context;
        Action action;
        std::optional<SidebarSelection> expected;
    };
    // The joined row is one step however many panes it has: with session 3 selected, previous goes
    // to P2's header, and next from that header goes to session 4. A fifth line does not exist, so
    // selecting it leads nowhere.
    const Case cases[] = {
        {"to the second line", onFirst, Action::selectSession2, SidebarSelection::session(id(2))},
        {"to the joined line's focus", onFirst, Action::selectSession3, SidebarSelection::session(id(4))},
        {"past the last line", onFirst, Action::selectSession5, std::nullopt},
        {"already selected", onFirst, Action::selectSession1, std::nullopt},
        {"back to the header", onFirst, Action::previousSession, SidebarSelection::project(projectA)},
        {"from any pane of a joined line", onJoined, Action::previousSession, SidebarSelection::project(projectB)},
        {"from a header to its first line", onHeaderB, Action::nextSession, SidebarSelection::session(id(4))},
        {"no wrap at the end", onLast, Action::nextSession, std::nullopt},
        {"not a row walk", onFirst, Action::newSession, std::nullopt},
        {"a header already selected", onHeaderB, Action::selectSession1, SidebarSelection::session(id(1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.context.rowDestination(c.action, list, workspaces, windows), c.expected);
    }
    // Session 6 stands in window 7: asked from window 7 it is where it stands; from the main window
    // it is elsewhere, and so is session 1 from window 7.
    EXPECT_EQ(inSessionWindow(7, 6).rowDestination(Action::selectSession4, list, workspaces, windows), std::nullopt);
    // Window 8 is not in the map, so session 6 does not stand in it and remains a destination,
    // although it is the context's own selection.
    EXPECT_EQ(inSessionWindow(8, 6).rowDestination(Action::selectSession4, list, workspaces, windows),
              SidebarSelection::session(id(6)));
    const CommandContext mainOnSix(WindowRound::Window::main(), first, projectB, SidebarSelection::session(id(6)),
                                   LineID::session(id(6)));
    EXPECT_EQ(mainOnSix.rowDestination(Action::selectSession4, list, workspaces, windows),
              SidebarSelection::session(id(6)));
    EXPECT_EQ(inSessionWindow(7, 6).rowDestination(Action::selectSession1, list, workspaces, windows),
              SidebarSelection::session(id(1)));

    // The copy makes the second workspace current while the context was captured in the first. The
    // same action reached session 2 in the table above, but leads nowhere once the captured
    // workspace is no longer the current one.
    WorkspaceList moved = workspaces;
    ASSERT_TRUE(moved.select(second));
    EXPECT_EQ(onFirst.rowDestination(Action::selectSession2, list, moved, windows), std::nullopt);
}

TEST_F(CommandContextTests, WorkspaceWalksLandWithoutWrapping) {
    const CommandContext context = onSession(1, LineID::session(id(1)), projectA);
    EXPECT_EQ(context.workspaceDestination(Action::selectWorkspace1, workspaces), std::nullopt);
    EXPECT_EQ(context.workspaceDestination(Action::selectWorkspace3, workspaces), third);
    EXPECT_EQ(context.workspaceDestination(Action::selectWorkspace5, workspaces), std::nullopt);
    EXPECT_EQ(context.workspaceDestination(Action::previousWorkspace, workspaces), std::nullopt);
    EXPECT_EQ(context.workspaceDestination(Action::nextWorkspace, workspaces), second);
    EXPECT_EQ(context.workspaceDestination(Action::quit, workspaces), std::nullopt);
    WorkspaceList atLast = workspaces;
    ASSERT_TRUE(atLast.select(third));
    const CommandContext fromLast(WindowRound::Window::main(), third, {}, {}, {});
    EXPECT_EQ(fromLast.workspaceDestination(Action::nextWorkspace, atLast), std::nullopt);
    EXPECT_EQ(fromLast.workspaceDestination(Action::previousWorkspace, atLast), second);
    EXPECT_EQ(context.workspaceDestination(Action::nextWorkspace, atLast), std::nullopt); // the main window moved on
}

// The text names the workspace captured in the context, not the current one: the second workspace
// appears as Workspace 2, by its position, while the first is current.
TEST_F(CommandContextTests, CreationFromASessionWindowNamesTheWorkspace) {
    const CommandContext unnamed(WindowRound::Window::session(7), second, projectB, SidebarSelection::session(id(6)),
                                 LineID::session(id(6)));
    EXPECT_EQ(inSessionWindow(7, 6).creationDestination(Action::newSession, workspaces), "Opens in Work in main window");
    EXPECT_EQ(unnamed.creationDestination(Action::newProject, workspaces), "Opens in Workspace 2 in main window");
    EXPECT_EQ(inSessionWindow(7, 6).creationDestination(Action::newWorkspace, workspaces), std::nullopt);
    const CommandContext gone(WindowRound::Window::session(7), id(59), {}, {}, {});
    EXPECT_EQ(gone.creationDestination(Action::newSession, workspaces), std::nullopt);
    for (const Action action : allActions) {
        EXPECT_EQ(onSession(1, LineID::session(id(1)), projectA).creationDestination(action, workspaces), std::nullopt);
        EXPECT_EQ(CommandContext(WindowRound::Window::settings(), first, {}, {}, {}).creationDestination(action, workspaces),
                  std::nullopt);
    }
}

TEST_F(CommandContextTests, ACapturedContextStaysValidOnlyWhileEachRuleHolds) {
    const auto valid = [&](const CommandContext& context, std::optional<Action> action = std::nullopt) {
        return context.isValid(workspaces, existing, list, windows, action);
    };
    // Id 59 names no workspace. A settings context is valid all the same while no action is given,
    // and fails once the action needs membership, which a missing workspace cannot give.
    const CommandContext settings(WindowRound::Window::settings(), id(59), {}, {}, {});
    struct Case {
        const char* name;
        CommandContext context;
        std::optional<Action> action;
        bool expected;
    };
    // A context can go stale though its session lives on: session 3 is still in P2, but the row it
    // had to itself is gone, since the joined row holds it. The last case shows that the captured
    // workspace must exist and hold the project but need not be current, as it names the second
    // while the first is current.
    const Case cases[] = {
        {"a session as it stands", onSession(1, LineID::session(id(1)), projectA), std::nullopt, true},
        {"a pane of the joined line", onSession(5, joinedLine, projectB), Action::separateSession, true},
        {"the list refuses the action", listFocusedOn(Item::project(projectA)), Action::closeSession, false},
        {"the list lets it through", listFocusedOn(Item::project(projectA)), Action::newSession, true},
        {"the project was deleted", onSession(1, LineID::session(id(1)), id(150)), std::nullopt, false},
        {"the line was joined since", onSession(3, LineID::session(id(3)), projectB), std::nullopt, false},
        {"no line recorded", onSession(1, std::nullopt), std::nullopt, false},
        {"moved to another project", onSession(1, LineID::session(id(1)), projectB), std::nullopt, false},
        {"the session is gone", onSession(9, LineID::session(id(9)), projectA), std::nullopt, false},
        {"settings with no action", settings, std::nullopt, true},
        {"settings for a membership action", settings, Action::newSession, false},
        {"a session window holding it", inSessionWindow(7, 6), Action::closeSession, true},
        {"a session window since closed", inSessionWindow(8, 6), std::nullopt, false},
        {"a session window not holding it", inSessionWindow(7, 1), std::nullopt, false},
        {"a session window on no session",
         CommandContext(WindowRound::Window::session(7), first, std::nullopt, std::nullopt, std::nullopt), std::nullopt,
         false},
        {"the main window's workspace is gone",
         CommandContext(WindowRound::Window::main(), id(59), std::nullopt, std::nullopt, std::nullopt), std::nullopt,
         false},
        {"the workspace no longer holds the project",
         CommandContext(WindowRound::Window::main(), third, projectA, SidebarSelection::project(projectA), std::nullopt),
         std::nullopt, false},
        {"a project header where it stands",
         CommandContext(WindowRound::Window::main(), second, projectB, SidebarSelection::project(projectB), std::nullopt),
         std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valid(c.context, c.action), c.expected);
    }
    // Outside the main window membership is asked only by the actions that need it.
    const CommandContext elsewhere(WindowRound::Window::session(7), third, projectB, SidebarSelection::session(id(6)),
                                   LineID::session(id(6)));
    EXPECT_TRUE(valid(elsewhere, Action::closeSession));
    EXPECT_FALSE(valid(elsewhere, Action::newSessionRight));
}

// The actions are gathered in the order of allActions and compared as a sequence, so a reordering
// of allActions fails here just as a change in the set does.
TEST_F(CommandContextTests, OnlyTheNineCreatingActionsNeedMembership) {
    std::vector<Action> needing;
    for (const Action action : allActions)
        if (CommandContext::requiresMembership(action)) needing.push_back(action);
    EXPECT_EQ(needing, (std::vector{Action::newSession, Action::chooseSessionKind, Action::newSessionRight,
                                    Action::newSessionRightChoosing, Action::newSessionDown,
                                    Action::newSessionDownChoosing, Action::newProject, Action::workspaceSettings,
                                    Action::separateSession}));
}

} // namespace
} // namespace lumvane
