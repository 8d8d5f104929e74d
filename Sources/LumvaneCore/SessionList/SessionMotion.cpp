#include "LumvaneCore/SessionList/SessionMotion.h"

#include <algorithm>

namespace lumvane {

int SessionMotion::step(int phase) {
    // Kept in 0 to 5 even for a phase that is already out of range, a negative one included.
    return ((phase % positions) + positions + 1) % positions;
}

bool SessionMotion::runs(bool anythingIsRunning, bool windowIsVisible, bool reduceMotion) {
    return anythingIsRunning && windowIsVisible && !reduceMotion;
}

bool SessionMotion::runs(std::span<const LineMark> marks, bool windowIsVisible, bool reduceMotion) {
    return runs(std::ranges::find(marks, LineMark::ring) != marks.end(), windowIsVisible, reduceMotion);
}

} // namespace lumvane
