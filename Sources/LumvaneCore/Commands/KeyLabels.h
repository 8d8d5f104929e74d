#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "LumvaneCore/Commands/Key.h"

namespace lumvane {

// What the current keyboard layout prints on each physical key, and the chord texts made from it.
// Every place that shows a chord goes through one value of this, so all of them show the same
// characters. The key caps are worked out once when the value is made: chord texts are asked for
// on every menu validation. Every command answer carries the labels it was made with, so a copy
// shares the worked-out caps instead of repeating them.
class KeyLabels {
public:
    using Caps = std::unordered_map<PhysicalKey, std::string>;

    // Empty texts are dropped from both; `primary` (what the layout types with command held) wins
    // over `unmodified` (what it types with no modifier) for a key both name.
    KeyLabels(const Caps& primary, const Caps& unmodified);

    // The plain labels, for callers that want no layout.
    static const KeyLabels& ansi();

    // The text the layout prints on each key; a key it prints nothing on is absent.
    const Caps& caps() const { return tables_->caps; }

    // The text of one key cap: the arrows and Return by their own symbol; other keys by the
    // layout's text upper-cased when that stays one character ("ß" stays "ß"), empty when the
    // layout prints nothing there.
    const std::string& keycap(PhysicalKey key) const { return tables_->keycaps[ordinal(key)]; }
    // A main-menu item's key equivalent: function-key characters for the arrows, "↩" for Return,
    // otherwise the layout's text lower-cased, empty when there is none.
    const std::string& menuEquivalent(PhysicalKey key) const { return tables_->menuEquivalents[ordinal(key)]; }
    // The shown chord, modifier glyphs then key cap; empty when the key prints nothing, so a chord
    // the user cannot find on the keyboard is not shown at all.
    std::string text(const Key& key) const;
    // The spoken chord: "Shift, Command, physical G position, shown label G".
    std::string accessibility(const Key& key) const;

    friend bool operator==(const KeyLabels& a, const KeyLabels& b) {
        return a.tables_ == b.tables_ || a.caps() == b.caps();
    }

private:
    struct Tables {
        Caps caps;
        std::array<std::string, physicalKeyCount> keycaps;
        std::array<std::string, physicalKeyCount> menuEquivalents;
    };
    std::shared_ptr<const Tables> tables_;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::KeyLabels> {
    std::size_t operator()(const lumvane::KeyLabels& labels) const noexcept;
};
