/*
 * Checks the table that links actions to key chords, and its lookups in both directions. The
 * standard map is compared with a handwritten list in action order, then searched by chord, by
 * menu and by position from one to nine. Small maps built in the tests show what the standard one
 * cannot: clashing keys, missing bindings and unusual modifier bits. Bindings are the keys that
 * get shown, while aliases only add further chords that perform an action; where both claim a
 * chord, the binding wins.
 */
#include "LumvaneCore/Commands/Keymap.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

struct Shown {
    Action action;
    std::string chord;
};

// The standard bindings as the shortcut map and the menus show them, in action order.
const Shown standardChords[] = {
    {Action::newSession, "\u2318T"},
    {Action::chooseSessionKind, "\u2325\u2318T"},
    {Action::newSessionRight, "\u2318'"},
    {Action::newSessionRightChoosing, "\u2325\u2318'"},
    {Action::newSessionDown, "\u21E7\u2318'"},
    {Action::newSessionDownChoosing, "\u2325\u21E7\u2318'"},
    {Action::newProject, "\u2318N"},
    {Action::closeSession, "\u2318W"},
    {Action::stopSession, "\u2318."},
    {Action::detachSession, "\u2318D"},
    {Action::joinRows, "\u2318J"},
    {Action::separateSession, "\u21E7\u2318J"},
    {Action::moveUp, "\u2325\u21E7\u2318\u2191"},
    {Action::moveDown, "\u2325\u21E7\u2318\u2193"},
    {Action::toggleSidebar, "\u2318B"},
    {Action::toggleFullScreen, "\u2303\u2318F"},
    {Action::biggerText, "\u2318="},
    {Action::smallerText, "\u2318-"},
    {Action::actualSize, "\u23180"},
    {Action::selectSession1, "\u23181"},
    {Action::selectSession2, "\u23182"},
    {Action::selectSession3, "\u23183"},
    {Action::selectSession4, "\u23184"},
    {Action::selectSession5, "\u23185"},
    {Action::selectSession6, "\u23186"},
    {Action::selectSession7, "\u23187"},
    {Action::selectSession8, "\u23188"},
    {Action::selectSession9, "\u23189"},
    {Action::nextSession, "\u2325\u2318\u2193"},
    {Action::previousSession, "\u2325\u2318\u2191"},
    {Action::focusPaneLeft, "\u2303\u2318\u2190"},
    {Action::focusPaneRight, "\u2303\u2318\u2192"},
    {Action::focusPaneUp, "\u2303\u2318\u2191"},
    {Action::focusPaneDown, "\u2303\u2318\u2193"},
    {Action::nextWorkspace, "\u2325\u2318\u2192"},
    {Action::previousWorkspace, "\u2325\u2318\u2190"},
    {Action::selectWorkspace1, "\u2325\u23181"},
    {Action::selectWorkspace2, "\u2325\u23182"},
    {Action::selectWorkspace3, "\u2325\u23183"},
    {Action::selectWorkspace4, "\u2325\u23184"},
    {Action::selectWorkspace5, "\u2325\u23185"},
    {Action::selectWorkspace6, "\u2325\u23186"},
    {Action::selectWorkspace7, "\u2325\u23187"},
    {Action::selectWorkspace8, "\u2325\u23188"},
    {Action::selectWorkspace9, "\u2325\u23189"},
    {Action::goToWaitingSession, "\u2318R"},
    {Action::nextWindow, "\u2318`"},
    {Action::commandPalette, "\u2318P"},
    {Action::shortcutMap, "\u2318/"},
    {Action::copy, "\u2318C"},
    {Action::paste, "\u2318V"},
    {Action::selectAll, "\u2318A"},
    {Action::findInTerminal, "\u2318F"},
    {Action::findNextInTerminal, "\u2318G"},
    {Action::findPreviousInTerminal, "\u21E7\u2318G"},
    {Action::settings, "\u2318,"},
    {Action::quit, "\u2318Q"},
};

// Actions that have no standard key. The list works both ways: giving one of these a key fails the
// standard map test, and so does leaving any other action without one. A new action therefore
// belongs either here or in the table above.
const std::set<Action> unbound{
    Action::projectSettings, Action::toggleProjectCollapse, Action::newWorkspace, Action::workspaceSettings,
    Action::focusSessionList, Action::adjustPaneDividers, Action::adjustSidebarWidth, Action::renameSession,
    Action::copySessionID, Action::about, Action::checkForUpdates};

const Modifiers command = Modifiers::command;
const Modifiers shiftCommand = Modifiers::shift | Modifiers::command;

