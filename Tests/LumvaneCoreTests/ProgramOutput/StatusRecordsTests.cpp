/*
 * Checks how status reports, kept by path, are boiled down to the one reading shown for a program,
 * and when that reading starts a new waiting episode. The first test plays scenarios as lists of
 * steps on one StatusRecords, checking after each step the returned flag, the reading and the
 * running episode count. The later tests look at the stored records, their stamps and the
 * counters. Order matters throughout, since what a report does depends on those applied before it.
 */
#include "LumvaneCore/ProgramOutput/StatusRecords.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using lumvane::ProgramStatus;
using lumvane::StatusRecords;
using State = ProgramStatus::State;
using Blocker = ProgramStatus::Blocker;
using Reading = StatusRecords::Reading;
using Attention = StatusRecords::Attention;

namespace {

// Progress is not among the arguments, so it keeps its default in these reports. An empty id
// addresses the root.
ProgramStatus::Report statusReport(State state, StatusRecords::Path id = {}, std::optional<Blocker> kind = std::nullopt,
                             std::optional<std::string> title = std::nullopt, std::optional<std::string> app = std::nullopt) {
    return {.state = state, .id = std::move(id), .kind = kind, .title = std::move(title), .app = std::move(app)};
}

// One action and what must hold right after it. The episode count is the total since the scenario
// began, not what this step added.
struct Step {
    const char* what;
    std::function<bool(StatusRecords&)> act;
    bool changed;
    std::optional<Reading> reading;
    std::uint64_t episodes;
};

// The report is captured by value, because the step runs after the temporary passed in here is
// gone.
std::function<bool(StatusRecords&)> applying(ProgramStatus::Report r) {
    return [r](StatusRecords& records) { return records.apply(r); };
}

const auto notice = [](StatusRecords& records) { return records.noticed(); };
const auto answer = [](StatusRecords& records) { return records.acknowledge(); };
const auto prompt = [](StatusRecords& records) { return records.promptBegan(); };
const auto shellBack = [](StatusRecords& records) { return records.shellInFront(); };

// The steps share one set of records, so each expected value rests on all steps before it and a
// step cannot be moved or dropped alone.
void run(StatusRecords& records, const std::vector<Step>& steps) {
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.act(records), step.changed);
        EXPECT_EQ(records.reading(), step.reading);
        EXPECT_EQ(records.episodes, step.episodes);
    }
}

const auto waitingBlocked = [](std::optional<Blocker> kind) { return Reading::waiting(Attention::blocked(kind)); };

} // namespace

