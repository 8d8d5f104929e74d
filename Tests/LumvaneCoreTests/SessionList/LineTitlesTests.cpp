/*
 * Checks how titles share the room of one line. As many are shown as leave each a readable width,
 * the rest are folded behind a label, and a valid focus stays among those shown. The label's width
 * is asked for through a callback, since it depends on how many titles are hidden.
 */
#include "LumvaneCore/SessionList/LineTitles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <ostream>

#include <gtest/gtest.h>

using namespace lumvane;
using Slot = LineTitles::Slot;

namespace lumvane {

// Lives in the namespace of Slot because GoogleTest finds PrintTo by argument-dependent lookup;
// failures then show index and width.
inline void PrintTo(const Slot& slot, std::ostream* out) {
    *out << "#" << slot.index << " " << slot.width;
}

} // namespace lumvane

namespace {

LineTitles::FoldWidth fixedFold(double width) {
    return [width](std::int64_t) { return width; };
}

// The numbers at 100 % fit a separator of 13 and a fold gap of 6. Three titles in 260 leave 260 -
// 26 = 234, so 78 each. Two titles and a label of 20 in 150 leave 150 - 13 - 6 - 20 = 111, so 55
// each after rounding down. Short titles give up their unused share: 174 - 30 - 40 leaves 104 for
// the long one.
TEST(LineTitlesTests, ShowsAsManyTitlesAsKeepAShortNameWithTheFocusedOneAlwaysAmongThem) {
    struct Case {
        const char* name;
        std::vector<double> widths;
        double room;
        std::optional<std::int64_t> focused;
        int percent;
        double fold;
        std::vector<Slot> slots;
        std::int64_t folded;
    };
    const Case cases[] = {
        {"all three share a cap", {100, 100, 100}, 260, std::nullopt, 100, 20, {{0, 78}, {1, 78}, {2, 78}}, 0},
        {"one title without a test", {100, 100, 100}, 120, std::nullopt, 100, 20, {{0, 94}}, 2},
        {"the focused title shown last", {100, 100, 100}, 150, 2, 100, 20, {{0, 55}, {2, 55}}, 1},
        {"a focus among the first stays in place", {100, 100, 100}, 150, 1, 100, 20, {{0, 55}, {1, 55}}, 1},
        {"a focus out of range is ignored", {100, 100, 100}, 150, 7, 100, 20, {{0, 55}, {1, 55}}, 1},
        {"short titles keep their widths", {30, 200, 40}, 200, std::nullopt, 100, 20, {{0, 30}, {1, 104}, {2, 40}}, 0},
        {"all fit, fractions kept", {30.5, 40.25}, 200, std::nullopt, 100, 20, {{0, 30.5}, {1, 40.25}}, 0},
        {"one title wider than the room", {300}, 120.7, std::nullopt, 100, 20, {{0, 120}}, 0},
        {"one title that fits", {50.5}, 120, 0, 100, 20, {{0, 50.5}}, 0},
        {"a negative width counts as none", {-10, 60}, 100, std::nullopt, 100, 20, {{0, 0}, {1, 60}}, 0},
        {"a wide fold label", {100, 100, 100}, 150, std::nullopt, 100, 500, {{0, 0}}, 2},
        {"a negative fold label", {100, 100, 100}, 150, std::nullopt, 100, -30, {{0, 65}, {1, 65}}, 1},
        {"no titles", {}, 150, std::nullopt, 100, 20, {}, 0},
        // At 125 %: separator 16, fold gap 8, shortest name 60.
        {"all three at 125 %", {100, 100, 100}, 260, std::nullopt, 125, 20, {{0, 76}, {1, 76}, {2, 76}}, 0},
        {"two of three at 125 %", {100, 100, 100}, 170, std::nullopt, 125, 20, {{0, 63}, {1, 63}}, 1},
        {"only the focus at 125 %", {100, 100, 100}, 150, 2, 125, 20, {{2, 100}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineTitles titles(c.widths, c.room, c.focused, InterfaceScale::stored(c.percent), fixedFold(c.fold));
        EXPECT_EQ(titles.slots, c.slots);
        EXPECT_EQ(titles.folded, c.folded);
    }
}

TEST(LineTitlesTests, AsksTheFoldLabelForTheNumberHidden) {
    std::vector<std::int64_t> asked;
    const LineTitles titles({100, 100, 100, 100}, 160, std::nullopt, InterfaceScale::stored(100),
                            [&](std::int64_t hidden) {
                                asked.push_back(hidden);
                                // The label takes 16 for a one-digit count. Three titles would get
                                // 37 each, which is too short, so the search goes on to two titles
                                // at 62 each, with 2 hidden.
                                return std::ceil(8.0 * static_cast<double>(std::to_string(hidden).size() + 1));
                            });
    EXPECT_EQ(titles.folded, 2);
    // Hiding none needs no label, so the first question is about 1.
    EXPECT_EQ(asked.front(), 1);
    EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());
}

} // namespace
