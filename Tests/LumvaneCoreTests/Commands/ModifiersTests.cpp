/*
 * Checks a small bit set of modifier keys: how sets are built, compared and queried, and how they
 * are turned into glyphs and names. Output order is fixed by the type and does not depend on how a
 * set was put together.
 */
#include "LumvaneCore/Commands/Modifiers.h"

#include <gtest/gtest.h>

using lumvane::Modifiers;

TEST(ModifiersTests, GlyphsAndNamesAlwaysInControlOptionShiftCommandOrder) {
    const Modifiers built = Modifiers::of({Modifiers::command, Modifiers::control});
    // Control is 1 and command is 8, giving 9; the glyphs come out control first although command
    // was listed first.
    EXPECT_EQ(built.rawValue, 9);
    EXPECT_EQ(built.glyphs(), (std::vector<std::string_view>{"\u2303", "\u2318"}));
    const Modifiers all = Modifiers::command | Modifiers::shift | Modifiers::option | Modifiers::control;
    EXPECT_EQ(all.glyphs(), (std::vector<std::string_view>{"\u2303", "\u2325", "\u21E7", "\u2318"}));
    EXPECT_EQ(all.names(), (std::vector<std::string_view>{"Control", "Option", "Shift", "Command"}));
    std::string joined = "x";
    (Modifiers::shift | Modifiers::option).appendGlyphs(joined);
    // The glyphs are added after the text already in the string.
    EXPECT_EQ(joined, "x\u2325\u21E7");
    EXPECT_TRUE(Modifiers{}.glyphs().empty());
    EXPECT_TRUE(Modifiers{}.empty());
}

TEST(ModifiersTests, SetOperations) {
    EXPECT_EQ(Modifiers::control.rawValue, 1);
    EXPECT_EQ(Modifiers::option.rawValue, 2);
    EXPECT_EQ(Modifiers::shift.rawValue, 4);
    EXPECT_EQ(Modifiers::command.rawValue, 8);
    // The set is 4 | 8 = 12. Asking for command and option (10) shares only bit 8, so contains,
    // which needs every bit, fails while intersects succeeds.
    const Modifiers held = Modifiers::shift | Modifiers::command;
    EXPECT_TRUE(held.contains(Modifiers::command));
    EXPECT_FALSE(held.contains(Modifiers::command | Modifiers::option));
    EXPECT_TRUE(held.intersects(Modifiers::command | Modifiers::option));
    EXPECT_FALSE(held.intersects(Modifiers::control | Modifiers::option));
    EXPECT_EQ(held & Modifiers::shift, Modifiers::shift);
    // Listing shift twice changes nothing, as bits are merged and not added up.
    EXPECT_EQ(Modifiers::of({Modifiers::shift, Modifiers::command, Modifiers::shift}), held);
    EXPECT_NE(held, Modifiers::command);
}
