/*
 * Translates between XKB keycodes and virtual key codes through one constant table of key
 * positions. Both directions share the table and the offset of 8, so a code found one way leads
 * back to the same key the other way. Nothing is stored between calls, and a key missing from the
 * table gives no value.
 */
#include "Lumvane/Engine/HardwareKeys.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include <linux/input-event-codes.h>

namespace lumvane {

namespace {

constexpr std::uint32_t xkbOffset = 8;

// One key position in both numberings. Virtual key code 0 is a real key (KEY_A), so absence has to
// be told by an empty optional and not by 0.
struct Position {
    std::uint32_t evdev;
    std::uint16_t virtualKey;
};

// Sorted by evdev code for the lookup.
constexpr auto positions = std::to_array<Position>({
    {KEY_ESC, 53},        {KEY_1, 18},          {KEY_2, 19},          {KEY_3, 20},
    {KEY_4, 21},          {KEY_5, 23},          {KEY_6, 22},          {KEY_7, 26},
    {KEY_8, 28},          {KEY_9, 25},          {KEY_0, 29},          {KEY_MINUS, 27},
    {KEY_EQUAL, 24},      {KEY_BACKSPACE, 51},  {KEY_TAB, 48},        {KEY_Q, 12},
    {KEY_W, 13},          {KEY_E, 14},          {KEY_R, 15},          {KEY_T, 17},
    {KEY_Y, 16},          {KEY_U, 32},          {KEY_I, 34},          {KEY_O, 31},
    {KEY_P, 35},          {KEY_LEFTBRACE, 33},  {KEY_RIGHTBRACE, 30}, {KEY_ENTER, 36},
    {KEY_LEFTCTRL, 59},   {KEY_A, 0},           {KEY_S, 1},           {KEY_D, 2},
    {KEY_F, 3},           {KEY_G, 5},           {KEY_H, 4},           {KEY_J, 38},
    {KEY_K, 40},          {KEY_L, 37},          {KEY_SEMICOLON, 41},  {KEY_APOSTROPHE, 39},
    {KEY_GRAVE, 50},      {KEY_LEFTSHIFT, 56},  {KEY_BACKSLASH, 42},  {KEY_Z, 6},
    {KEY_X, 7},           {KEY_C, 8},           {KEY_V, 9},           {KEY_B, 11},
    {KEY_N, 45},          {KEY_M, 46},          {KEY_COMMA, 43},      {KEY_DOT, 47},
    {KEY_SLASH, 44},      {KEY_RIGHTSHIFT, 60}, {KEY_LEFTALT, 58},    {KEY_SPACE, 49},
    {KEY_CAPSLOCK, 57},   {KEY_KPENTER, 76},    {KEY_RIGHTCTRL, 62},  {KEY_RIGHTALT, 61},
    {KEY_HOME, 115},      {KEY_UP, 126},        {KEY_PAGEUP, 116},    {KEY_LEFT, 123},
    {KEY_RIGHT, 124},     {KEY_END, 119},       {KEY_DOWN, 125},      {KEY_PAGEDOWN, 121},
    {KEY_LEFTMETA, 55},   {KEY_RIGHTMETA, 54},  {KEY_FN, 63},
});

// The binary search relies on this order; an entry added in the wrong place stops the build
// instead of making lookups miss.
static_assert(std::is_sorted(positions.begin(), positions.end(),
                             [](const Position& a, const Position& b) { return a.evdev < b.evdev; }));

} // namespace

std::optional<std::uint16_t> HardwareKeys::virtualKeyCode(std::uint32_t xkbKeycode) {
    // The subtraction is unsigned: a keycode below 8 would wrap round to a huge number.
    if (xkbKeycode < xkbOffset)
        return std::nullopt;
    const auto evdev = xkbKeycode - xkbOffset;
    // Keycode 38 becomes evdev 30, which is KEY_A and gives 0. The search stops at the first entry
    // not below the code, hence the test for equality afterwards.
    const auto* found = std::lower_bound(positions.begin(), positions.end(), evdev,
                                         [](const Position& p, std::uint32_t code) { return p.evdev < code; });
    if (found == positions.end() || found->evdev != evdev)
        return std::nullopt;
    return found->virtualKey;
}

std::optional<std::uint32_t> HardwareKeys::xkbKeycode(std::uint16_t virtualKeyCode) {
    // The table is not ordered by virtual key code, so this direction walks it from the start: 0
    // finds KEY_A and returns 30 + 8 = 38.
    const auto* found = std::find_if(positions.begin(), positions.end(),
                                     [virtualKeyCode](const Position& p) { return p.virtualKey == virtualKeyCode; });
    if (found == positions.end())
        return std::nullopt;
    return found->evdev + xkbOffset;
}

} // namespace lumvane
