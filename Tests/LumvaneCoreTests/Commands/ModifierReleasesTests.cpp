/*
 * Checks which modifier changes are withheld from the terminal, so that a surface gets a release
 * only if it also got the press. ModifierReleases remembers presses between calls to changed(),
 * which makes the order of the steps part of each test. Its masks tell a press from a release for
 * the key that changed.
 */
#include "LumvaneCore/Commands/ModifierReleases.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

constexpr std::uint16_t rightCommand = 54, leftCommand = 55, leftShift = 56, capsLock = 57, rightShift = 60;
// These flags are shared by the left and right key of a kind, so shiftFlag stays set while either
// shift is down.
constexpr std::uint64_t commandFlag = 0x100000, shiftFlag = 0x20000, capsLockFlag = 0x10000;
// These bits belong to one side each and show which of two keys of the same kind was released.
constexpr std::uint64_t leftShiftBit = 0x02, rightShiftBit = 0x04, leftCommandBit = 0x08;

// The window is the same throughout; surface + 1 in the steps stands for another pane of it.
constexpr int window = 1;
constexpr std::uint64_t surface = 7;

} // namespace

TEST(ModifierReleasesTests, MasksOfTheModifierKeys) {
    using Masks = ModifierReleases::Masks;
    // The three values are the key's own side bit, the bits of both sides, and the shared flag.
    // For code 54 that is 0x10, then 0x18, which adds leftCommandBit 0x08, and commandFlag.
    EXPECT_EQ(ModifierReleases::masks(54), (Masks{0x10, 0x18, 0x100000}));
    // A key without side bits has zero for the first two masks, so only its shared flag can be
    // used.
    EXPECT_EQ(ModifierReleases::masks(57), (Masks{0, 0, 0x10000}));
    EXPECT_EQ(ModifierReleases::masks(59), (Masks{0x01, 0x2001, 0x40000}));
    EXPECT_EQ(ModifierReleases::masks(62), (Masks{0x2000, 0x2001, 0x40000}));
    EXPECT_EQ(ModifierReleases::masks(63), (Masks{0, 0, 0x800000}));
    // The codes just outside the modifier range have no masks, rather than empty ones.
    EXPECT_EQ(ModifierReleases::masks(53), std::nullopt);
    EXPECT_EQ(ModifierReleases::masks(64), std::nullopt);
}

// Each step is one modifier change as the key monitor reports it, with the answer it must get.
TEST(ModifierReleasesTests, SequencesOfModifierChanges) {
    // Follows the arguments of changed(), without the constant window; the last field is the
    // expected answer.
    struct Step {
        std::uint16_t code;
        std::uint64_t flags;
        bool retained;
        std::uint64_t surface;
        bool terminal;
        bool withheld;
    };
    struct Story {
        const char* story;
        std::vector<Step> steps;
    };
    // With both shifts down, releasing the left one keeps shiftFlag set, and only its missing side
    // bit shows the release. It lands on surface + 1, not where it was pressed, so it is withheld.
    // For caps lock the third change finds no recorded press and is withheld in the terminal,
    // while the fourth passes because the terminal isn't concerned. A retained change is withheld
    // in either case.
    const Story stories[] = {
        {"shift pressed and released in the terminal",
         {{leftShift, shiftFlag | leftShiftBit, false, surface, true, false},
          {leftShift, 0, false, surface, true, false}}},
        {"command of a chord, released after the chord",
         {{leftCommand, commandFlag | leftCommandBit, true, surface, true, true},
          {leftCommand, 0, true, surface, true, true}}},
        {"shift released after a click into another pane",
         {{leftShift, shiftFlag | leftShiftBit, false, surface, true, false},
          {leftShift, 0, false, surface + 1, true, true}}},
        {"both shifts: the left one released while the right one is held",
         {{leftShift, shiftFlag | leftShiftBit, false, surface, true, false},
          {rightShift, shiftFlag | leftShiftBit | rightShiftBit, false, surface, true, false},
          {leftShift, shiftFlag | rightShiftBit, false, surface + 1, true, true},
          {rightShift, 0, false, surface, true, false}}},
        {"caps lock: its flag stays set, so the second change is its release",
         {{capsLock, capsLockFlag, false, surface, true, false},
          {capsLock, capsLockFlag, false, surface + 1, true, true},
          {capsLock, 0, false, surface, true, true},
          {capsLock, 0, false, surface, false, false}}},
        {"a release never pressed is kept from the terminal only",
         {{rightCommand, 0, false, surface, true, true}, {rightCommand, 0, false, surface, false, false}}},
        {"a key that is no modifier records nothing",
         {{0, shiftFlag, false, surface, true, true},
          {0, shiftFlag, false, surface, false, false},
          {0, shiftFlag, true, surface, false, true}}},
    };
    for (const Story& story : stories) {
        // Each story starts with no recorded presses, and the steps inside it share the tracker.
        ModifierReleases releases;
        for (std::size_t index = 0; index < story.steps.size(); ++index) {
            SCOPED_TRACE(::testing::Message() << story.story << ", step " << index);
            const Step& step = story.steps[index];
            EXPECT_EQ(releases.changed(step.code, step.flags, step.retained, window, step.surface, step.terminal),
                      step.withheld);
        }
    }
}

TEST(ModifierReleasesTests, TracksWhichModifierKeysAreDown) {
    ModifierReleases releases;
    // The answers are dropped because this test is about the recorded state.
    static_cast<void>(releases.changed(leftShift, shiftFlag | leftShiftBit, false, window, surface, true));
    static_cast<void>(releases.changed(rightShift, shiftFlag | leftShiftBit | rightShiftBit, false, window, surface, true));
    static_cast<void>(releases.changed(leftShift, shiftFlag | rightShiftBit, false, window, surface, true));
    EXPECT_FALSE(releases.isPressed(leftShift));
    EXPECT_TRUE(releases.isPressed(rightShift));
    EXPECT_FALSE(releases.isPressed(0));
}
