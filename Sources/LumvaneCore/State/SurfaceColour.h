#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

// A fixed colour of the application's own surfaces: sRGB components and opacity, each 0 to 1.
struct SurfaceColour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // From 0xRRGGBB; the top eight bits are ignored.
    static constexpr SurfaceColour hex(std::uint32_t rgb, double alpha) {
        return {component(rgb >> 16), component(rgb >> 8), component(rgb), alpha};
    }
    static constexpr SurfaceColour white(double level, double alpha) { return {level, level, level, alpha}; }

    friend bool operator==(const SurfaceColour&, const SurfaceColour&) = default;

private:
    static constexpr double component(std::uint32_t shifted) { return static_cast<double>(shifted & 0xFF) / 255; }
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SurfaceColour> {
    std::size_t operator()(const lumvane::SurfaceColour& colour) const noexcept {
        std::size_t seed = 0;
        lumvane::hashCombine(seed, colour.red);
        lumvane::hashCombine(seed, colour.green);
        lumvane::hashCombine(seed, colour.blue);
        lumvane::hashCombine(seed, colour.alpha);
        return seed;
    }
};
