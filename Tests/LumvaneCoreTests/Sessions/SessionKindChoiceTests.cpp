/*
 * Checks the choice of a session kind by digit key, by moving a number of steps and by naming the
 * kind directly. Both move() and choose() change the kind held and answer with a bool, but not the
 * same one: move() tells whether the target was within the list, choose() whether the kind
 * changed.
 */
#include "LumvaneCore/Sessions/SessionKindChoice.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(SessionKindChoiceTests, DigitsOneToFiveChooseTheKindsInOrder) {
    const std::pair<PhysicalKey, SessionKind> digits[] = {{PhysicalKey::one, SessionKind::terminal},
                                                          {PhysicalKey::two, SessionKind::claude},
                                                          {PhysicalKey::three, SessionKind::codex},
                                                          {PhysicalKey::four, SessionKind::fx},
                                                          {PhysicalKey::five, SessionKind::vorel}};
    for (const auto& [key, kind] : digits) {
        SCOPED_TRACE(rawValue(kind));
        EXPECT_EQ(SessionKindChoice::kindChosenBy(key), kind);
        EXPECT_EQ(SessionKindChoice::keyChoosing(kind), key);
    }
    // Six is the first digit past the five kinds, and zero doesn't stand for a tenth.
    for (const PhysicalKey other : {PhysicalKey::six, PhysicalKey::zero, PhysicalKey::a})
        EXPECT_EQ(SessionKindChoice::kindChosenBy(other), std::nullopt);
    // Ties the order of the choice to the full list, so a kind missing from either one fails here.
    EXPECT_EQ(SessionKindChoice::kinds, allSessionKinds);
}

TEST(SessionKindChoiceTests, MovesWithinTheKindsWithoutWrapping) {
    struct Case {
        SessionKind from;
        int by;
        bool moved;
        SessionKind to;
    };
    // From terminal, 4 steps reach vorel, the last of the five; 5 steps are refused and leave the
    // choice where it was instead of stopping at the end. Moving by 0 is allowed and answers true.
    const Case cases[] = {
        {SessionKind::terminal, -1, false, SessionKind::terminal}, {SessionKind::terminal, 4, true, SessionKind::vorel},
        {SessionKind::terminal, 5, false, SessionKind::terminal},  {SessionKind::codex, 0, true, SessionKind::codex},
        {SessionKind::vorel, 1, false, SessionKind::vorel},        {SessionKind::fx, -2, true, SessionKind::claude},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.from)) + " by " + std::to_string(c.by));
        SessionKindChoice choice(c.from);
        EXPECT_EQ(choice.move(c.by), c.moved);
        EXPECT_EQ(choice.kind, c.to);
    }
}

TEST(SessionKindChoiceTests, ChoosingAnswersWhetherTheChoiceChanged) {
    SessionKindChoice choice(SessionKind::claude);
    // Choosing the kind already held answers false, unlike a move by 0.
    EXPECT_FALSE(choice.choose(SessionKind::claude));
    EXPECT_TRUE(choice.choose(SessionKind::fx));
    EXPECT_EQ(choice, SessionKindChoice(SessionKind::fx));
}

} // namespace
} // namespace lumvane
