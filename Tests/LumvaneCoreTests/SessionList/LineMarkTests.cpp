/*
 * Checks how the states of a line's sessions become one mark, and which session is the first that
 * waits. Waiting gives a dot, otherwise working gives a ring, and anything else, even no sessions,
 * is blank.
 */
#include "LumvaneCore/SessionList/LineMark.h"

#include <vector>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using State = SessionState;

namespace {

TEST(LineMarkTests, AWaitingSessionOutranksAWorkingOne) {
    struct Case {
        std::vector<State> states;
        LineMark mark;
    };
    const Case cases[] = {
        {{State::working, State::waiting}, LineMark::dot},
        {{State::waiting, State::working}, LineMark::dot},
        {{State::idle, State::working}, LineMark::ring},
        {{State::idle, State::ended, State::stopped}, LineMark::blank},
        {{}, LineMark::blank},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.states.size());
        EXPECT_EQ(lineMark(c.states), c.mark);
    }
}

TEST(LineMarkTests, FindsTheFirstWaitingSessionInOrder) {
    const auto state = [](const Uuid& session) {
        return session == id(2) || session == id(3) ? State::waiting : State::working;
    };
    // The order of the given ids decides, not their numbers: 3 comes before 2 here, and 1 is
    // passed over as working.
    EXPECT_EQ(firstWaiting(ids({1, 3, 2}), state), id(3));
    EXPECT_EQ(firstWaiting(ids({1, 4}), state), std::nullopt);
    EXPECT_EQ(firstWaiting({}, state), std::nullopt);
}

} // namespace
