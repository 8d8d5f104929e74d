#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

// A colour that follows the desktop's appearance: one of its label colours, optionally at another
// opacity.
struct SurfaceInk {
    enum class Role { label, secondaryLabel, tertiaryLabel };
    static constexpr std::array allRoles{Role::label, Role::secondaryLabel, Role::tertiaryLabel};

    Role role = Role::label;
    // Replaces the label colour's own opacity, except at 1, where the label colour is used unchanged.
    double alpha = 1;

    friend bool operator==(const SurfaceInk&, const SurfaceInk&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SurfaceInk> {
    std::size_t operator()(const lumvane::SurfaceInk& ink) const noexcept {
        std::size_t seed = 0;
        lumvane::hashCombine(seed, ink.role);
        lumvane::hashCombine(seed, ink.alpha);
        return seed;
    }
};
