/*
 * Checks the key table in both directions. The first test pins chosen evdev positions to their
 * codes, or to no code at all. The second scans a range of XKB keycodes, collects the codes found,
 * and holds them against allPhysicalKeys and the reverse lookup.
 */
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <set>

#include "Lumvane/Engine/HardwareKeys.h"
#include "LumvaneCore/Commands/PhysicalKey.h"

namespace lumvane {
namespace {

// XKB keycodes are evdev codes plus 8, so KEY_A (30) is looked up as 38.
std::optional<std::uint16_t> at(std::uint32_t evdev) { return HardwareKeys::virtualKeyCode(evdev + 8); }

TEST(HardwareKeysTests, MapsKeyPositionsToTheKeyMapsCodes) {
    struct Case {
        std::uint32_t evdev;
        std::optional<std::uint16_t> code;
    };
    // Code 0 is a real key (KEY_A), so a position without a key has to give nullopt, not 0.
    const Case cases[] = {
        {KEY_A, 0},         {KEY_S, 1},          {KEY_Z, 6},         {KEY_Q, 12},      {KEY_M, 46},
        {KEY_1, 18},        {KEY_5, 23},         {KEY_6, 22},        {KEY_0, 29},      {KEY_MINUS, 27},
        {KEY_EQUAL, 24},    {KEY_GRAVE, 50},     {KEY_APOSTROPHE, 39}, {KEY_SLASH, 44}, {KEY_DOT, 47},
        {KEY_COMMA, 43},    {KEY_ENTER, 36},     {KEY_TAB, 48},      {KEY_SPACE, 49},  {KEY_ESC, 53},
        {KEY_KPENTER, 76},  {KEY_HOME, 115},     {KEY_PAGEUP, 116},  {KEY_END, 119},   {KEY_PAGEDOWN, 121},
        {KEY_LEFT, 123},    {KEY_RIGHT, 124},    {KEY_DOWN, 125},    {KEY_UP, 126},    {KEY_RIGHTMETA, 54},
        {KEY_LEFTMETA, 55}, {KEY_LEFTSHIFT, 56}, {KEY_CAPSLOCK, 57}, {KEY_LEFTALT, 58}, {KEY_LEFTCTRL, 59},
        {KEY_RIGHTSHIFT, 60}, {KEY_RIGHTALT, 61}, {KEY_RIGHTCTRL, 62},
        {KEY_F1, std::nullopt}, {KEY_102ND, std::nullopt}, {KEY_KP1, std::nullopt}, {KEY_RESERVED, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "evdev " << c.evdev);
        EXPECT_EQ(at(c.evdev), c.code);
    }
    // Keycodes below 8 have no evdev code: in unsigned arithmetic 7 - 8 wraps to a huge number.
    EXPECT_EQ(HardwareKeys::virtualKeyCode(7), std::nullopt);
    EXPECT_EQ(HardwareKeys::virtualKeyCode(0), std::nullopt);
}

TEST(HardwareKeysTests, ReachesEveryPhysicalKeyFromExactlyOnePositionAndBack) {
    // A multiset keeps duplicates, so a code reached from two positions counts 2 and fails below.
    std::multiset<std::uint16_t> codes;
    for (std::uint32_t xkb = 0; xkb < 1024; ++xkb)
        if (const auto code = HardwareKeys::virtualKeyCode(xkb))
            codes.insert(*code);
    for (const auto key : allPhysicalKeys) {
        SCOPED_TRACE(::testing::Message() << "code " << code(key));
        EXPECT_EQ(codes.count(code(key)), 1u);
        const auto back = HardwareKeys::xkbKeycode(code(key));
        // Stops here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(HardwareKeys::virtualKeyCode(*back), code(key));
    }
    EXPECT_EQ(HardwareKeys::xkbKeycode(999), std::nullopt);
    // Also catches duplicates among codes that allPhysicalKeys does not list.
    EXPECT_EQ(std::set<std::uint16_t>(codes.begin(), codes.end()).size(), codes.size());
}

} // namespace
} // namespace lumvane
