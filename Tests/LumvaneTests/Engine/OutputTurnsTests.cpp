// The turns of the terminals that are not shown, on the main loop.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "Lumvane/Engine/OutputTurns.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinUntil;

struct Served {
    std::string owner;
    std::size_t offered;
    friend bool operator==(const Served&, const Served&) = default;
};

// Each turn takes up to `takes` of what it is offered and notes it.
OutputTurns::Turn noting(std::vector<Served>& served, const std::string& owner, std::size_t takes) {
    return [&served, owner, takes](std::size_t most) {
        served.push_back({owner, most});
        return std::min(most, takes);
    };
}

// Three waiting terminals of 40 KiB each: the first two share the first frame's allowance, the
// third waits for the next frame; one that waits twice is served once, one that left never.
TEST(OutputTurnsTests, TheWaitingTakeTheirSharesInOrderWithinAFramesAllowance) {
    OutputTurns turns;
    std::vector<Served> served;
    const std::size_t share = 40 << 10;
    const int a = 0, b = 0, c = 0, gone = 0;
    turns.wait(&a, noting(served, "a", share));
    turns.wait(&gone, noting(served, "gone", share));
    turns.wait(&b, noting(served, "b", share));
    turns.wait(&a, noting(served, "a again", share));
    turns.wait(&c, noting(served, "c", share));
    turns.leave(&gone);
    EXPECT_TRUE(turns.waits(&a));
    EXPECT_FALSE(turns.waits(&gone));

    ASSERT_TRUE(spinUntil([&] { return !served.empty(); }, 5s));
    const std::vector<Served> firstFrame = {{"a", OutputTurns::allowance}, {"b", OutputTurns::allowance - share}};
    EXPECT_EQ(served, firstFrame);
    EXPECT_TRUE(turns.waits(&c));
    EXPECT_FALSE(turns.waits(&a));

    ASSERT_TRUE(spinUntil([&] { return served.size() == 3; }, 5s));
    EXPECT_EQ(served.back(), (Served{"c", OutputTurns::allowance}));
    EXPECT_FALSE(turns.waits(&c));
}

// A turn that asks again waits behind the others, and a turn may end its owner's waiting.
TEST(OutputTurnsTests, ATurnThatAsksAgainWaitsBehindTheOthers) {
    OutputTurns turns;
    std::vector<Served> served;
    const int a = 0, b = 0;
    turns.wait(&a, [&](std::size_t most) {
        served.push_back({"a", most});
        turns.wait(&a, noting(served, "a again", 0));
        return std::size_t{0};
    });
    turns.wait(&b, noting(served, "b", 0));
    ASSERT_TRUE(spinUntil([&] { return served.size() == 3; }, 5s));
    const std::vector<Served> order = {
        {"a", OutputTurns::allowance}, {"b", OutputTurns::allowance}, {"a again", OutputTurns::allowance}};
    EXPECT_EQ(served, order);
}

// While a shown terminal is busy the waiting share the smaller allowance, whoever waits; once it
// has been quiet for the yield span they share the whole allowance again.
TEST(OutputTurnsTests, TheWaitingYieldToAShownTerminalWhileItIsBusy) {
    OutputTurns turns;
    std::vector<Served> served;
    const int a = 0, b = 0;
    const std::size_t share = OutputTurns::besideShown * 3 / 4;
    turns.shownBusy();
    const auto busyAt = std::chrono::steady_clock::now();
    EXPECT_EQ(turns.frameAllowance(), OutputTurns::besideShown);
    turns.wait(&a, noting(served, "a", share));
    turns.wait(&b, noting(served, "b", share));
    ASSERT_TRUE(spinUntil([&] { return served.size() == 2; }, 5s));
    // Served in one frame, or in two when the span ran out between them.
    const bool oneFrame = std::chrono::steady_clock::now() - busyAt < 400ms;
    if (oneFrame) {
        const std::vector<Served> yielding = {{"a", OutputTurns::besideShown}, {"b", OutputTurns::besideShown - share}};
        EXPECT_EQ(served, yielding);
    }

    ASSERT_TRUE(spinUntil([&] { return turns.frameAllowance() == OutputTurns::allowance; }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - busyAt,
              std::chrono::microseconds(OutputTurns::yieldSpanMicroseconds));
    turns.wait(&a, noting(served, "a again", share));
    ASSERT_TRUE(spinUntil([&] { return served.size() == 3; }, 5s));
    EXPECT_EQ(served.back(), (Served{"a again", OutputTurns::allowance}));
}

} // namespace
} // namespace lumvane
