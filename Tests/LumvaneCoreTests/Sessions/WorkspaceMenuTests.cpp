/*
 * Builds the menu from a list of ten workspaces and a key map, then checks each row against the
 * list and the command blocks against the actions' own titles.
 */
#include "LumvaneCore/Sessions/WorkspaceMenu.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(WorkspaceMenuTests, ListsTenWorkspacesWithTheirKeysThenTheCommands) {
    WorkspaceList list(Workspace(Uuid::random(), "Home", {}));
    // Makes ten in all, one more than there are position keys, and of these nine only the fourth
    // has a name.
    for (int index = 2; index <= 10; ++index)
        list.add(index == 4 ? "Four" : "");
    ASSERT_TRUE(list.select(list.workspaces()[2].id));
    const WorkspaceMenu menu(list, Keymap::standard());
    ASSERT_EQ(menu.rows.size(), 10u);
    for (std::size_t index = 0; index < menu.rows.size(); ++index) {
        SCOPED_TRACE(index);
        const auto& row = menu.rows[index];
        EXPECT_EQ(row.id, list.workspaces()[index].id);
        EXPECT_EQ(row.name, list.displayTitle(row.id));
        EXPECT_EQ(row.isCurrent, index == 2);
        const int position = static_cast<int>(index) + 1;
        // Digit keys are found by their offset from one, so allPhysicalKeys must hold 1 to 9 in a
        // row. The tenth row has no key.
        if (position <= 9)
            EXPECT_EQ(row.key, (Key{allPhysicalKeys[ordinal(PhysicalKey::one) + index],
                                    Modifiers::option | Modifiers::command}));
        else
            EXPECT_EQ(row.key, std::nullopt);
    }
    EXPECT_EQ(menu.rows[0].name, "Home");
    EXPECT_EQ(menu.rows[1].name, "Workspace 2");
    EXPECT_EQ(menu.rows[3].name, "Four");
    const std::vector<std::vector<ContextMenu::Item>> blocks = {
        {{Action::newWorkspace, std::nullopt, std::string(title(Action::newWorkspace))}},
        {{Action::workspaceSettings, std::nullopt, std::string(title(Action::workspaceSettings))}}};
    EXPECT_EQ(menu.blocks, blocks);
    // With an empty key map the row stays but has no key to show.
    EXPECT_EQ(WorkspaceMenu(list, Keymap({}, {})).rows[0].key, std::nullopt);
}

} // namespace
} // namespace lumvane
