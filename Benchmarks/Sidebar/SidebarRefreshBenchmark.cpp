// The session list's beats over 500 lines in 40 projects: the age tick, from one clock read to
// every line's age text, and a state refresh handing every line its new reading (the model's own
// beat left out: the states are read from a prepared table). Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <unordered_map>

#include "DisplayReady.h"
#include "SidebarFixture.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;

// Each tick is a second later, so every age text that shows seconds changes.
void ageTick(benchmark::State& state) {
    if (!displayReady(state))
        return;
    const SessionList list = listOf(projects());
    const auto start = LineReading::Clock::now();
    std::unordered_map<Uuid, LineReading::Clock::time_point> written;
    const auto sessions = sessionsOf(list);
    for (std::size_t index = 0; index < sessions.size(); index += 2)
        written.emplace(sessions[index], start - std::chrono::seconds(index % 50));
    auto now = start;
    SessionSidebar::Inputs inputs;
    inputs.now = [&now] { return now; };
    inputs.lastByteAt = [&written](const Uuid& session) -> std::optional<LineReading::Clock::time_point> {
        const auto found = written.find(session);
        return found == written.end() ? std::nullopt : std::optional(found->second);
    };
    Shown shown(list, std::move(inputs));
    shown.sidebar.startAgeUpdates();
    for (auto _ : state) {
        now += 1s;
        shown.sidebar.refreshAges();
    }
    state.counters["lines"] = static_cast<double>(sessions.size());
}
BENCHMARK(ageTick)->Unit(benchmark::kMicrosecond);

// Every refresh flips every session between working and idle, so every line's reading changes.
void stateRefresh(benchmark::State& state) {
    if (!displayReady(state))
        return;
    const SessionList list = listOf(projects());
    std::unordered_map<Uuid, SessionState> working;
    std::unordered_map<Uuid, SessionState> idle;
    for (const Uuid& session : sessionsOf(list)) {
        working.emplace(session, SessionState::working);
        idle.emplace(session, SessionState::idle);
    }
    bool flip = false;
    SessionSidebar::Inputs inputs;
    inputs.statesOfSessions = [&](bool) {
        flip = !flip;
        return flip ? working : idle;
    };
    Shown shown(list, std::move(inputs));
    for (auto _ : state)
        shown.sidebar.refreshStates(true);
    state.counters["lines"] = static_cast<double>(working.size());
}
BENCHMARK(stateRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
