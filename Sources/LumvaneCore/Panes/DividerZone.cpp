/*
 * Computes where the pointer grabs a divider. With divider 199 to 200, inset 4, padding 2 and slop
 * 3, the edge is 204 and the zone 201 to 206.
 */
#include "LumvaneCore/Panes/DividerZone.h"

#include <algorithm>

namespace lumvane {

std::optional<DividerZone::Span> DividerZone::span(Span divider, double cardInset, double panePadding, bool collapsed,
                                                   double slop) {
    if (collapsed) return std::nullopt;
    double edge = divider.upper + cardInset;
    double lower = std::max(divider.lower, edge - slop);
    // The outer `max` keeps the span from turning inside out.
    double upper = std::max(lower, std::min(edge + panePadding, edge + slop));
    return Span{lower, upper};
}

} // namespace lumvane
