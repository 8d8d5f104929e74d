// The shape of a list, which decides whether the list is refilled into its views or built again.

#include <gtest/gtest.h>

#include <functional>

#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Support/SidebarListBuilders.h"

namespace lumvane {
namespace {

using testing::group;
using testing::id;
using testing::listIn;

// Two projects: the first with sessions 1 and 2, the second with 3.
std::vector<ProjectSessions> groups() { return {group(1, {1, 2}), group(2, {3})}; }

// One change to the list of two projects, with the answer expected when its shape is compared to
// that of the unchanged list.
struct ShapeCase {
    const char* change;
    // Called inside the loop under the case's trace, so a failure while a list is being built also
    // names its change.
    std::function<SessionList()> changed;
    bool sameShape;
};

// A session's name and waiting mark stay out of the shape, so changing them leaves it equal. A
// project's name, colour and icon are part of it, and so are the joined lines, the sessions, the
// order of the groups and the workspace.
TEST(SessionSidebarShapeTests, OnlyTheStructureOfAListGivesItANewShape) {
    const SessionList before = listIn(1, groups());
    const std::vector<ShapeCase> cases{
        {"nothing", [] { return listIn(1, groups()); }, true},
        {"a session renamed",
         [] {
             // groups() returns a fresh vector each time, so a change made here reaches neither
             // the list in before nor another case.
             auto changed = groups();
             (void)changed[0].sessions[1].rename("build");
             return listIn(1, changed);
         },
         true},
        {"a session waiting",
         [] {
             auto changed = groups();
             (void)changed[1].sessions[0].waiting(true);
             return listIn(1, changed);
         },
         true},
        {"a project renamed",
         [] {
             auto changed = groups();
             changed[0].project.name = "Renamed";
             return listIn(1, changed);
         },
         false},
        {"a project recoloured",
         [] {
             auto changed = groups();
             changed[0].project.colour = Project::Colour::green;
             return listIn(1, changed);
         },
         false},
        {"a project given a new icon",
         [] {
             auto changed = groups();
             changed[1].project.icon = Project::Icon::flask;
             return listIn(1, changed);
         },
         false},
        {"two sessions joined",
         [] {
             return listIn(1, groups(),
                           JoinedRows({testing::tree(1, testing::right(0.5, testing::pane(1), testing::pane(2)), 1)}));
         },
         false},
        {"a session added", [] { return listIn(1, {group(1, {1, 2, 4}), group(2, {3})}); }, false},
        {"the groups in another order", [] { return listIn(1, {group(2, {3}), group(1, {1, 2})}); }, false},
        {"another workspace with the same projects", [] { return listIn(2, groups()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Comparing the equality itself with sameShape checks both directions: a shape that
        // differs needlessly fails as surely as one that misses a change.
        EXPECT_EQ(SessionSidebar::shape(c.changed()) == SessionSidebar::shape(before), c.sameShape);
    }
}

// The shape has one entry for the workspace and then one for each project, so two projects give
// three entries.
TEST(SessionSidebarShapeTests, AnotherWorkspaceChangesOnlyTheFirstEntry) {
    auto one = SessionSidebar::shape(listIn(1, groups()));
    auto two = SessionSidebar::shape(listIn(2, groups()));
    // Guards the begin() + 1 below, which needs at least one entry.
    ASSERT_EQ(one.size(), 3u);
    EXPECT_NE(one.front(), two.front());
    EXPECT_EQ(std::vector(one.begin() + 1, one.end()), std::vector(two.begin() + 1, two.end()));
    // A list without projects still has its first entry, made of a single string.
    EXPECT_EQ(SessionSidebar::shape(SessionList()), (std::vector<std::vector<std::string>>{{""}}));
}

} // namespace
} // namespace lumvane
