/*
 * Keeps which chord runs which action and answers in both directions. checked() refuses clashes
 * and passes its maps to the constructor, which derives a list in action order, an array by action
 * and a table by chord. action() reads the chord table and searches the bindings and aliases only
 * for modifiers the table has no room for. The numbered lookups go the other way, from a position
 * to an action to its key.
 */
#include "LumvaneCore/Commands/Keymap.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace lumvane {

namespace {

using enum PhysicalKey;

constexpr Modifiers command = Modifiers::command;
constexpr Modifiers optionCommand = Modifiers::option | Modifiers::command;
constexpr Modifiers shiftCommand = Modifiers::shift | Modifiers::command;
constexpr Modifiers optionShiftCommand = Modifiers::option | Modifiers::shift | Modifiers::command;
constexpr Modifiers controlCommand = Modifiers::control | Modifiers::command;

// Every chord holds command, so none of them reaches a terminal program by accident.
constexpr Keymap::Binding standardBindings[] = {
    {Action::newSession, {t, command}},
    {Action::chooseSessionKind, {t, optionCommand}},
    {Action::newSessionRight, {quote, command}},
    {Action::newSessionRightChoosing, {quote, optionCommand}},
    {Action::newSessionDown, {quote, shiftCommand}},
    {Action::newSessionDownChoosing, {quote, optionShiftCommand}},
    {Action::newProject, {n, command}},
    {Action::closeSession, {w, command}},
    {Action::stopSession, {period, command}},
    {Action::detachSession, {d, command}},
    {Action::joinRows, {j, command}},
    {Action::separateSession, {j, shiftCommand}},
    {Action::moveUp, {upArrow, optionShiftCommand}},
    {Action::moveDown, {downArrow, optionShiftCommand}},
    {Action::toggleSidebar, {b, command}},
    {Action::toggleFullScreen, {f, controlCommand}},
    {Action::biggerText, {equal, command}},
    {Action::smallerText, {minus, command}},
    {Action::actualSize, {zero, command}},
    {Action::selectSession1, {one, command}},
    {Action::selectSession2, {two, command}},
    {Action::selectSession3, {three, command}},
    {Action::selectSession4, {four, command}},
    {Action::selectSession5, {five, command}},
    {Action::selectSession6, {six, command}},
    {Action::selectSession7, {seven, command}},
    {Action::selectSession8, {eight, command}},
    {Action::selectSession9, {nine, command}},
    {Action::nextSession, {downArrow, optionCommand}},
    {Action::previousSession, {upArrow, optionCommand}},
    {Action::focusPaneLeft, {leftArrow, controlCommand}},
    {Action::focusPaneRight, {rightArrow, controlCommand}},
    {Action::focusPaneUp, {upArrow, controlCommand}},
    {Action::focusPaneDown, {downArrow, controlCommand}},
    {Action::nextWorkspace, {rightArrow, optionCommand}},
    {Action::previousWorkspace, {leftArrow, optionCommand}},
    {Action::selectWorkspace1, {one, optionCommand}},
    {Action::selectWorkspace2, {two, optionCommand}},
    {Action::selectWorkspace3, {three, optionCommand}},
    {Action::selectWorkspace4, {four, optionCommand}},
    {Action::selectWorkspace5, {five, optionCommand}},
    {Action::selectWorkspace6, {six, optionCommand}},
    {Action::selectWorkspace7, {seven, optionCommand}},
    {Action::selectWorkspace8, {eight, optionCommand}},
    {Action::selectWorkspace9, {nine, optionCommand}},
    {Action::goToWaitingSession, {r, command}},
    {Action::nextWindow, {grave, command}},
    {Action::commandPalette, {p, command}},
    {Action::shortcutMap, {slash, command}},
    {Action::copy, {c, command}},
    {Action::paste, {v, command}},
    {Action::selectAll, {a, command}},
    {Action::findInTerminal, {f, command}},
    {Action::findNextInTerminal, {g, command}},
    {Action::findPreviousInTerminal, {g, shiftCommand}},
    {Action::settings, {comma, command}},
    {Action::quit, {q, command}},
};

// Shift is easy to catch with the equal key, which many layouts print "+" on.
constexpr Keymap::Alias standardAliases[] = {
    {{equal, shiftCommand}, Action::biggerText},
};

} // namespace

// The body must read the members, because the parameters have been moved from. Walking allActions
// rather than the unordered map gives bindings_ a fixed order, which also decides ties.
Keymap::Keymap(std::unordered_map<Action, Key> keys, std::unordered_map<Key, Action> aliases)
    : keys_(std::move(keys)), aliases_(std::move(aliases)) {
    // Must come before the loops: they take a slot only while it holds noAction, and action()
    // reads that value as unbound.
    byKey_.fill(noAction);
    for (const Action action : allActions) {
        const auto found = keys_.find(action);
        if (found == keys_.end())
            continue;
        byAction_[ordinal(action)] = found->second;
        bindings_.emplace_back(action, found->second);
        // A key without a slot is still in bindings_, where actionOffTable finds it. When two
        // actions share a chord, the one earlier in allActions keeps the slot.
        const auto index = slot(found->second);
        if (index && byKey_[*index] == noAction)
            byKey_[*index] = static_cast<unsigned char>(ordinal(action));
    }
    // Aliases come second so that a binding on the same chord wins. They fill only the chord
    // table, so an alias never appears among the bindings of its action.
    for (const auto& [key, action] : aliases_) {
        const auto index = slot(key);
        if (index && byKey_[*index] == noAction)
            byKey_[*index] = static_cast<unsigned char>(ordinal(action));
    }
}

