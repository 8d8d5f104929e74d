/*
 * Decides whether a lane may stay beside a name.
 */
#include "LumvaneCore/SessionList/NameRoom.h"

namespace lumvane {

bool NameRoom::leavesTheName(double room, double lane, double averageCharacter) {
    // Room 100, lane 30 and 7 per character: 56 fits in 70. At 9 per character, 72 does not.
    return least * averageCharacter <= room - lane;
}

bool NameRoom::keepsTheLane(double room, double lane, double averageCharacter, InterfaceScale scale) {
    return leavesTheName(room, lane, averageCharacter) || scale.percent < 101;
}

} // namespace lumvane
