/*
 * Checks the span in which a column's divider can be grabbed, which lies around the card's edge
 * and not around the divider itself.
 */
#include "LumvaneCore/Panes/DividerZone.h"

#include <gtest/gtest.h>

using namespace lumvane;
using Span = DividerZone::Span;

TEST(DividerZoneTests, GrabsAroundTheCardEdge) {
    struct Case {
        const char* name;
        Span divider;
        double cardInset;
        double panePadding;
        bool collapsed;
        std::optional<Span> zone;
    };
    // The card edge is the divider's end plus the inset: 101 + 8 = 109, so a slop of 3 gives 106
    // to 112. A padding of 1 cuts the far side to 110. With no inset the near side would be 98 and
    // is held at 100.
    const Case cases[] = {
        {"three points either side of the card edge", {100, 101}, 8, 8, false, Span{106, 112}},
        {"no further than the pane padding", {100, 101}, 8, 1, false, Span{106, 110}},
        {"never back over the divider's start", {100, 101}, 0, 8, false, Span{100, 104}},
        {"a collapsed column has none", {100, 101}, 8, 8, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DividerZone::span(c.divider, c.cardInset, c.panePadding, c.collapsed), c.zone);
    }
    EXPECT_EQ(DividerZone::slop, 3.0);
    EXPECT_EQ(DividerZone::span({100, 101}, 8, 8, false, 1), Span(108, 110));
}
