/*
 * Stateless arithmetic for the slide: the arriving list's offset and the leaving list's opacity
 * both follow what eased has left to go, so they reach 0 together.
 */
#include "LumvaneCore/Sessions/WorkspaceSlide.h"

#include <algorithm>

namespace lumvane {
namespace {

double side(WorkspaceSlide::Arriving arriving) { return arriving == WorkspaceSlide::Arriving::leading ? -1 : 1; }

} // namespace

double WorkspaceSlide::duration(bool reduceMotion) { return reduceMotion ? 0 : length; }

// Halfway, left is 0.5 and the result 1 - 0.125 = 0.875, so a leading list then stands at -4.
double WorkspaceSlide::eased(double progress) {
    const double left = 1 - (progress > 0 ? std::min(progress, 1.0) : 0);
    return 1 - left * left * left;
}

double WorkspaceSlide::strip(double progress, Arriving arriving) { return side(arriving) * travel * leaving(progress); }

double WorkspaceSlide::departure(Arriving arriving) { return -side(arriving) * travel; }

double WorkspaceSlide::leaving(double progress) { return 1 - eased(progress); }

} // namespace lumvane
