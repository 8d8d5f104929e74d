/*
 * Checks how a keyboard layout's printed texts become key caps, chord texts, menu equivalents and
 * spoken descriptions. A KeyLabels is built from two maps that are merged into one set of caps,
 * and the display methods read that set, except for arrows and return, which have symbols of their
 * own. Tests build small layouts by hand, with the ANSI one as the complete case.
 */
#include "LumvaneCore/Commands/KeyLabels.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

const Modifiers commandOnly = Modifiers::command;
const Modifiers shiftAndCommand = Modifiers::shift | Modifiers::command;

// These five keys show their own symbol whatever the layout says, so they are the ones that still
// work without any layout.
bool printsOwnSymbol(PhysicalKey key) {
    return key == PhysicalKey::upArrow || key == PhysicalKey::downArrow || key == PhysicalKey::leftArrow ||
           key == PhysicalKey::rightArrow || key == PhysicalKey::returnKey;
}

} // namespace

TEST(KeyLabelsTests, AnUnreadableLayoutShowsOnlyArrowsAndReturn) {
    const KeyLabels empty({}, {});
    EXPECT_TRUE(empty.caps().empty());
    for (const PhysicalKey key : allPhysicalKeys) {
        SCOPED_TRACE(std::string(label(key)));
        if (printsOwnSymbol(key)) {
            EXPECT_EQ(empty.keycap(key), label(key));
            EXPECT_EQ(empty.menuEquivalent(key), menuKeyEquivalent(key));
            // A printable key gives an empty text in the other branch, not a lone command sign, so
            // a chord that can't be named is left out altogether.
            EXPECT_EQ(empty.text({key, commandOnly}), "\u2318" + std::string(label(key)));
        } else {
            EXPECT_EQ(empty.keycap(key), "");
            EXPECT_EQ(empty.menuEquivalent(key), "");
            EXPECT_EQ(empty.text({key, commandOnly}), "");
        }
    }
    EXPECT_EQ(empty.keycap(PhysicalKey::upArrow), "\u2191");
    EXPECT_EQ(empty.keycap(PhysicalKey::returnKey), "\u21A9");
    // The menu needs the function-key character for an arrow, not the drawn arrow that the key cap
    // shows.
    EXPECT_EQ(empty.menuEquivalent(PhysicalKey::leftArrow), "\uF702");
    EXPECT_EQ(empty.menuEquivalent(PhysicalKey::returnKey), "\u21A9");
    // Unlike text(), the spoken form still has something to say without a layout: it names the
    // position and leaves out the shown label.
    EXPECT_EQ(empty.accessibility({PhysicalKey::g, shiftAndCommand}), "Shift, Command, physical G position");
}

TEST(KeyLabelsTests, ALayoutThatSwapsKeysShowsWhatIsPrinted) {
    // The key at the Z position prints "y" and the other way round. Key caps show the capital,
    // while the menu equivalent stays in lower case, since an upper-case one would imply shift.
    const KeyLabels swapped({{PhysicalKey::z, "y"}, {PhysicalKey::y, "z"}}, {});
    EXPECT_EQ(swapped.keycap(PhysicalKey::z), "Y");
    EXPECT_EQ(swapped.keycap(PhysicalKey::y), "Z");
    EXPECT_EQ(swapped.menuEquivalent(PhysicalKey::z), "y");
    EXPECT_EQ(swapped.text({PhysicalKey::z, commandOnly}), "\u2318Y");
    EXPECT_EQ(swapped.accessibility({PhysicalKey::z, commandOnly}), "Command, physical Z position, shown label Y");
    EXPECT_EQ(swapped.keycap(PhysicalKey::a), "") << "a key the layout left out prints nothing";
}

TEST(KeyLabelsTests, PrimaryWinsAndEmptyTextsAreDropped) {
    // Q has an empty primary text and falls back to "a"; W has both and keeps "w"; E is empty with
    // no fallback and disappears; R exists only in the second map and is taken from there.
    const KeyLabels labels({{PhysicalKey::q, ""}, {PhysicalKey::w, "w"}, {PhysicalKey::e, ""}},
                           {{PhysicalKey::q, "a"}, {PhysicalKey::w, "x"}, {PhysicalKey::r, "r"}});
    EXPECT_EQ(labels.caps(), (KeyLabels::Caps{{PhysicalKey::q, "a"}, {PhysicalKey::w, "w"}, {PhysicalKey::r, "r"}}));
    EXPECT_EQ(labels.keycap(PhysicalKey::q), "A");
    EXPECT_EQ(labels.keycap(PhysicalKey::w), "W");
    EXPECT_EQ(labels.keycap(PhysicalKey::e), "");
    EXPECT_EQ(labels.keycap(PhysicalKey::r), "R");
}

