#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Commands/Modifiers.h"
#include "LumvaneCore/Commands/PhysicalKey.h"

namespace lumvane {

// One chord: a physical key with the modifiers held. The same key with other modifiers is another
// chord; this is the unit of binding.
struct Key {
    PhysicalKey key = PhysicalKey::a;
    Modifiers modifiers;

    // The layout-free text form: the modifier glyphs, then the plain label upper-cased ("⇧⌘G").
    std::string description() const;

    friend bool operator==(const Key&, const Key&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::Key> {
    std::size_t operator()(const lumvane::Key& key) const noexcept {
        std::size_t seed = 0;
        lumvane::hashCombine(seed, key.key);
        lumvane::hashCombine(seed, key.modifiers);
        return seed;
    }
};
