/*
 * Sorts a key press into cancel, quit or nothing. Escape is known by its raw key code, so it works
 * without a resolved key, while a quit is whatever chord the given key map ties to that action. A
 * held key's repeats do nothing, so one long press cannot answer twice.
 */
#include "LumvaneCore/Sessions/QuitPress.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(QuitPressTests, EscapeCancelsTheQuitChordAnswersYesAndRepeatsDoNothing) {
    const Key commandQ{PhysicalKey::q, Modifiers::command};
    const Key plainQ{PhysicalKey::q, Modifiers{}};
    const Key commandReturn{PhysicalKey::returnKey, Modifiers::command};
    const Key returnKey{PhysicalKey::returnKey, Modifiers{}};
    struct Case { std::uint16_t code; std::optional<Key> key; bool isRepeat; QuitPress press; };
    const Case cases[] = {
        {quitPressEscapeCode, std::nullopt, false, QuitPress::cancel},
        {quitPressEscapeCode, std::nullopt, true, QuitPress::nothing},
        {code(PhysicalKey::q), commandQ, false, QuitPress::quit},
        {code(PhysicalKey::q), commandQ, true, QuitPress::nothing},
        {code(PhysicalKey::q), plainQ, false, QuitPress::nothing},
        {code(PhysicalKey::returnKey), returnKey, false, QuitPress::nothing},
        {code(PhysicalKey::returnKey), commandReturn, false, QuitPress::nothing},
        {49, std::nullopt, false, QuitPress::nothing},
    };
    // The quit cases below rest on this binding. If the standard map changes, the test stops here
    // and not with a misleading mismatch further on.
    ASSERT_EQ(Keymap::standard().action(commandQ), Action::quit);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(::testing::Message() << "case " << index);
        EXPECT_EQ(quitPress(c.code, c.key, c.isRepeat, Keymap::standard()), c.press);
    }
}

TEST(QuitPressTests, TheKeyMapDecidesWhichChordQuits) {
    const Key commandX{PhysicalKey::x, Modifiers::command};
    // This map binds only Command-X, so Command-Q must do nothing: the chord is looked up, not
    // built in.
    const Keymap keymap({{Action::quit, commandX}}, {});
    EXPECT_EQ(quitPress(code(PhysicalKey::x), commandX, false, keymap), QuitPress::quit);
    const Key commandQ{PhysicalKey::q, Modifiers::command};
    EXPECT_EQ(quitPress(code(PhysicalKey::q), commandQ, false, keymap), QuitPress::nothing);
}

} // namespace
} // namespace lumvane
