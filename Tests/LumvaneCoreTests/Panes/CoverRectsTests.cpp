/*
 * Checks how a rectangle is cut into the strips that a cover leaves free. The strips come in a
 * fixed order: left, right, the one at lower y, the one at higher y. The comparison is by vector,
 * so order counts.
 */
#include "LumvaneCore/Panes/CoverRects.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace lumvane {
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}
} // namespace lumvane

TEST(CoverRectsTests, AnswersTheUncoveredStripsInTheirOrder) {
    struct Case {
        const char* name;
        Rect rect;
        Rect cover;
        std::vector<Rect> exposed;
    };
    // The side strips take the full height and the other two just the cover's width, so none
    // overlap. For the hole, x runs from 10 to 40: left is 10 wide, right is 60, and the rest are
    // 30. Strips without area are left out.
    const Case cases[] = {
        {"a band across, its right strip without width", {0, 0, 100, 100}, {40, 30, 100, 20},
         {{0, 0, 40, 100}, {40, 0, 60, 30}, {40, 50, 60, 50}}},
        {"a hole in the middle gives all four", {0, 0, 100, 100}, {10, 20, 30, 40},
         {{0, 0, 10, 100}, {40, 0, 60, 100}, {10, 0, 30, 20}, {10, 60, 30, 40}}},
        {"a cover from the left edge, as the floating list", {0, 0, 300, 50}, {-10, -10, 250, 900},
         {{240, 0, 60, 50}}},
        {"a cover that misses", {0, 0, 100, 100}, {200, 0, 10, 10}, {{0, 0, 100, 100}}},
        {"a cover that only touches an edge", {0, 0, 100, 100}, {100, 0, 10, 100}, {{0, 0, 100, 100}}},
        {"a cover that holds it all", {10, 10, 20, 20}, {0, 0, 100, 100}, {}},
        {"an empty rectangle", {10, 10, 0, 20}, {200, 0, 10, 10}, {}},
        {"a rectangle given from its far corner", {100, 100, -100, -100}, {40, 30, 100, 20},
         {{0, 0, 40, 100}, {40, 0, 60, 30}, {40, 50, 60, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CoverRects::exposed(c.rect, c.cover), c.exposed);
    }
}
