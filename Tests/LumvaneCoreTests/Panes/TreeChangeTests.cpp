#include "LumvaneCore/Panes/TreeChange.h"

#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using lumvane::testing::id;

TEST(TreeChangeTests, WindowsAreEqualOverIdPanesAndFocusWhateverTheSetOrder) {
    const TreeChange::Window window{3, {id(1), id(2), id(3)}, id(2)};
    TreeChange::Window reordered{3, {}, id(2)};
    for (std::uint8_t n : {3, 1, 2}) reordered.panes.insert(id(n));
    EXPECT_EQ(window, reordered);
    EXPECT_EQ(std::hash<TreeChange::Window>{}(window), std::hash<TreeChange::Window>{}(reordered));
    std::unordered_set<TreeChange::Window> set{window,
                                               reordered,
                                               {4, {id(1), id(2), id(3)}, id(2)},
                                               {3, {id(1), id(2)}, id(2)},
                                               {3, {id(1), id(2), id(3)}, id(1)}};
    EXPECT_EQ(set.size(), 4u);
}