// Drops the keys but keeps the order, so expected lists can name just the actions and still check
// their sequence.
std::vector<Action> actionsOf(const std::vector<Keymap::Binding>& bindings) {
    std::vector<Action> actions;
    for (const auto& binding : bindings)
        actions.push_back(binding.first);
    return actions;
}

} // namespace

TEST(KeymapTests, StandardBindsEachActionOfTheTableToOneUniqueKey) {
    const Keymap& map = Keymap::standard();
    const auto& bindings = map.bindings();
    // Fatal because the loop uses the same position to index the expected table.
    ASSERT_EQ(bindings.size(), std::size(standardChords));
    EXPECT_EQ(map.keys().size(), 57u);
    std::unordered_set<Key> keys;
    for (std::size_t position = 0; position < bindings.size(); ++position) {
        const auto& [action, key] = bindings[position];
        SCOPED_TRACE(standardChords[position].chord);
        EXPECT_EQ(action, standardChords[position].action);
        EXPECT_EQ(key.description(), standardChords[position].chord);
        // Checks both directions of the lookup: the action gives its key, and the key leads back
        // to the same action.
        EXPECT_EQ(map[action], key);
        EXPECT_EQ(map.action(key), action);
        // `insert` reports false for a key already in the set, which is how a shared chord is
        // caught.
        EXPECT_TRUE(keys.insert(key).second) << "no two bindings share a key";
        // Every standard chord includes command. The path tests for input rely on presses without
        // it having no action.
        EXPECT_TRUE(key.modifiers.contains(Modifiers::command));
        EXPECT_NE(key.key, PhysicalKey::returnKey);
    }
    // Runs over all actions, not just the bound ones, so a missing binding and an unexpected one
    // both fail.
    for (const Action action : allActions) {
        SCOPED_TRACE(std::string(title(action)));
        EXPECT_EQ(map[action].has_value(), !unbound.contains(action));
    }
}

TEST(KeymapTests, TheOneAliasMakesTextBiggerWithoutBeingShown) {
    const Keymap& map = Keymap::standard();
    // The same physical key as the shown chord with shift added.
    const Key shifted{PhysicalKey::equal, shiftCommand};
    ASSERT_EQ(map.aliases().size(), 1u);
    EXPECT_EQ(map.aliases().at(shifted), Action::biggerText);
    EXPECT_EQ(map.action(shifted), Action::biggerText);
    // Asking for the action's key gives the plain chord, never the alias, so menus keep showing
    // command-equal.
    EXPECT_EQ(map[Action::biggerText], (Key{PhysicalKey::equal, command}));
    const auto actions = actionsOf(map.bindings());
    // The alias must not add a second entry to the list of bindings.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), Action::biggerText), 1);
}

// Works out the expected action by a plain search of both tables and compares it with the real
// lookup for each physical key under sixteen modifier values.
TEST(KeymapTests, ActionForEveryChordAgreesWithBindingsThenAliases) {
    const Keymap& map = Keymap::standard();
    for (const PhysicalKey physical : allPhysicalKeys) {
        // Raw values 0 to 15 are all the combinations of four modifier bits, including none.
        for (int held = 0; held < 16; ++held) {
            const Key key{physical, Modifiers{held}};
            std::optional<Action> expected;
            // The scan does not stop at a match. In the standard map no two bindings share a key,
            // so at most one can match.
            for (const auto& [action, bound] : map.keys())
                if (bound == key)
                    expected = action;
            // Aliases are consulted only if no binding matched, which is the precedence the lookup
            // has to follow.
            if (!expected && map.aliases().contains(key))
                expected = map.aliases().at(key);
            EXPECT_EQ(map.action(key), expected) << key.description();
        }
    }
    // The next three chords use the same physical key, so the modifiers alone choose between a
    // split to the right, a split down and one that asks first.
    EXPECT_EQ(map.action({PhysicalKey::quote, command}), Action::newSessionRight);
    EXPECT_EQ(map.action({PhysicalKey::quote, shiftCommand}), Action::newSessionDown);
    EXPECT_EQ(map.action({PhysicalKey::quote, Modifiers::option | shiftCommand}), Action::newSessionDownChoosing);
    EXPECT_EQ(map.action({PhysicalKey::g, Modifiers::option | command}), std::nullopt);
    EXPECT_EQ(map.action({PhysicalKey::t, {}}), std::nullopt);
    // 16 | 8 is 24, which lies outside the values tried above, and -1 has every bit set. Extra
    // bits must lead to no action here, not to the nearest known chord.
    EXPECT_EQ(map.action({PhysicalKey::t, Modifiers{16 | 8}}), std::nullopt);
    EXPECT_EQ(map.action({PhysicalKey::t, Modifiers{-1}}), std::nullopt);
}

