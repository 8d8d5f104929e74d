/*
 * Checks that a key chord prints as modifier glyphs followed by its label, and that equality and
 * hash cover both the physical key and the modifiers.
 */
#include "LumvaneCore/Commands/Key.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(KeyTests, DescriptionIsGlyphsThenUpperCasedLabel) {
    struct Case {
        Key key;
        std::string description;
    };
    // Glyphs come in a fixed order of control, option, shift, command, however the modifiers were
    // combined. The last row joins command before control and still prints control first.
    const Case cases[] = {
        {{PhysicalKey::g, Modifiers::shift | Modifiers::command}, "\u21E7\u2318G"},
        {{PhysicalKey::upArrow, Modifiers::option | Modifiers::shift | Modifiers::command}, "\u2325\u21E7\u2318\u2191"},
        {{PhysicalKey::comma, Modifiers::command}, "\u2318,"},
        {{PhysicalKey::slash, Modifiers::command}, "\u2318/"},
        {{PhysicalKey::returnKey, {}}, "\u21A9"},
        {{PhysicalKey::f, Modifiers::command | Modifiers::control}, "\u2303\u2318F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(c.key.description(), c.description);
    }
}

TEST(KeyTests, ModifiersMakeADifferentKey) {
    const Key plain{PhysicalKey::a, Modifiers::command};
    const Key shifted{PhysicalKey::a, Modifiers::command | Modifiers::shift};
    EXPECT_NE(plain, shifted);
    EXPECT_NE(std::hash<Key>{}(plain), std::hash<Key>{}(shifted));
    EXPECT_EQ(plain, (Key{PhysicalKey::a, Modifiers::command}));
    // The modifiers match here, so the physical key alone must make the difference.
    EXPECT_NE(plain, (Key{PhysicalKey::b, Modifiers::command}));
}
