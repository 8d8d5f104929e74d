/*
 * Checks that a selection is told apart by its kind as well as its id, in comparison, access and
 * hashing.
 */
#include "LumvaneCore/SessionList/SidebarSelection.h"

#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using lumvane::testing::id;

TEST(SidebarSelectionTests, CaseAndIdBothDecideEquality) {
    const auto project = SidebarSelection::project(id(1));
    const auto session = SidebarSelection::session(id(1));
    EXPECT_NE(project, session);
    EXPECT_EQ(project, SidebarSelection::project(id(1)));
    EXPECT_NE(session, SidebarSelection::session(id(2)));
    ASSERT_TRUE(session.asSession());
    EXPECT_EQ(session.asSession()->id, id(1));
    EXPECT_EQ(session.asProject(), nullptr);
    std::unordered_set<SidebarSelection> set{project, session, SidebarSelection::session(id(2)), SidebarSelection::project(id(1))};
    // Four go in and three stay: project 1 is there twice, while session 1 remains separate
    // despite the shared id.
    EXPECT_EQ(set.size(), 3u);
}
