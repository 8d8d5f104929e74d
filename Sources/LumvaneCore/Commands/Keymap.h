#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/Key.h"

namespace lumvane {

// Binds actions to keys. The program has exactly one, `Keymap::standard()`, fixed in the code and
// never read from a file or edited, so a chord shown anywhere is the chord that works.
class Keymap {
public:
    using Binding = std::pair<Action, Key>;
    using Alias = std::pair<Key, Action>;

    // `keys` is the shown binding of each bound action; `aliases` are further keys that also perform
    // an action. Where two bindings share a key, the one earlier in action order performs it, and a
    // binding always goes before an alias.
    Keymap(std::unordered_map<Action, Key> keys, std::unordered_map<Key, Action> aliases);

    // A key map from a table of bindings, none when the table repeats an action, two bindings share
    // a key or an alias takes a binding's key: each key then performs at most one action.
    static std::optional<Keymap> checked(std::span<const Binding> bindings, std::span<const Alias> aliases);

    // The one key map of the program, built on first use and shared afterwards.
    static const Keymap& standard();

    const std::unordered_map<Action, Key>& keys() const { return keys_; }
    const std::unordered_map<Key, Action>& aliases() const { return aliases_; }

    // What a chord performs: its binding's action, else its alias's, else none. Runs on every key
    // press, so it is one index into a table.
    std::optional<Action> action(const Key& key) const;
    // The action's shown binding; none when unbound.
    std::optional<Key> operator[](Action action) const { return byAction_[ordinal(action)]; }

    // Every binding, in action declaration order.
    const std::vector<Binding>& bindings() const { return bindings_; }
    // The bindings of the actions of one menu, in the same order.
    std::vector<Binding> bindings(ActionMenu menu) const;

    // For positions 1 to 9, the binding of the action that goes to the row or workspace there.
    std::optional<Binding> bindingSelectingSessionAt(int position) const;
    std::optional<Binding> bindingSelectingWorkspaceAt(int position) const;
    std::optional<Key> keySelectingSessionAt(int position) const;

    friend bool operator==(const Keymap& a, const Keymap& b) {
        return a.keys_ == b.keys_ && a.aliases_ == b.aliases_;
    }

private:
    static constexpr std::size_t modifierCombinations = 16;
    static constexpr unsigned char noAction = 0xFF;

    static std::optional<std::size_t> slot(const Key& key);
    std::optional<Action> actionOffTable(const Key& key) const;
    std::optional<Binding> numberedBinding(Action first, int position) const;

    std::unordered_map<Action, Key> keys_;
    std::unordered_map<Key, Action> aliases_;
    std::array<std::optional<Key>, actionCount> byAction_{};
    std::array<unsigned char, physicalKeyCount * modifierCombinations> byKey_{};
    std::vector<Binding> bindings_;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::Keymap> {
    std::size_t operator()(const lumvane::Keymap& keymap) const noexcept;
};
