/*
 * Computes how far a swapped-in glyph still has to drop; at 0.08 seconds that is 2 points.
 */
#include "LumvaneCore/State/GlyphSwap.h"

namespace lumvane {

double GlyphSwap::offset(double after, bool reduceMotion) {
    if (reduceMotion || after >= settle) return 0;
    if (after <= 0) return drop;
    return drop * (1 - after / settle);
}

} // namespace lumvane
