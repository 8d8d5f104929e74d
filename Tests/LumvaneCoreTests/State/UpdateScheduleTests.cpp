/*
 * Checks when the next automatic update check is due and how the schedule is kept in a file.
 * nextCheck() takes the start of the run and the current time, while load() and decoded() fall
 * back to the default schedule for content they cannot use.
 */
#include "LumvaneCore/State/UpdateSchedule.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using TimePoint = UpdateSchedule::Clock::time_point;

const TimePoint started = TimePoint(std::chrono::seconds(1'800'000'000));

TEST(UpdateScheduleTests, ChecksDailyButNeverInTheFirstMinute) {
    struct Case { const char* name; std::optional<TimePoint> last; TimePoint now; std::optional<TimePoint> next; };
    // The next check is a day after the last one, but at least 60 seconds after the start. An hour
    // ago gives start + 23h; two days ago is overdue, so the minute applies. A last check in the
    // future counts as now: 1h + 24h = 25h.
    const Case cases[] = {
        {"never checked", std::nullopt, started, started + 60s},
        {"checked an hour ago", started - 1h, started, started + 23h},
        {"checked two days ago", started - 48h, started, started + 60s},
        {"checked in the future", started + 72h, started + 1h, started + 25h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((UpdateSchedule{true, c.last}.nextCheck(started, c.now)), c.next);
    }
    EXPECT_EQ((UpdateSchedule{false, std::nullopt}.nextCheck(started, started)), std::nullopt);
}

TEST(UpdateScheduleTests, KeepsTheFlagAndLastCheckInItsFileAndDefaultsForAnythingElse) {
    testing::TemporaryFolder folder;
    const auto path = (folder.path() / UpdateSchedule::fileName).string();
    EXPECT_EQ(UpdateSchedule::load(path), UpdateSchedule());
    const UpdateSchedule schedule{false, started};
    ASSERT_TRUE(schedule.save(path));
    EXPECT_EQ(UpdateSchedule::load(path), schedule);

    for (const char* stored : {"[]", R"({"automaticallyChecks": "no", "lastCheck": "x"})", "not json"}) {
        SCOPED_TRACE(stored);
        // With false as its third argument, parse() returns a discarded value for "not json"
        // instead of throwing, and decoded() must cope with it.
        EXPECT_EQ(UpdateSchedule::decoded(nlohmann::json::parse(stored, nullptr, false)), UpdateSchedule());
    }
}

} // namespace
} // namespace lumvane
