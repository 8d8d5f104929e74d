#pragma once

#include <span>

#include "LumvaneCore/SessionList/LineMark.h"

namespace lumvane {

// The beat of the working mark's animation: a dot steps round a ring of six places.
struct SessionMotion {
    static constexpr double beat = 0.15; // seconds between steps
    static constexpr int positions = 6;

    // The next phase, 0 to 5 round and round.
    static int step(int phase);
    // Only while something works, the window is visible and motion is not reduced.
    static bool runs(bool anythingIsRunning, bool windowIsVisible, bool reduceMotion);
    static bool runs(std::span<const LineMark> marks, bool windowIsVisible, bool reduceMotion);
};

} // namespace lumvane