TEST(StatusRecordsTests, ReadingsAndWaitingEpisodes) {
    // The changed flag follows the reading alone: an idle report that brings a new title and app
    // to a finished root returns false. A reading of std::nullopt means that there is nothing to
    // show, as after the last record is dropped.
    struct Scenario { const char* name; std::vector<Step> steps; };
    // An episode is counted when a new reason to wait appears: question gives 1, the same question
    // again stays at 1, permission gives 2. Answering lowers nothing, and the same block repeated
    // stays seen. Falling back to an older reason is no new episode either: when the prompt drops
    // the blocked record, the root's done shows again and the count stays at 2. Below the root
    // only blocked waits, the latest one deciding, and a blocked root goes before them all.
    const Scenario scenarios[] = {
        {"blocked root",
         {{"question", applying(statusReport(State::blocked, {}, Blocker::question)), true, waitingBlocked(Blocker::question), 1},
          {"question again", applying(statusReport(State::blocked, {}, Blocker::question)), false, waitingBlocked(Blocker::question), 1},
          {"permission", applying(statusReport(State::blocked, {}, Blocker::permission)), true, waitingBlocked(Blocker::permission), 2},
          {"answered", answer, true, Reading::idle(), 2},
          {"same block again stays seen", applying(statusReport(State::blocked, {}, Blocker::permission)), false, Reading::idle(), 2},
          {"working", applying(statusReport(State::working)), true, Reading::working(), 2}}},
        {"finished root",
         {{"done", applying(statusReport(State::done)), true, Reading::waiting(Attention::done()), 1},
          {"idle keeps done", applying(statusReport(State::idle, {}, std::nullopt, "T", "app")), false,
           Reading::waiting(Attention::done()), 1},
          {"answered", answer, true, Reading::idle(), 1},
          {"error", applying(statusReport(State::error)), true, Reading::waiting(Attention::error()), 2}}},
        {"sub-reporters",
         {{"root working", applying(statusReport(State::working)), true, Reading::working(), 0},
          {"done below never waits", applying(statusReport(State::done, {"a", "b"})), false, Reading::working(), 0},
          {"error below never waits", applying(statusReport(State::error, {"a"})), false, Reading::working(), 0},
          {"blocked below waits", applying(statusReport(State::blocked, {"a", "b"})), true, waitingBlocked(std::nullopt), 1},
          {"another blocked", applying(statusReport(State::blocked, {"c"}, Blocker::auth)), true, waitingBlocked(Blocker::auth), 2},
          {"the first again, latest", applying(statusReport(State::blocked, {"a", "b"}, Blocker::question)), true,
           waitingBlocked(Blocker::question), 3},
          {"root blocked wins", applying(statusReport(State::blocked, {}, Blocker::permission)), true,
           waitingBlocked(Blocker::permission), 4}}},
        {"no root record",
         {{"a idle", applying(statusReport(State::idle, {"a"})), true, Reading::idle(), 0},
          {"b working", applying(statusReport(State::working, {"b"})), true, Reading::working(), 0},
          {"root idle decides", applying(statusReport(State::idle)), true, Reading::idle(), 0}}},
        {"notices",
         {{"first notice", notice, true, Reading::waiting(Attention::notice()), 1},
          {"second refused", notice, false, Reading::waiting(Attention::notice()), 1},
          {"a report clears it", applying(statusReport(State::idle, {"a"})), true, Reading::idle(), 1},
          {"refused while records exist", notice, false, Reading::idle(), 1}}},
        {"prompt began",
         {{"root done", applying(statusReport(State::done)), true, Reading::waiting(Attention::done()), 1},
          {"a working", applying(statusReport(State::working, {"a"})), false, Reading::waiting(Attention::done()), 1},
          {"b blocked", applying(statusReport(State::blocked, {"b"})), true, waitingBlocked(std::nullopt), 2},
          {"c idle", applying(statusReport(State::idle, {"c"})), false, waitingBlocked(std::nullopt), 2},
          {"prompt drops working and blocked", prompt, true, Reading::waiting(Attention::done()), 2}}},
        {"shell back in front",
         {{"root done", applying(statusReport(State::done, {}, std::nullopt, "T", "app")), true,
           Reading::waiting(Attention::done()), 1},
          {"a blocked", applying(statusReport(State::blocked, {"a"})), true, waitingBlocked(std::nullopt), 2},
          {"shell in front", shellBack, true, Reading::waiting(Attention::done()), 2},
          {"answer drops the latched root", answer, true, std::nullopt, 2}}},
        {"shell back over a working root",
         {{"root working", applying(statusReport(State::working)), true, Reading::working(), 0},
          {"shell in front", shellBack, true, std::nullopt, 0}}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // Fresh records for each scenario, so episodes start from 0 again.
        StatusRecords records;
        run(records, scenario.steps);
    }
}

// An idle report after done leaves the finished state in place but does replace the title and app,
// so both sources must be looked at separately from the state.
TEST(StatusRecordsTests, LatchedRootKeepsItsTitleButNotItsApp) {
    StatusRecords records;
    (void)records.apply(statusReport(State::done, {}, std::nullopt, "Built", "claude"));
    EXPECT_EQ(records.rootApp(), "claude");
    (void)records.apply(statusReport(State::idle, {}, std::nullopt, "Idle now", "vorel"));
    EXPECT_EQ(records.rootTitle(), "Idle now");
    EXPECT_EQ(records.rootApp(), "vorel");
    EXPECT_EQ(records.counter, 1u) << "the kept finished state is not stored again";
    EXPECT_FALSE(records.shellInFront()) << "still waiting(done)";
    // With the shell in front, a finished root is kept as latched instead of dropped, so that it
    // can still be answered. Latching takes the app away and leaves the title.
    EXPECT_TRUE(records.records.at({}).latched);
    EXPECT_EQ(records.rootTitle(), "Idle now");
    EXPECT_EQ(records.rootApp(), std::nullopt);
    // Answering a latched root removes its record, and the title goes with it. An unlatched root
    // would stay and read as idle.
    EXPECT_TRUE(records.acknowledge());
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(records.rootTitle(), std::nullopt);
}

// Paths are compared part by part, not as text: clearing {"a"} takes {"a", "b"} and {"a", "b",
// "c"} but leaves {"ab"}, which only shares a letter.
TEST(StatusRecordsTests, ClearRemovesThePathAndEverythingBelowIt) {
    StatusRecords records;
    for (const auto& path : std::vector<StatusRecords::Path>{{}, {"a"}, {"a", "b"}, {"a", "b", "c"}, {"ab"}})
        (void)records.apply(statusReport(State::idle, path));
    (void)records.apply(statusReport(State::clear, {"a"}));
    std::vector<StatusRecords::Path> left;
    for (const auto& entry : records.records)
        left.push_back(entry.first);
    EXPECT_EQ(left, (std::vector<StatusRecords::Path>{{}, {"ab"}}));
    // Five reports were stored; the clear did not advance the counter.
    EXPECT_EQ(records.counter, 5u);
    (void)records.apply(statusReport(State::clear));
    // The empty path is above every other, so clearing it empties the records.
    EXPECT_EQ(records.count(), 0u);
}

// Each store gives a record a new stamp, and the lowest stamp goes first when room is needed.
// Storing path 0 again makes path 1 the oldest, so adding 256 evicts 1 and adding 257 evicts 2.
TEST(StatusRecordsTests, KeepsAtMost256RecordsEvictingTheLeastRecentlyStored) {
    StatusRecords records;
    const auto path = [](int i) { return StatusRecords::Path{std::to_string(i) + "r"}; };
    for (int i = 0; i < 256; ++i)
        (void)records.apply(statusReport(State::idle, path(i)));
    ASSERT_EQ(records.count(), 256u);
    (void)records.apply(statusReport(State::working, path(0)));
    EXPECT_EQ(records.count(), 256u) << "an existing path evicts nothing";
    (void)records.apply(statusReport(State::idle, path(256)));
    EXPECT_EQ(records.count(), 256u);
    EXPECT_TRUE(records.records.contains(path(0))) << "stored again, so no longer the least recent";
    EXPECT_FALSE(records.records.contains(path(1)));
    (void)records.apply(statusReport(State::idle, path(257)));
    EXPECT_FALSE(records.records.contains(path(2)));
    // 256 first stores, one repeat and two additions make 259; evictions take nothing off.
    EXPECT_EQ(records.counter, 259u);
    std::vector<std::uint64_t> touched;
    for (const auto& entry : records.records)
        touched.push_back(entry.second.touched);
    std::sort(touched.begin(), touched.end());
    // After sorting, equal stamps would stand side by side. A shared stamp would leave it open
    // which record is the oldest.
    EXPECT_EQ(std::adjacent_find(touched.begin(), touched.end()), touched.end()) << "stamps are unique";
}

TEST(StatusRecordsTests, ResetKeepsTheCounts) {
    StatusRecords records;
    (void)records.apply(statusReport(State::blocked));
    // Reset drops the records but not the counter or the episode count, so numbers handed out
    // before it do not come round again.
    EXPECT_TRUE(records.reset());
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(records.counter, 1u);
    EXPECT_EQ(records.episodes, 1u);
    // A notice is refused while records exist, so its acceptance also shows that the reset emptied
    // them.
    EXPECT_TRUE(records.noticed());
    EXPECT_TRUE(records.rootEnded());
    EXPECT_FALSE(records.notice);
    // The first call removed the notice, so a second finds nothing to end and reports no change.
    EXPECT_FALSE(records.rootEnded());
}
