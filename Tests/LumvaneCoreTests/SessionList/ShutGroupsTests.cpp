/*
 * Checks which project groups can be folded shut, which stored folds remain valid, and how a fold
 * is written as JSON. holdingSessions picks the projects with sessions, foldable pairs them with
 * the workspaces that show them, and stillShut keeps the stored folds found among those pairs.
 */
#include "LumvaneCore/SessionList/ShutGroups.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::group;
using testing::id;

TEST(ShutGroupsTests, OnlyGroupsHoldingSessionsFoldInEachWorkspaceThatShowsThem) {
    const auto holding = ShutGroups::holdingSessions({group(1, {1}), group(2, {}), group(3, {3})});
    EXPECT_EQ(holding, (std::set<Uuid>{id(101), id(103)}));
    const std::vector<Workspace> workspaces{Workspace(id(250), "", {id(101), id(102)}),
                                            Workspace(id(251), "", {id(101), id(104)})};
    const auto foldable = ShutGroups::foldable(workspaces, holding);
    // 102 is shown but holds no sessions, and 104 is not among the holding projects, so only 101
    // remains, once for each workspace.
    EXPECT_EQ(foldable, (ShutGroups::Folds{{id(101), id(250)}, {id(101), id(251)}}));
    EXPECT_TRUE(ShutGroups::foldable({}, holding).empty());

    const ShutGroups::Folds shut{{id(101), id(250)}, {id(102), id(250)}, {id(101), std::nullopt}};
    // Project and workspace must both match: the fold of 101 without a workspace is dropped
    // although 101 folds in workspace 250.
    EXPECT_EQ(ShutGroups::stillShut(shut, foldable), (ShutGroups::Folds{{id(101), id(250)}}));
    EXPECT_EQ(ShutGroups::stillShut(shut, {{id(101), std::nullopt}}), (ShutGroups::Folds{{id(101), std::nullopt}}));
}

TEST(ShutGroupsTests, AFoldIsStoredWithItsWorkspaceOnlyWhenItHasOne) {
    // Without a workspace the key is left out altogether, not written as null.
    EXPECT_EQ(nlohmann::json(ShutGroups::Fold(id(101), std::nullopt)),
              (nlohmann::json{{"project", id(101).uuidString()}}));
    EXPECT_EQ(nlohmann::json(ShutGroups::Fold(id(101), id(250))),
              (nlohmann::json{{"project", id(101).uuidString()}, {"workspace", id(250).uuidString()}}));
}

} // namespace
} // namespace lumvane
