/*
 * Checks that the update controls are ready only when a check can start and any session in
 * progress has been answered, where the answer is state kept by UpdateSession and the other two
 * conditions are passed in on each call.
 */
#include "LumvaneCore/State/UpdateSession.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(UpdateSessionTests, ControlsAreReadyOnlyWhenACheckCanStartAndNoUnansweredSessionRuns) {
    struct Case { bool answered; bool canCheck; bool inProgress; UpdateControls controls; };
    const Case cases[] = {
        {false, true, false, UpdateControls::ready},    {false, true, true, UpdateControls::checking},
        {true, true, true, UpdateControls::ready},      {true, true, false, UpdateControls::ready},
        {false, false, false, UpdateControls::checking}, {true, false, true, UpdateControls::checking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.answered << c.canCheck << c.inProgress);
        EXPECT_EQ((UpdateSession{c.answered}.controls(c.canCheck, c.inProgress)), c.controls);
    }
}

TEST(UpdateSessionTests, AnAnswerHoldsUntilTheSessionEnds) {
    UpdateSession session;
    EXPECT_EQ(session.controls(true, true), UpdateControls::checking);
    session.answer(true);
    EXPECT_EQ(session.controls(true, true), UpdateControls::ready);
    // A session still in progress keeps the answer, and its end clears it, so the next session
    // starts unanswered and the same controls call goes back to checking.
    session.sessionChanged(true);
    EXPECT_TRUE(session.answered);
    session.sessionChanged(false);
    EXPECT_FALSE(session.answered);
    EXPECT_EQ(session.controls(true, true), UpdateControls::checking);
    session.answer(false);
    EXPECT_FALSE(session.answered);
}

} // namespace
} // namespace lumvane