// Gives a map only if each action is bound at most once and no chord is used twice across bindings
// and aliases together; the first clash gives no map at all. One action may have several aliases.
std::optional<Keymap> Keymap::checked(std::span<const Binding> bindings, std::span<const Alias> aliases) {
    std::unordered_map<Action, Key> keys;
    std::unordered_set<Key> taken;
    for (const auto& [action, key] : bindings) {
        // Listing newSession twice fails at the first test; giving command-T to two actions fails
        // at the second.
        if (!keys.emplace(action, key).second || !taken.insert(key).second)
            return std::nullopt;
    }
    std::unordered_map<Key, Action> further;
    for (const auto& [key, action] : aliases) {
        // The set already holds the bound chords, so an alias can repeat neither a binding nor
        // another alias.
        if (!taken.insert(key).second)
            return std::nullopt;
        further.emplace(key, action);
    }
    return Keymap(std::move(keys), std::move(further));
}

// Built on the first call and shared afterwards. A duplicate added to the standard tables
// therefore ends the program at first use instead of quietly dropping a binding.
const Keymap& Keymap::standard() {
    static const Keymap map = [] {
        auto built = checked(standardBindings, standardAliases);
        if (!built) {
            std::fputs("Lumvane: the standard key map binds a key or an action twice\n", stderr);
            std::abort();
        }
        return std::move(*built);
    }();
    return map;
}

// Each physical key owns a run of neighbouring slots, one for each modifier combination. With 16
// combinations, a key of ordinal 2 and a raw modifier value of 5 land in slot 2 * 16 + 5 = 37.
std::optional<std::size_t> Keymap::slot(const Key& key) {
    const int held = key.modifiers.rawValue;
    // A negative value has to be refused before the cast, which would turn it into a huge index; a
    // value too large would land in the next key's run.
    if (held < 0 || held >= static_cast<int>(modifierCombinations))
        return std::nullopt;
    return ordinal(key.key) * modifierCombinations + static_cast<std::size_t>(held);
}

std::optional<Action> Keymap::action(const Key& key) const {
    const auto index = slot(key);
    if (!index)
        return actionOffTable(key);
    if (byKey_[*index] == noAction)
        return std::nullopt;
    // The byte is the ordinal the constructor stored, so ordinals must equal the enumeration's
    // values, fit in a byte and differ from noAction.
    return static_cast<Action>(byKey_[*index]);
}

// A key whose modifiers hold bits beyond the four the table is laid out for can still be bound in
// a map made by hand; it is looked up the slow way, bindings before aliases.
std::optional<Action> Keymap::actionOffTable(const Key& key) const {
    // Goes in action order, so the first of two actions on one chord wins, just as in the table.
    for (const auto& [action, bound] : bindings_) {
        if (bound == key)
            return action;
    }
    const auto alias = aliases_.find(key);
    if (alias == aliases_.end())
        return std::nullopt;
    return alias->second;
}

// Keeps the action order of bindings_; actions without a key and aliases are left out.
std::vector<Keymap::Binding> Keymap::bindings(ActionMenu menu) const {
    std::vector<Binding> found;
    for (const Binding& binding : bindings_) {
        if (lumvane::menu(binding.first) == menu)
            found.push_back(binding);
    }
    return found;
}

// Counts on the nine numbered actions standing one after another in Action: from selectSession1,
// position 3 adds 2 and gives selectSession3. Reordering them would select the wrong one.
std::optional<Keymap::Binding> Keymap::numberedBinding(Action first, int position) const {
    // Positions count from one, so 0 and 10 both give nothing and the sum below cannot leave the
    // group of nine.
    if (position < 1 || position > 9)
        return std::nullopt;
    const Action action = static_cast<Action>(ordinal(first) + static_cast<std::size_t>(position - 1));
    // An unbound action gives nothing, even if an alias leads to it.
    const auto key = (*this)[action];
    if (!key)
        return std::nullopt;
    return Binding{action, *key};
}

std::optional<Keymap::Binding> Keymap::bindingSelectingSessionAt(int position) const {
    return numberedBinding(Action::selectSession1, position);
}

std::optional<Keymap::Binding> Keymap::bindingSelectingWorkspaceAt(int position) const {
    return numberedBinding(Action::selectWorkspace1, position);
}

std::optional<Key> Keymap::keySelectingSessionAt(int position) const {
    const auto binding = bindingSelectingSessionAt(position);
    if (!binding)
        return std::nullopt;
    return binding->second;
}

} // namespace lumvane

std::size_t std::hash<lumvane::Keymap>::operator()(const lumvane::Keymap& keymap) const noexcept {
    // Hashes only the two source maps, since the other tables follow from them; combining them in
    // turn keeps bindings and aliases distinct.
    std::size_t seed = lumvane::unorderedHash(keymap.keys());
    lumvane::hashCombine(seed, lumvane::unorderedHash(keymap.aliases()));
    return seed;
}
