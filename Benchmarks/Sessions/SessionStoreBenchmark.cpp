/*
 * Times recording an unchanged list of 200 sessions into a SessionStore, with an untimed first
 * call so that the timed ones repeat what the store was just given.
 */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Sessions/SessionStore.h"

using namespace lumvane;

// Every state write, once in 5 s, records the live sessions; unchanged ones must cost nothing.
static void recordTwoHundredUnchangedSessions(benchmark::State& state) {
    SessionStore store("/nonexistent/lumvane-benchmark/sessions.json");
    std::vector<Session> sessions;
    for (int session = 0; session < 200; ++session) {
        sessions.emplace_back(Uuid::random(), session % 2 ? SessionKind::terminal : SessionKind::codex,
                              "/home/me/src/project-" + std::to_string(session % 40), "Title " + std::to_string(session),
                              false, std::nullopt, "program title", "/home/me/src/project/deeper", "A given name");
    }
    std::vector<PaneTree> trees;
    for (int row = 0; row < 20; ++row) {
        // Row n joins sessions 2n and 2n + 1, so row 19 takes 38 and 39: sessions 0 to 39 sit in
        // joined rows and the other 160 stay single.
        const Uuid& first = sessions[static_cast<std::size_t>(row * 2)].id;
        const Uuid& second = sessions[static_cast<std::size_t>(row * 2 + 1)].id;
        trees.emplace_back(Uuid::random(),
                           PaneTree::Node::branch(PaneTree::Direction::down, 0.5, PaneTree::Node::pane(first),
                                                  PaneTree::Node::pane(second)),
                           first);
    }
    const JoinedRows joined(trees);
    (void)store.record(sessions, sessions.front().id, joined);
    for (auto _ : state) benchmark::DoNotOptimize(store.record(sessions, sessions.front().id, joined));
}
BENCHMARK(recordTwoHundredUnchangedSessions)->Unit(benchmark::kMicrosecond);
