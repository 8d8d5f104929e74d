/*
 * Checks which items a context menu offers on each surface, in what blocks and order, and with
 * which titles and keys. The tables spell out the expected menus by hand; `shown` turns a real
 * menu into the same plain form and `expectBlocks` compares the two block by block. Items that
 * recur on several surfaces are written once as shared lists. The remaining tests cover the flat
 * item list, a keymap with no bindings, and equality with hashing.
 */
#include "LumvaneCore/Commands/ContextMenu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

using Surface = ContextMenu::Surface;

// Plain text form of a menu item. Keys are compared by their printed glyphs, so a wrong modifier
// shows up readably in a failure message.
struct Shown {
    Action action;
    std::string chord; // empty for an item without a key
    std::string title;
};

using ShownBlocks = std::vector<std::vector<Shown>>;

// The session row and the pane use this whole list as one block. The project header takes only
// entries 0 and 1 by index, so reordering the list changes what is expected there too.
const std::vector<Shown> newSessions{
    {Action::newSession, "\u2318T", "New session"},
    {Action::chooseSessionKind, "\u2325\u2318T", "Choose a session kind\u2026"},
    {Action::newSessionRight, "\u2318'", "New session right"},
    {Action::newSessionRightChoosing, "\u2325\u2318'", "New session right\u2026"},
    {Action::newSessionDown, "\u21E7\u2318'", "New session down"},
    {Action::newSessionDownChoosing, "\u2325\u21E7\u2318'", "New session down\u2026"},
};
const std::vector<Shown> naming{
    {Action::renameSession, "", "Rename session\u2026"},
    {Action::copySessionID, "", "Copy session ID"},
};
const std::vector<Shown> layout{
    {Action::stopSession, "\u2318.", "Stop session"},
    {Action::detachSession, "\u2318D", "Detach row into window"},
    {Action::joinRows, "\u2318J", "Join rows"},
    {Action::separateSession, "\u21E7\u2318J", "Separate pane into row"},
};
const std::vector<Shown> closeSession{{Action::closeSession, "\u2318W", "Close session"}};

// An item without a key becomes an empty chord, so bound and unbound items can be compared as
// strings. Block boundaries are kept because the grouping is part of what is tested.
ShownBlocks shown(const ContextMenu& menu) {
    ShownBlocks blocks;
    for (const auto& block : menu.blocks) {
        std::vector<Shown> items;
        for (const auto& item : block)
            items.push_back({item.action, item.key ? item.key->description() : "", item.title});
        blocks.push_back(items);
    }
    return blocks;
}

// The size checks are fatal because the loops index both sides. A fatal failure leaves only this
// helper, so the calling test still goes on to its own checks. Blocks are numbered from one in the
// message.
void expectBlocks(const ShownBlocks& actual, const ShownBlocks& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t b = 0; b < expected.size(); ++b) {
        ASSERT_EQ(actual[b].size(), expected[b].size()) << "block " << b + 1;
        for (std::size_t i = 0; i < expected[b].size(); ++i) {
            SCOPED_TRACE(expected[b][i].title);
            EXPECT_EQ(actual[b][i].action, expected[b][i].action);
            EXPECT_EQ(actual[b][i].chord, expected[b][i].chord);
            EXPECT_EQ(actual[b][i].title, expected[b][i].title);
        }
    }
}

} // namespace