TEST(KeymapTests, BindingsOfEveryMenu) {
    using enum ActionMenu;
    struct Case {
        ActionMenu menu;
        std::vector<Action> actions;
    };
    // Each list holds only bound actions, in the same relative order as the standard table.
    const Case cases[] = {
        {application, {Action::settings, Action::quit}},
        {session,
         {Action::newSession, Action::chooseSessionKind, Action::newSessionRight, Action::newSessionRightChoosing,
          Action::newSessionDown, Action::newSessionDownChoosing, Action::newProject, Action::closeSession,
          Action::stopSession, Action::detachSession, Action::joinRows, Action::separateSession, Action::moveUp,
          Action::moveDown}},
        {view, {Action::toggleSidebar, Action::toggleFullScreen, Action::biggerText, Action::smallerText,
                Action::actualSize}},
        {go,
         {Action::selectSession1, Action::selectSession2, Action::selectSession3, Action::selectSession4,
          Action::selectSession5, Action::selectSession6, Action::selectSession7, Action::selectSession8,
          Action::selectSession9, Action::nextSession, Action::previousSession, Action::focusPaneLeft,
          Action::focusPaneRight, Action::focusPaneUp, Action::focusPaneDown, Action::nextWorkspace,
          Action::previousWorkspace, Action::selectWorkspace1, Action::selectWorkspace2, Action::selectWorkspace3,
          Action::selectWorkspace4, Action::selectWorkspace5, Action::selectWorkspace6, Action::selectWorkspace7,
          Action::selectWorkspace8, Action::selectWorkspace9, Action::goToWaitingSession, Action::nextWindow}},
        {edit, {Action::copy, Action::paste, Action::selectAll, Action::findInTerminal, Action::findNextInTerminal,
                Action::findPreviousInTerminal}},
        {help, {Action::commandPalette, Action::shortcutMap}},
    };
    // The sizes add up as 2 + 14 + 5 + 28 + 6 + 2 = 57, the full number of bindings. As the lists
    // do not overlap, each binding turns up in exactly one menu.
    std::size_t total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(title(c.menu)));
        const auto bindings = Keymap::standard().bindings(c.menu);
        EXPECT_EQ(actionsOf(bindings), c.actions);
        // A menu's key must be the one the map itself gives for that action, so the two views
        // cannot drift apart.
        for (const auto& [action, key] : bindings)
            EXPECT_EQ(Keymap::standard()[action], key);
        total += bindings.size();
    }
    EXPECT_EQ(total, 57u);
}

TEST(KeymapTests, PositionsOneToNine) {
    const Keymap& map = Keymap::standard();
    for (int position = 1; position <= 9; ++position) {
        SCOPED_TRACE(position);
        const auto row = map.bindingSelectingSessionAt(position);
        const auto workspace = map.bindingSelectingWorkspaceAt(position);
        // Fatal, because both optionals are dereferenced below.
        ASSERT_TRUE(row && workspace);
        // Maps the action back to its number, so a lookup that returned a neighbouring session
        // would be noticed.
        EXPECT_EQ(sessionPosition(row->first), position);
        EXPECT_EQ(workspacePosition(workspace->first), position);
        EXPECT_EQ(row->second.description(), "\u2318" + std::to_string(position));
        EXPECT_EQ(workspace->second.description(), "\u2325\u2318" + std::to_string(position));
        EXPECT_EQ(map.keySelectingSessionAt(position), row->second);
    }
    EXPECT_EQ(map.bindingSelectingSessionAt(9), (Keymap::Binding{Action::selectSession9, {PhysicalKey::nine, command}}));
    // Positions count from one, so 0 is as far out of range as 10. The result is empty rather than
    // a failure.
    for (const int outside : {0, 10, -1}) {
        EXPECT_EQ(map.bindingSelectingSessionAt(outside), std::nullopt);
        EXPECT_EQ(map.bindingSelectingWorkspaceAt(outside), std::nullopt);
        EXPECT_EQ(map.keySelectingSessionAt(outside), std::nullopt);
    }
    // A position within range is still empty when its action has no key. Here session 1 is bound
    // while session 3 and workspace 1 are not.
    const Keymap sparse({{Action::selectSession1, {PhysicalKey::one, command}}}, {});
    EXPECT_TRUE(sparse.bindingSelectingSessionAt(1));
    EXPECT_EQ(sparse.bindingSelectingSessionAt(3), std::nullopt);
    EXPECT_EQ(sparse.bindingSelectingWorkspaceAt(1), std::nullopt);
}

