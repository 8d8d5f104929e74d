/*
 * Decides whether a quit goes ahead at once or asks first. A four-character event code becomes a
 * reason, and `decide` weighs that reason against the sessions that would be lost and the setting
 * for asking.
 */
#include "LumvaneCore/Sessions/QuitDecision.h"

#include <string>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Reason = QuitDecision::Reason;

// Codes are matched exactly, case included, so `LOGO` counts as a person's quit, as do zero and no
// code at all.
TEST(QuitDecisionTests, ReadsTheReasonFromTheEventCode) {
    struct Case { std::optional<std::uint32_t> code; Reason reason; };
    const Case cases[] = {
        {QuitDecision::code("logo"), Reason::logout},   {QuitDecision::code("rlgo"), Reason::logout},
        {QuitDecision::code("rest"), Reason::restart},  {QuitDecision::code("rrst"), Reason::restart},
        {QuitDecision::code("shut"), Reason::shutdown}, {QuitDecision::code("rsdn"), Reason::shutdown},
        {QuitDecision::code("quit"), Reason::person},   {QuitDecision::code("LOGO"), Reason::person},
        {0, Reason::person},                            {std::nullopt, Reason::person},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.code ? std::to_string(*c.code) : "none"));
        EXPECT_EQ(QuitDecision::reason(c.code), c.reason);
    }
}

// Each byte shifts the earlier ones up by eight bits, so the `x` of `xlogo` falls off the top.
// Bytes must be taken as unsigned: a sign-extended 0xFF would turn the last case into 0xFFFFFF01.
TEST(QuitDecisionTests, FourCharacterCodesKeepTheLastFourBytesMostSignificantFirst) {
    struct Case { std::string_view text; std::uint32_t code; };
    const Case cases[] = {{"logo", 0x6C6F676F}, {"", 0}, {"a", 0x61}, {"xlogo", 0x6C6F676F}, {"\xFF\x01", 0xFF01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(QuitDecision::code(c.text), c.code);
    }
}

TEST(QuitDecisionTests, SystemQuitsTerminateAtOnceAndOthersAskOnlyWhenSessionsWouldEnd) {
    const SessionCensus::QuitLoss two{2, 1, 1};
    struct Case {
        Reason reason;
        SessionCensus::QuitLoss loss;
        bool asks;
        QuitDecision decision;
        int countedTimes;
    };
    const Case cases[] = {
        {Reason::restart, two, true, QuitDecision::now(), 0},
        {Reason::logout, two, true, QuitDecision::now(), 0},
        {Reason::shutdown, two, true, QuitDecision::now(), 0},
        {Reason::person, SessionCensus::QuitLoss::none(), true, QuitDecision::now(), 1},
        {Reason::person, {0, 0, 3}, true, QuitDecision::now(), 1},
        {Reason::person, two, true, QuitDecision::ask(two), 1},
        {Reason::update, two, true, QuitDecision::ask(two), 1},
        {Reason::person, two, false, QuitDecision::now(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.reason) << " asks " << c.asks);
        // The loss comes through a callback so that it is counted only when it matters: not for a
        // restart, logout or shutdown, nor when asking is off, and otherwise exactly once.
        int counted = 0;
        const auto decision = QuitDecision::decide(c.reason, [&] { ++counted; return c.loss; }, c.asks);
        EXPECT_EQ(decision, c.decision);
        EXPECT_EQ(counted, c.countedTimes);
    }
    EXPECT_TRUE(QuitDecision::asks);
}

} // namespace
} // namespace lumvane