TEST(ContextMenuTests, BlocksOfEverySurfaceWithTheirKeys) {
    struct Case {
        Surface surface;
        ShownBlocks blocks;
        // Total over all blocks, counted separately from them. For the session row it is 6 + 2 + 2
        // + 4 + 1 = 15.
        std::size_t items;
    };
    // Cases stand in the order of `allSurfaces`, which the loop below checks position by position.
    const Case cases[] = {
        {Surface::sessionRow,
         {newSessions,
          {{Action::moveUp, "\u2325\u21E7\u2318\u2191", "Move row up"}, {Action::moveDown, "\u2325\u21E7\u2318\u2193", "Move row down"}},
          naming,
          layout,
          closeSession},
         15},
        {Surface::projectHeader,
         {{newSessions[0], newSessions[1]},
          {{Action::projectSettings, "", "Project settings\u2026"}},
          {{Action::moveUp, "\u2325\u21E7\u2318\u2191", "Move project up"},
           {Action::moveDown, "\u2325\u21E7\u2318\u2193", "Move project down"}},
          {{Action::closeSession, "\u2318W", "Close project"}}},
         6},
        {Surface::sidebarGround,
         {{{Action::newProject, "\u2318N", "New project\u2026"}, {Action::newWorkspace, "", "New workspace\u2026"}},
          {{Action::workspaceSettings, "", "Workspace settings\u2026"}},
          {{Action::toggleSidebar, "\u2318B", "Toggle sidebar"}}},
         4},
        {Surface::pane,
         {newSessions,
          naming,
          layout,
          closeSession,
          {{Action::copy, "\u2318C", "Copy"}, {Action::paste, "\u2318V", "Paste"}, {Action::selectAll, "\u2318A", "Select all"}}},
         16},
    };
    // Must be fatal, since the loop reads `allSurfaces` at every case position. It also fails when
    // a surface is added without a case here.
    ASSERT_EQ(ContextMenu::allSurfaces.size(), std::size(cases));
    for (std::size_t position = 0; position < std::size(cases); ++position) {
        const Case& c = cases[position];
        SCOPED_TRACE(position);
        EXPECT_EQ(ContextMenu::allSurfaces[position], c.surface);
        const ContextMenu menu(c.surface, Keymap::standard());
        expectBlocks(shown(menu), c.blocks);
        EXPECT_EQ(menu.items().size(), c.items);
        // Compares the optional keys themselves, so an item without a binding must have no key,
        // just as the keymap has none.
        for (const auto& item : menu.items())
            EXPECT_EQ(item.key, Keymap::standard()[item.action]);
    }
}

TEST(ContextMenuTests, ItemsInOrderAndKeysOnlyFromTheKeymap) {
    const ContextMenu ground(Surface::sidebarGround, Keymap::standard());
    std::vector<Action> actions;
    for (const auto& item : ground.items())
        actions.push_back(item.action);
    EXPECT_EQ(actions, (std::vector<Action>{Action::newProject, Action::newWorkspace, Action::workspaceSettings,
                                            Action::toggleSidebar}));

    // With no bindings the menu keeps its four blocks and its titles; only the keys disappear. The
    // items therefore do not depend on what is bound.
    const ContextMenu unbound(Surface::projectHeader, Keymap({}, {}));
    ASSERT_EQ(unbound.blocks.size(), 4u);
    for (const auto& item : unbound.items())
        EXPECT_EQ(item.key, std::nullopt);
    EXPECT_EQ(unbound.items().back().title, "Close project");
}

TEST(ContextMenuTests, EqualityAndHash) {
    const ContextMenu first(Surface::pane, Keymap::standard());
    const ContextMenu second(Surface::pane, Keymap::standard());
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<ContextMenu>{}(first), std::hash<ContextMenu>{}(second));
    const ContextMenu row(Surface::sessionRow, Keymap::standard());
    // Pane and session row share four blocks, but the row has move items where the pane has copy,
    // paste and select all.
    EXPECT_NE(first, row);
    EXPECT_NE(std::hash<ContextMenu>{}(first), std::hash<ContextMenu>{}(row));
    // Same surface and same titles, so only the keys can make these menus differ.
    const ContextMenu withoutKeys(Surface::pane, Keymap({}, {}));
    EXPECT_NE(first, withoutKeys);
    EXPECT_NE(std::hash<ContextMenu>{}(first), std::hash<ContextMenu>{}(withoutKeys));
}
