#include "LumvaneCore/Processes/SweepAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using lumvane::SweepAhead;

namespace {

// Each sweep answers the numbers {1..n} for the n-th sweep, so a taken answer tells which sweep
// gave it.
struct CountingSweeps {
    std::atomic<int> sweeps = 0;
    std::atomic<int> onThread = 0;
    std::thread::id mainThread = std::this_thread::get_id();
    std::chrono::milliseconds takes{0};

    SweepAhead::Sweep operator()() {
        std::this_thread::sleep_for(takes);
        onThread += std::this_thread::get_id() != mainThread;
        std::set<pid_t> numbers;
        for (int number = 1, last = ++sweeps; number <= last; ++number)
            numbers.insert(number);
        return numbers;
    }
};

std::set<pid_t> upTo(pid_t last) {
    std::set<pid_t> numbers;
    for (pid_t number = 1; number <= last; ++number)
        numbers.insert(number);
    return numbers;
}

} // namespace

// A prepared sweep runs off the main thread and is taken once, waited for while still under way;
// every later start sweeps afresh, and a second prepare while one waits starts no other.
TEST(SweepAheadTests, APreparedSweepIsTakenOnceThenEachStartSweepsAfresh) {
    struct Case {
        const char* name;
        int prepares;
        std::chrono::milliseconds takes;
    };
    const Case cases[] = {{"none prepared", 0, std::chrono::milliseconds(0)},
                          {"prepared", 1, std::chrono::milliseconds(0)},
                          {"prepared twice", 2, std::chrono::milliseconds(0)},
                          {"still under way when taken", 1, std::chrono::milliseconds(100)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSweeps counting;
        counting.takes = c.takes;
        SweepAhead ahead([&counting] { return counting(); });
        for (int prepare = 0; prepare < c.prepares; ++prepare)
            ahead.prepare();
        EXPECT_EQ(ahead.take(), upTo(1));
        EXPECT_EQ(counting.onThread.load(), c.prepares > 0 ? 1 : 0);
        EXPECT_EQ(ahead.take(), upTo(2));
        EXPECT_EQ(counting.sweeps.load(), 2);
        EXPECT_EQ(counting.onThread.load(), c.prepares > 0 ? 1 : 0) << "the second start swept on its own thread";
    }
}

// A sweep that failed reaches the start as it would have just before it.
TEST(SweepAheadTests, AFailedSweepIsTakenAsNone) {
    SweepAhead ahead([] { return SweepAhead::Sweep(); });
    ahead.prepare();
    EXPECT_EQ(ahead.take(), std::nullopt);
}
