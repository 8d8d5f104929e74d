/*
 * Times one full pass over a sidebar's lines, making a reading and an age for each. Busy builds
 * the list, the states and the last-byte times once, before the timed loop, and the loop then only
 * reads them. Two callbacks link LineReading to the benchmark: one looks a session up in the map
 * of last bytes, the other gives the same edge whatever the session.
 */
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/SessionList/LineReading.h"

namespace {

using lumvane::LineReading;
using lumvane::PaneTree;
using lumvane::SessionState;
using lumvane::Uuid;
using Clock = LineReading::Clock;

// A busy sidebar: 200 sessions of 10 projects, each project's first six joined into two rows of
// three; every session in a state of its own, a third of them waiting, most with a last byte.
struct Busy {
    lumvane::SessionList list;
    std::unordered_map<Uuid, SessionState> states;
    std::unordered_map<Uuid, Clock::time_point> lastBytes;
    // Set before the constructor body runs, which counts the last bytes back from it. The
    // benchmark hands the same value to age, so ages don't grow while it runs.
    Clock::time_point now = Clock::now();

    Busy() {
        std::vector<lumvane::ProjectSessions> projects;
        lumvane::JoinedRows joined;
        int count = 0;
        for (int p = 0; p < 10; ++p) {
            const std::string folder = "/work/project" + std::to_string(p);
            std::vector<lumvane::Session> sessions;
            for (int s = 0; s < 20; ++s, ++count) {
                auto& session = sessions.emplace_back(Uuid::random(), lumvane::SessionKind::claude,
                                                      folder + "/s" + std::to_string(s), "Session " + std::to_string(s));
                session.isWaiting = count % 3 == 0;
                states.emplace(session.id, lumvane::allSessionStates[count % lumvane::allSessionStates.size()]);
                // Sessions 0, 7, 14 and so on get no last byte, so the lookup also has to answer
                // with nothing; the others range from 13 s ago (count 1) to 2587 s ago (count
                // 199).
                if (count % 7 != 0) lastBytes.emplace(session.id, now - std::chrono::seconds(count * 13));
            }
            // Sessions 0 to 2 and 3 to 5 make the two trees; 6 to 19 stay out of them.
            for (int start : {0, 3}) {
                using Node = PaneTree::Node;
                joined.trees.emplace_back(
                    Uuid::random(),
                    Node::branch(PaneTree::Direction::right, 0.5, Node::pane(sessions[start].id),
                                 Node::branch(PaneTree::Direction::down, 0.5, Node::pane(sessions[start + 1].id),
                                              Node::pane(sessions[start + 2].id))),
                    sessions[start].id);
            }
            // The sessions are moved away only here, because the trees above still read their ids.
            projects.emplace_back(lumvane::Project(Uuid::random(), folder, "Project " + std::to_string(p),
                                                   lumvane::Project::defaultIcon, lumvane::Project::defaultColour),
                                  std::move(sessions));
        }
        list = lumvane::SessionList(projects, nullptr, nullptr, joined);
    }
};

// What the sidebar's state beat and age beat remake for every line.
void ReadingsAndAgesOfEveryLine(benchmark::State& state) {
    const Busy busy;
    const LineReading::EdgeOf edge = [](const Uuid&) { return lumvane::WaitingNotice::Edge::permission; };
    const LineReading::LastByte lastByte = [&](const Uuid& session) -> std::optional<Clock::time_point> {
        const auto found = busy.lastBytes.find(session);
        if (found == busy.lastBytes.end()) return std::nullopt;
        return found->second;
    };
    const auto lines = busy.list.lines();
    std::vector<Uuid> sessions;
    for (auto _ : state) {
        for (const auto& line : lines) {
            benchmark::DoNotOptimize(LineReading(line, busy.states, edge));
            // Clearing keeps the capacity, so once the vector has grown to the longest line,
            // refilling it allocates nothing.
            sessions.clear();
            for (const auto& row : line.rows) sessions.push_back(row.id);
            benchmark::DoNotOptimize(LineReading::age(sessions, busy.now, lastByte));
        }
    }
    // One iteration covers the whole list, so its time divided by this count is the cost per line.
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(ReadingsAndAgesOfEveryLine)->Unit(benchmark::kMicrosecond);

} // namespace