TEST(KeymapTests, CheckedRefusesATableWhereAKeyCouldMeanTwoActions) {
    const Key t{PhysicalKey::t, command};
    const Key n{PhysicalKey::n, command};
    struct Case {
        std::string name;
        std::vector<Keymap::Binding> bindings;
        std::vector<Keymap::Alias> aliases;
        bool accepted;
    };
    // The accepted row gives new session a second chord through an alias, which is allowed.
    // Binding that action twice is refused, as is any chord claimed twice, whether by two
    // bindings, by two aliases or by one of each.
    const Case cases[] = {
        {"distinct", {{Action::newSession, t}, {Action::newProject, n}}, {{{PhysicalKey::t, shiftCommand}, Action::newSession}}, true},
        {"repeated action", {{Action::newSession, t}, {Action::newSession, n}}, {}, false},
        {"shared key", {{Action::newSession, t}, {Action::newProject, t}}, {}, false},
        {"alias on a binding", {{Action::newSession, t}}, {{t, Action::newProject}}, false},
        {"alias twice", {}, {{t, Action::newProject}, {t, Action::newSession}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result means the table was refused; the plain constructor used in the other
        // tests does not refuse clashes.
        const auto map = Keymap::checked(c.bindings, c.aliases);
        ASSERT_EQ(map.has_value(), c.accepted);
        if (map) {
            EXPECT_EQ(map->action(t), Action::newSession);
            EXPECT_EQ(map->action({PhysicalKey::t, shiftCommand}), Action::newSession);
            // Two bindings and one alias went in, and the alias is not counted.
            EXPECT_EQ(map->bindings().size(), 2u);
        }
    }
}

TEST(KeymapTests, AnUncheckedClashIsSettledByActionOrderAndBindingsFirst) {
    const Key t{PhysicalKey::t, command};
    // Three claims on one chord. Quit is listed first, but new session comes earlier in action
    // order and wins; copy loses because it is only an alias.
    const Keymap clash({{Action::quit, t}, {Action::newSession, t}}, {{t, Action::copy}});
    EXPECT_EQ(clash.action(t), Action::newSession);
    const Keymap aliasOnly({}, {{t, Action::copy}});
    EXPECT_EQ(aliasOnly.action(t), Action::copy);
    // An alias makes the chord work without giving the action a key to show.
    EXPECT_EQ(aliasOnly[Action::copy], std::nullopt);
}

TEST(KeymapTests, KeysWithModifierBitsBeyondTheFourStillPerformTheirActions) {
    // Bit 32 is not one of the four modifiers, yet it takes part in the match. A table that
    // contains such a key must still find it.
    const Key odd{PhysicalKey::c, Modifiers{Modifiers::command.rawValue | 32}};
    const Key negative{PhysicalKey::v, Modifiers{-1}};
    const Keymap map({{Action::copy, odd}, {Action::paste, {PhysicalKey::v, command}}}, {{negative, Action::paste}});
    EXPECT_EQ(map.action(odd), Action::copy);
    // With all bits set this matches only through the alias; the binding for the same physical key
    // has plain command.
    EXPECT_EQ(map.action(negative), Action::paste);
    // Extra bits are not masked off: neither command alone nor command with bit 64 matches the
    // chord stored with bit 32.
    EXPECT_EQ(map.action({PhysicalKey::c, command}), std::nullopt);
    EXPECT_EQ(map.action({PhysicalKey::c, Modifiers{Modifiers::command.rawValue | 64}}), std::nullopt);
    EXPECT_EQ(map.action({PhysicalKey::v, command}), Action::paste);
}

TEST(KeymapTests, EqualityAndHashOverBothMaps) {
    const Keymap& standard = Keymap::standard();
    // Rebuilt from the two maps alone, so these are enough to recreate an equal keymap.
    const Keymap copy(standard.keys(), standard.aliases());
    EXPECT_EQ(copy, standard);
    EXPECT_EQ(std::hash<Keymap>{}(copy), std::hash<Keymap>{}(standard));
    // The bindings are identical, so only the missing alias can make the two unequal.
    const Keymap withoutAlias(standard.keys(), {});
    EXPECT_NE(withoutAlias, standard);
    EXPECT_NE(std::hash<Keymap>{}(withoutAlias), std::hash<Keymap>{}(standard));
    // `auto` makes a copy here, so erasing quit leaves the shared standard map untouched.
    auto fewer = standard.keys();
    fewer.erase(Action::quit);
    EXPECT_NE(Keymap(fewer, standard.aliases()), standard);
    EXPECT_EQ(&Keymap::standard(), &standard) << "built once and shared";
}
