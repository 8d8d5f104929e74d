#include "LumvaneCore/Sessions/SessionCensus.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace lumvane;

namespace {

constexpr std::size_t processes = 500;
constexpr std::size_t sessions = 100;

ProcessIdentity process(pid_t pid) {
    ProcessIdentity identity;
    identity.pid = pid;
    identity.parent = 1;
    identity.startedAt = 1'000'000 + static_cast<std::uint64_t>(pid);
    return identity;
}

// Sessions of every kind, their roots spread through the table, half of them with status records
// and every terminal's shell in front of its pseudo-terminal, as on a busy beat.
struct Beat {
    ProcessTable::Table table;
    std::vector<SessionCensus::Row> rows;
    SessionActivity activity;

    Beat() {
        for (std::size_t index = 0; index < processes; ++index)
            table.push_back(process(static_cast<pid_t>(index + 2)));
        for (std::size_t index = 0; index < sessions; ++index) {
            const SessionKind kind = allSessionKinds[index % allSessionKinds.size()];
            const ProcessIdentity& root = table[index * (processes / sessions)];
            Session session(Uuid::random(), kind, "/src");
            if (index % 2 == 0) {
                ProgramStatus::Report report{.state = ProgramStatus::State::working, .title = "T", .app = "claude"};
                (void)activity.heard(report, session);
            }
            rows.push_back({session, SessionRoot{root, true}, static_cast<int>(index)});
        }
    }
};

void SettlingStatesOfAHundredSessions(benchmark::State& state) {
    Beat beat;
    const SessionCensus census(
        beat.rows, [&] { return std::optional(beat.table); }, [](pid_t pid) { return std::optional(pid); });
    // Every descriptor's front group is its shell's.
    const auto front = [&](int descriptor) {
        return std::optional(beat.rows[static_cast<std::size_t>(descriptor)].root->started.pid);
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(census.statesSettling(beat.activity, true, front));
    state.counters["budget_us"] = 250;
}
BENCHMARK(SettlingStatesOfAHundredSessions)->Unit(benchmark::kMicrosecond);

} // namespace