TEST(KeyLabelsTests, KeyCapsUpperCaseOnlyWhenThatStaysOneCharacter) {
    struct Case {
        std::string printed;
        std::string cap;
        std::string menuEquivalent;
    };
    // Upper-casing is used only if the result is still one character as a reader sees it, so "e"
    // with a combining accent qualifies although it has two code points. "ab" is already two
    // characters and stays as it is. Menu equivalents go the other way: "A" becomes "a".
    const Case cases[] = {
        {"\u00DF", "\u00DF", "\u00DF"},            // sharp s: its capital is two letters
        {"\u0149", "\u0149", "\u0149"},            // n preceded by apostrophe: capital grows too
        {"\u00E9", "\u00C9", "\u00E9"},
        {"e\u0301", "E\u0301", "e\u0301"},        // one user-perceived character in two code points
        {"\u00E7", "\u00C7", "\u00E7"},
        {"A", "A", "a"},
        {"ab", "ab", "ab"},
        {"+", "+", "+"},
        {"\u0434", "\u0414", "\u0434"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        const KeyLabels labels({{PhysicalKey::minus, c.printed}}, {});
        EXPECT_EQ(labels.keycap(PhysicalKey::minus), c.cap);
        EXPECT_EQ(labels.menuEquivalent(PhysicalKey::minus), c.menuEquivalent);
        EXPECT_EQ(labels.text({PhysicalKey::minus, shiftAndCommand}), "\u21E7\u2318" + c.cap);
    }
    // A layout that prints letters on these keys is ignored for both the cap and the menu
    // equivalent.
    const KeyLabels arrowsAsLetters({{PhysicalKey::upArrow, "x"}, {PhysicalKey::returnKey, "y"}}, {});
    EXPECT_EQ(arrowsAsLetters.keycap(PhysicalKey::upArrow), "\u2191");
    EXPECT_EQ(arrowsAsLetters.keycap(PhysicalKey::returnKey), "\u21A9");
    EXPECT_EQ(arrowsAsLetters.menuEquivalent(PhysicalKey::upArrow), "\uF700");
}

TEST(KeyLabelsTests, AnsiShowsThePlainLabels) {
    const KeyLabels& ansi = KeyLabels::ansi();
    // Equal sizes show that the ANSI layout leaves no key without a label.
    EXPECT_EQ(ansi.caps().size(), allPhysicalKeys.size());
    EXPECT_EQ(ansi.text({PhysicalKey::comma, commandOnly}), "\u2318,");
    // Modifier signs come in a fixed order, option before command, and are followed directly by
    // the cap.
    EXPECT_EQ(ansi.text({PhysicalKey::one, Modifiers::option | commandOnly}), "\u2325\u23181");
    EXPECT_EQ(ansi.text({PhysicalKey::g, shiftAndCommand}), "\u21E7\u2318G");
    EXPECT_EQ(ansi.text({PhysicalKey::quote, {}}), "'");
    EXPECT_EQ(ansi.menuEquivalent(PhysicalKey::g), "g");
    EXPECT_EQ(ansi.accessibility({PhysicalKey::g, shiftAndCommand}), "Shift, Command, physical G position, shown label G");
    EXPECT_EQ(ansi.accessibility({PhysicalKey::returnKey, {}}), "physical \u21A9 position, shown label \u21A9");
    // Ties the ANSI texts to Key's own description, so the two ways of writing a key can't drift
    // apart.
    for (const PhysicalKey key : allPhysicalKeys)
        EXPECT_EQ(ansi.text({key, {}}), Key({key, {}}).description()) << label(key);
}

TEST(KeyLabelsTests, EqualityAndHashOverCaps) {
    // Both end up with A showing "q", one directly and one through the fallback. Equality and hash
    // must depend on the merged caps, not on which map supplied them.
    const KeyLabels fromPrimary({{PhysicalKey::a, "q"}}, {});
    const KeyLabels fromUnmodified({{PhysicalKey::a, ""}}, {{PhysicalKey::a, "q"}});
    EXPECT_EQ(fromPrimary, fromUnmodified);
    EXPECT_EQ(std::hash<KeyLabels>{}(fromPrimary), std::hash<KeyLabels>{}(fromUnmodified));
    EXPECT_NE(fromPrimary, KeyLabels({{PhysicalKey::a, "a"}}, {}));
    EXPECT_NE(fromPrimary, KeyLabels::ansi());
}
