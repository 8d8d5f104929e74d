/*
 * Checks what a shut group's header shows when the selected session is hidden inside it: the
 * session, its title and the key chord of its line. The held method answers nothing for a
 * selection outside the group, and the chord comes from the line's number over the whole list, not
 * within the group.
 */
#include "LumvaneCore/SessionList/HeldSelection.h"

#include <gtest/gtest.h>

#include "LumvaneCore/SessionList/SessionList.h"
#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::group;
using testing::id;
using testing::pane;
using testing::right;
using testing::tree;

TEST(HeldSelectionTests, AShutHeaderHoldsASessionOfItsOwnGroupWithItsLinesChord) {
    // Group A holds s1 and the joined s2 and s3 on line 2; group B holds s4 to s13, lines 3 to 12.
    std::vector<std::uint8_t> many;
    for (std::uint8_t n = 4; n <= 13; ++n) many.push_back(n);
    const SessionList list({group(1, {1, 2, 3}), group(2, many)}, nullptr, nullptr,
                           JoinedRows({tree(1, right(0.5, pane(2), pane(3)), 2)}));
    const Keymap& keymap = Keymap::standard();
    const auto& a = list.groups[0];
    const auto& b = list.groups[1];

    EXPECT_EQ(a.held(std::nullopt, keymap), std::nullopt);
    EXPECT_EQ(a.held(SidebarSelection::project(id(101)), keymap), std::nullopt);
    EXPECT_EQ(a.held(SidebarSelection::session(id(4)), keymap), std::nullopt);

    const auto second = a.held(SidebarSelection::session(id(3)), keymap);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->session, id(3));
    EXPECT_EQ(second->title, "t3");
    EXPECT_EQ(second->chord, keymap.bindingSelectingSessionAt(2));
    EXPECT_EQ(second->chord, a.held(SidebarSelection::session(id(2)), keymap)->chord);

    const auto third = b.held(SidebarSelection::session(id(4)), keymap);
    ASSERT_TRUE(third && third->chord);
    EXPECT_EQ(third->said(), "current session t4, Go to row 3 in main window");
    const auto tenth = b.held(SidebarSelection::session(id(11)), keymap);
    ASSERT_TRUE(tenth);
    EXPECT_EQ(tenth->chord, std::nullopt);
    EXPECT_EQ(tenth->said(), "current session t11");

    const Keymap unbound({}, {});
    EXPECT_EQ(b.held(SidebarSelection::session(id(4)), unbound)->chord, std::nullopt);
    // Equality must include the chord, or a changed key binding would go unnoticed by a
    // comparison.
    HeldSelection otherKey = *third;
    otherKey.chord->second.modifiers = Modifiers::shift;
    EXPECT_NE(otherKey, *third);
}

} // namespace
} // namespace lumvane
