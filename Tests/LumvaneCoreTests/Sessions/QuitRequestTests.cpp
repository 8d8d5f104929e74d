/*
 * Walks a quit through its three phases: idle, asking while the question is open, and pending with
 * a reason until the system takes it up. `request` starts a quit or answers an open question,
 * `reason` hands the pending reason over when the system asks, and `answer` and `settled` lead
 * back to idle.
 */
#include "LumvaneCore/Sessions/QuitRequest.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Reason = QuitDecision::Reason;
using Phase = QuitRequest::Phase;
using Step = QuitRequest::Step;

// Reaches the phase through the same calls a program makes, as the phase is not set directly. From
// idle, `request` always records its reason, so the step it returns is of no use here.
QuitRequest inPhase(const Phase& phase) {
    QuitRequest request;
    if (phase == Phase::asking()) request.asked();
    if (const auto* pending = std::get_if<Phase::Pending>(&phase.value))
        static_cast<void>(request.request(pending->reason, false));
    // A case that starts in the wrong phase would prove nothing, so the starting point is checked
    // too.
    EXPECT_EQ(request.phase(), phase);
    return request;
}

// While a request is pending, a newer reason replaces the older unless the newer one is a
// person's: update gives way to shutdown, but stays when a person quits again. While the question
// is open, an update is ignored and the other reasons answer yes. That step leaves the phase at
// asking, since `answer` is what closes the question. The sheet only changes the step taken from
// idle.
TEST(QuitRequestTests, ANewRequestStepsByPhase) {
    struct Case { Phase before; Reason reason; bool sheet; Step step; Phase after; };
    const Case cases[] = {
        {Phase::idle(), Reason::person, false, Step::terminate, Phase::pending(Reason::person)},
        {Phase::idle(), Reason::update, true, Step::dismissThenTerminate, Phase::pending(Reason::update)},
        {Phase::asking(), Reason::person, false, Step::answerYes, Phase::asking()},
        {Phase::asking(), Reason::logout, true, Step::answerYes, Phase::asking()},
        {Phase::asking(), Reason::update, false, Step::ignore, Phase::asking()},
        {Phase::pending(Reason::person), Reason::logout, false, Step::ignore, Phase::pending(Reason::logout)},
        {Phase::pending(Reason::person), Reason::update, false, Step::ignore, Phase::pending(Reason::update)},
        {Phase::pending(Reason::update), Reason::shutdown, false, Step::ignore, Phase::pending(Reason::shutdown)},
        {Phase::pending(Reason::update), Reason::person, false, Step::ignore, Phase::pending(Reason::update)},
        {Phase::pending(Reason::restart), Reason::person, true, Step::ignore, Phase::pending(Reason::restart)},
        {Phase::pending(Reason::restart), Reason::logout, false, Step::ignore, Phase::pending(Reason::logout)},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(::testing::Message() << "case " << index);
        QuitRequest request = inPhase(c.before);
        EXPECT_EQ(request.request(c.reason, c.sheet), c.step);
        EXPECT_EQ(request.phase(), c.after);
    }
}

// An event that names a person yields to the pending reason, so a pending update is still decided
// as an update; any other event wins over it. Either way the pending request is used up, while an
// open question stays open.
TEST(QuitRequestTests, TheSystemsQuestionConsumesAPendingRequest) {
    struct Case { Phase before; Reason event; Reason decided; Phase after; };
    const Case cases[] = {
        {Phase::idle(), Reason::person, Reason::person, Phase::idle()},
        {Phase::asking(), Reason::restart, Reason::restart, Phase::asking()},
        {Phase::pending(Reason::person), Reason::shutdown, Reason::shutdown, Phase::idle()},
        {Phase::pending(Reason::person), Reason::person, Reason::person, Phase::idle()},
        {Phase::pending(Reason::update), Reason::person, Reason::update, Phase::idle()},
        {Phase::pending(Reason::update), Reason::logout, Reason::logout, Phase::idle()},
        {Phase::pending(Reason::logout), Reason::person, Reason::logout, Phase::idle()},
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(::testing::Message() << "case " << index);
        QuitRequest request = inPhase(c.before);
        EXPECT_EQ(request.reason(c.event), c.decided);
        EXPECT_EQ(request.phase(), c.after);
    }
}

// The first answer closes the question and passes through as given. One that comes with no
// question open returns nothing, so it cannot be taken for a no.
TEST(QuitRequestTests, AnswersPassOnlyWhileTheQuestionIsOpen) {
    for (const Phase& phase : {Phase::idle(), Phase::pending(Reason::person)}) {
        QuitRequest request = inPhase(phase);
        EXPECT_EQ(request.answer(true), std::nullopt);
        EXPECT_EQ(request.phase(), phase);
    }
    for (const bool yes : {true, false}) {
        QuitRequest request = inPhase(Phase::asking());
        EXPECT_EQ(request.answer(yes), yes);
        EXPECT_EQ(request.phase(), Phase::idle());
    }
}

TEST(QuitRequestTests, SettlingEndsOnlyAPendingRequest) {
    for (const Phase& phase : {Phase::idle(), Phase::asking()}) {
        QuitRequest request = inPhase(phase);
        request.settled();
        EXPECT_EQ(request.phase(), phase);
    }
    QuitRequest request = inPhase(Phase::pending(Reason::update));
    request.settled();
    EXPECT_EQ(request.phase(), Phase::idle());
}

// The person's quit asks for termination, and the logout then replaces its reason without a second
// step. The system's event still says person, yet the decision is made on the logout, so it must
// not open a question.
TEST(QuitRequestTests, ALogOutWhileAPersonsQuitIsPendingIsWhatTheSystemDecidesOn) {
    QuitRequest request;
    EXPECT_EQ(request.request(Reason::person, false), Step::terminate);
    EXPECT_EQ(request.request(Reason::logout, false), Step::ignore);
    EXPECT_EQ(request.reason(Reason::person), Reason::logout);
    EXPECT_EQ(request.phase(), Phase::idle());
    request.asked();
    EXPECT_EQ(request.request(Reason::person, false), Step::answerYes);
}

} // namespace
} // namespace lumvane
