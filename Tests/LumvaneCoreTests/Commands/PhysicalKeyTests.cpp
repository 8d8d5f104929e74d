/*
 * Checks that the table of physical keys can be read in both directions: from key to code and
 * label, and from code back to key. One table of expected values is walked side by side with
 * allPhysicalKeys, so the order of the enumeration is checked along with the values. A second pass
 * over the whole 16-bit range shows that a code outside the table gives no key. Menu key
 * equivalents are checked apart, since they differ from the labels for the arrows.
 */
#include "LumvaneCore/Commands/PhysicalKey.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

using namespace lumvane;

TEST(PhysicalKeyTests, AnsiCodesAndLabelsInDeclarationOrder) {
    struct Case {
        PhysicalKey key;
        std::uint16_t code;
        std::string label;
    };
    using enum PhysicalKey;
    const Case cases[] = {
        {a, 0, "a"}, {b, 11, "b"}, {c, 8, "c"}, {d, 2, "d"}, {e, 14, "e"}, {f, 3, "f"}, {g, 5, "g"},
        {h, 4, "h"}, {i, 34, "i"}, {j, 38, "j"}, {k, 40, "k"}, {l, 37, "l"}, {m, 46, "m"},
        {n, 45, "n"}, {o, 31, "o"}, {p, 35, "p"}, {q, 12, "q"}, {r, 15, "r"}, {s, 1, "s"}, {t, 17, "t"},
        {u, 32, "u"}, {v, 9, "v"}, {w, 13, "w"}, {x, 7, "x"}, {y, 16, "y"}, {z, 6, "z"},
        {one, 18, "1"}, {two, 19, "2"}, {three, 20, "3"}, {four, 21, "4"}, {five, 23, "5"},
        {six, 22, "6"}, {seven, 26, "7"}, {eight, 28, "8"}, {nine, 25, "9"},
        {upArrow, 126, "\u2191"}, {downArrow, 125, "\u2193"}, {leftArrow, 123, "\u2190"}, {rightArrow, 124, "\u2192"},
        {slash, 44, "/"}, {period, 47, "."}, {comma, 43, ","}, {returnKey, 36, "\u21A9"},
        {equal, 24, "="}, {minus, 27, "-"}, {zero, 29, "0"}, {grave, 50, "\x60"}, {quote, 39, "\x27"},
    };
    // The loop uses one index for both lists, so a difference in length must end the test here,
    // before an index could run past the shorter one.
    ASSERT_EQ(allPhysicalKeys.size(), std::size(cases));
    for (std::size_t position = 0; position < std::size(cases); ++position) {
        const Case& c = cases[position];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(allPhysicalKeys[position], c.key);
        EXPECT_EQ(code(c.key), c.code);
        EXPECT_EQ(label(c.key), c.label);
        // The way back: for example, code 126 must give upArrow again.
        EXPECT_EQ(physicalKey(c.code), c.key);
    }
}

TEST(PhysicalKeyTests, CodesOffTheTableHaveNoKey) {
    std::set<std::uint16_t> codes;
    for (const PhysicalKey key : allPhysicalKeys)
        codes.insert(code(key));
    // A set drops duplicates, so two keys sharing a code would make it smaller than the key list.
    EXPECT_EQ(codes.size(), allPhysicalKeys.size()) << "every code names one key";
    // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (std::uint32_t raw = 0; raw <= 0xFFFF; ++raw) {
        const auto value = static_cast<std::uint16_t>(raw);
        EXPECT_EQ(physicalKey(value).has_value(), codes.contains(value)) << raw;
    }
    EXPECT_EQ(physicalKey(29), PhysicalKey::zero);
    EXPECT_EQ(physicalKey(48), std::nullopt);  // Tab
    EXPECT_EQ(physicalKey(53), std::nullopt);  // Escape
}

TEST(PhysicalKeyTests, MenuKeyEquivalents) {
    // The arrows give the private-use characters U+F700 to U+F703 here, not the arrow signs of
    // their labels.
    EXPECT_EQ(menuKeyEquivalent(PhysicalKey::upArrow), "\uF700");
    EXPECT_EQ(menuKeyEquivalent(PhysicalKey::downArrow), "\uF701");
    EXPECT_EQ(menuKeyEquivalent(PhysicalKey::leftArrow), "\uF702");
    EXPECT_EQ(menuKeyEquivalent(PhysicalKey::rightArrow), "\uF703");
    EXPECT_EQ(menuKeyEquivalent(PhysicalKey::returnKey), "\u21A9");
    EXPECT_EQ(menuKeyEquivalent(PhysicalKey::t), "t");
    EXPECT_EQ(menuKeyEquivalent(PhysicalKey::comma), ",");
}
