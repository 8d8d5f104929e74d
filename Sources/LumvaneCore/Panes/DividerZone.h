#pragma once

#include <optional>

namespace lumvane {

// The pointer zone of a divider drawn beside a card: a thin span around the card's edge, along the
// split axis, in which the pointer grabs the divider.
struct DividerZone {
    // A closed span along the split axis.
    struct Span {
        double lower = 0;
        double upper = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    static constexpr double slop = 3.0;

    // The card edge lies `cardInset` past the drawn divider's upper end; the zone reaches `slop`
    // to either side of it, never back over the divider's start nor further than the pane padding.
    // None while the column is collapsed.
    static std::optional<Span> span(Span divider, double cardInset, double panePadding, bool collapsed,
                                    double slop = DividerZone::slop);
};

} // namespace lumvane
