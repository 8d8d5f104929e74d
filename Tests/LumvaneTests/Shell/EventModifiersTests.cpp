/*
 * Checks how GDK modifier state becomes the program's own Modifiers, first flag by flag, then for
 * whole chords, where the physical key counts too. A chord row passes through code, chordModifiers
 * and KeyLabels, so a mismatch shows as readable chord text. The tests share no state and open no
 * window.
 */
#include <gtest/gtest.h>

#include "Lumvane/Shell/EventModifiers.h"
#include "LumvaneCore/Commands/KeyLabels.h"

namespace lumvane {
namespace {

using Gdk::ModifierType;

TEST(EventModifiersTests, ReadsTheFourModifiersAndIgnoresTheRest) {
    EXPECT_EQ(modifiers(ModifierType::CONTROL_MASK | ModifierType::ALT_MASK | ModifierType::SHIFT_MASK |
                        ModifierType::SUPER_MASK),
              Modifiers::of({Modifiers::control, Modifiers::option, Modifiers::shift, Modifiers::command}));
    EXPECT_EQ(modifiers(ModifierType::LOCK_MASK | ModifierType::HYPER_MASK | ModifierType::META_MASK |
                        ModifierType::BUTTON1_MASK),
              Modifiers{});
}

// How a press is read, shown as the chord text a user sees.
TEST(EventModifiersTests, CtrlShiftReadsAsCommandOnlyWhereThatIsABoundChord) {
    const auto ctrlShift = ModifierType::CONTROL_MASK | ModifierType::SHIFT_MASK;
    struct Case {
        PhysicalKey key;
        ModifierType state;
        const char* shown;
    };
    // T is bound, so Ctrl+Shift turns into Command and Alt stays beside it; K is not, so it keeps
    // ⌃⇧. Once Super is held, Ctrl and Shift stand for themselves.
    const Case cases[] = {
        {PhysicalKey::t, ctrlShift, "⌘T"},
        {PhysicalKey::t, ctrlShift | ModifierType::ALT_MASK, "⌥⌘T"},
        {PhysicalKey::c, ctrlShift, "⌘C"},
        {PhysicalKey::v, ctrlShift, "⌘V"},
        {PhysicalKey::quote, ctrlShift, "⌘'"},
        {PhysicalKey::k, ctrlShift, "⌃⇧K"},
        {PhysicalKey::j, ModifierType::SUPER_MASK | ModifierType::SHIFT_MASK, "⇧⌘J"},
        {PhysicalKey::j, ctrlShift | ModifierType::SUPER_MASK, "⌃⇧⌘J"},
        {PhysicalKey::t, ctrlShift | ModifierType::LOCK_MASK, "⌘T"},
        {PhysicalKey::t, ModifierType::CONTROL_MASK, "⌃T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(KeyLabels::ansi().text(Key{c.key, chordModifiers(code(c.key), c.state)}), c.shown);
    }
    // Without a key code no bound chord can match, so Ctrl+Shift stays as pressed.
    EXPECT_EQ(chordModifiers(std::nullopt, ctrlShift), (Modifiers::control | Modifiers::shift));
}

} // namespace
} // namespace lumvane
