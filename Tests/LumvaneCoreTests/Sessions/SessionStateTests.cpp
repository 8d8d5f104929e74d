/*
 * Checks the words shown for a session's state. Ordered tables fix the text of each state and of
 * each reason for waiting. The last test combines the two and requires that a reason changes the
 * words of a waiting session only.
 */
#include "LumvaneCore/Sessions/SessionState.h"

#include <gtest/gtest.h>

#include <string>

namespace lumvane {
namespace {

TEST(SessionStateTests, EveryStateSaysItsWordInOrder) {
    struct Case { SessionState state; std::string_view said; };
    const Case cases[] = {
        {SessionState::waiting, "Waiting for you"}, {SessionState::working, "Working"},
        {SessionState::idle, "Idle"},               {SessionState::ended, "Ended"},
        {SessionState::stopped, "Stopped"},
    };
    // The list is indexed by case number below, so its size is settled first.
    ASSERT_EQ(allSessionStates.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(std::string(cases[index].said));
        EXPECT_EQ(allSessionStates[index], cases[index].state);
        EXPECT_EQ(said(cases[index].state), cases[index].said);
        // An explicit empty edge means the same as leaving it out, so waiting without a reason
        // falls back to "Waiting for you".
        EXPECT_EQ(said(cases[index].state, std::nullopt), cases[index].said);
    }
}

TEST(SessionStateTests, AWaitingSessionSaysWhyItWaits) {
    using Edge = WaitingNotice::Edge;
    struct Case { Edge edge; std::string_view said; };
    const Case cases[] = {
        {Edge::permission, "Needs your permission"}, {Edge::question, "Has a question for you"},
        {Edge::auth, "Needs you to sign in"},        {Edge::finished, "Finished"},
        {Edge::failed, "Stopped with an error"},
    };
    ASSERT_EQ(WaitingNotice::allEdges.size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(std::string(cases[index].said));
        EXPECT_EQ(WaitingNotice::allEdges[index], cases[index].edge);
        // The reason replaces the general words instead of being added to them.
        EXPECT_EQ(said(SessionState::waiting, cases[index].edge), cases[index].said);
    }
}

TEST(SessionStateTests, AStateOtherThanWaitingIgnoresTheEdge) {
    for (const SessionState state : allSessionStates) {
        // Waiting is the one state where the edge may change the text.
        if (state == SessionState::waiting) continue;
        for (const WaitingNotice::Edge edge : WaitingNotice::allEdges) {
            SCOPED_TRACE(std::string(said(state)));
            EXPECT_EQ(said(state, edge), said(state));
        }
    }
    // The loop compares the function with itself, so one literal anchors the result: a working
    // session with a failed edge still says "Working".
    EXPECT_EQ(said(SessionState::working, WaitingNotice::Edge::failed), "Working");
}

} // namespace
} // namespace lumvane
