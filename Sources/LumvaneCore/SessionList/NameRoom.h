#pragma once

#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// Whether a name keeps enough room beside a lane of other content (a header's session count, a
// line's age).
struct NameRoom {
    static constexpr double least = 8; // average characters a name keeps

    static bool leavesTheName(double room, double lane, double averageCharacter);
    // At 100 % and below the lane always stays: there the sidebar is never too narrow for it.
    static bool keepsTheLane(double room, double lane, double averageCharacter, InterfaceScale scale);
};

} // namespace lumvane
