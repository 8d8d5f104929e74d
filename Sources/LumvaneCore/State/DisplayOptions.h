/*
 * Holds three accessibility switches as one plain value that can be compared and hashed.
 */
#pragma once

#include <cstddef>
#include <functional>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

// The system's accessibility display options, as the desktop reports them.
struct DisplayOptions {
    bool increaseContrast = false;
    bool reduceTransparency = false;
    bool reduceMotion = false;

    // The empty braces take the member defaults, so all three options are off.
    static constexpr DisplayOptions standard() { return {}; }

    friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::DisplayOptions> {
    // Covers the same fields as the equality above, so equal options hash alike; a new field
    // should be added here too.
    std::size_t operator()(const lumvane::DisplayOptions& options) const noexcept {
        std::size_t seed = 0;
        lumvane::hashCombine(seed, options.increaseContrast);
        lumvane::hashCombine(seed, options.reduceTransparency);
        lumvane::hashCombine(seed, options.reduceMotion);
        return seed;
    }
};
