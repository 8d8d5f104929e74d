/*
 * Checks the order in which waiting sessions are visited and how next steps through it. Groups of
 * numbered sessions are built, some are marked as waiting, and the resulting SessionList is
 * combined with a WorkspaceList and a list of detached sessions. The order holds sessions that are
 * not waiting too, so a walk can start from one of them.
 */
#include "LumvaneCore/ProgramOutput/WaitingSessions.h"

#include <gtest/gtest.h>

#include <set>

#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::group;
using testing::id;
using testing::ids;
using testing::project;

// The sessions of the given numbers waiting, in every group.
std::vector<ProjectSessions> waiting(std::vector<ProjectSessions> groups, const std::set<std::uint8_t>& numbers) {
    // A session is picked by the last byte of its id, which carries the number given to the
    // builders. The groups are taken by value, so the marks go on a copy that is handed back.
    for (auto& each : groups)
        for (auto& session : each.sessions)
            if (numbers.contains(session.id.bytes()[15]))
                (void)session.waiting(true);
    return groups;
}

// Workspaces: one holds project 1, two holds 2 then 1; project 3 is in no workspace.
WorkspaceList workspaces() {
    WorkspaceList list(Workspace(Uuid::random(), "One", {project(1).id}));
    const Uuid two = list.add("Two").id;
    // A function that returns a value cannot use the ASSERT macros, so a failed setup is reported
    // here but does not stop the test.
    EXPECT_TRUE(list.addProject(project(2).id, two));
    EXPECT_TRUE(list.addProject(project(1).id, two));
    return list;
}

TEST(WaitingSessionsTests, OrdersByWorkspacesThenDetachedSessionsNoWorkspaceReaches) {
    const auto list = workspaces();
    const SessionList shown(waiting({group(2, {3}), group(1, {1, 2}), group(3, {4, 5})}, {1, 3, 5}), &list, nullptr,
                            JoinedRows());
    const WaitingSessions sessions(list, shown, {id(4), id(9)});
    // One gives 1 and 2 through project 1; Two gives 3 through project 2, and its second listing
    // of project 1 adds nothing. Detached 4 follows, and 9 is dropped because no group shows it.
    // The groups were passed as 2, 1, 3, so the order comes from the workspaces.
    EXPECT_EQ(sessions.order, ids({1, 2, 3, 4}));
    // Session 5 waits, but neither a workspace nor detaching reaches it.
    EXPECT_EQ(sessions.waiting, (std::unordered_set<Uuid>{id(1), id(3)}));
    EXPECT_TRUE(sessions.isAnyoneWaiting());
}

TEST(WaitingSessionsTests, NextWalksRoundTheOrderAndComesBackToItselfLast) {
    WorkspaceList list(Workspace(Uuid::random(), "One", {project(1).id}));
    const SessionList shown(waiting({group(1, {1, 2, 3})}, {1, 3}), &list, nullptr, JoinedRows());
    const WaitingSessions sessions(list, shown, {});
    struct Case {
        std::optional<Uuid> after;
        std::optional<Uuid> next;
    };
    // The order is 1, 2, 3 with 1 and 3 waiting. From 3 the walk wraps round to 1, and from 2,
    // which is not waiting, it goes on to 3. No start, or an id that is not in the order, begins
    // at the top.
    const Case cases[] = {{id(1), id(3)}, {id(3), id(1)}, {id(2), id(3)}, {std::nullopt, id(1)}, {id(9), id(1)}};
    for (const auto& c : cases)
        EXPECT_EQ(sessions.next(c.after), c.next);

    const WaitingSessions alone(list, SessionList(waiting({group(1, {1, 2, 3})}, {1}), &list, nullptr, JoinedRows()), {});
    // The walk tries 2 and 3 first and then returns to its start, so a lone waiting session is its
    // own successor rather than giving no result.
    EXPECT_EQ(alone.next(id(1)), id(1));
    const WaitingSessions nobody(list, SessionList({group(1, {1, 2})}, &list, nullptr, JoinedRows()), {});
    EXPECT_FALSE(nobody.isAnyoneWaiting());
    EXPECT_EQ(nobody.next(id(1)), std::nullopt);
    EXPECT_EQ(WaitingSessions(list, SessionList(), {}).next(std::nullopt), std::nullopt);
}

} // namespace
} // namespace lumvane
