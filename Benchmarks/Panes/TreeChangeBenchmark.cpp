/*
 * Measures single changes to a large pane layout: opening, joining, closing, separating, dropping
 * and repairing. The benchmarks hand a change to one shared helper, which builds the busy state,
 * checks that the change is accepted and then times it. The state is const and a change returns
 * its result, so iterations start from the same layout. Sessions are picked by their index in the
 * order, where project p owns 20p to 20p + 19.
 */
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Panes/TreeChange.h"

namespace {

using lumvane::PaneTree;
using lumvane::TreeChange;
using lumvane::Uuid;

// A busy run: 200 sessions of 10 projects, each project's sessions together in the order and
// its first six joined into two rows of three; 4 windows, two showing a row and two a session.
struct Busy {
    std::vector<Uuid> projects;
    std::unordered_map<Uuid, Uuid> owners;
    TreeChange::State state;
    TreeChange::Layout layout{{0, 0, 1600, 1000}, {}, {8, 17}, {6, 6, 28, 6}, 4};

    Busy() {
        for (int project = 0; project < 10; ++project) {
            projects.push_back(Uuid::random());
            std::vector<Uuid> sessions;
            for (int session = 0; session < 20; ++session) {
                sessions.push_back(Uuid::random());
                owners.emplace(sessions.back(), projects.back());
                state.order.push_back(sessions.back());
            }
            // Sessions 0 to 2 form one row and 3 to 5 the other, leaving 6 to 19 unjoined. A row
            // has its first session on the left and the other two stacked on the right. Project
            // p's rows are trees 2p and 2p + 1.
            for (int start : {0, 3}) {
                auto root = PaneTree::Node::branch(
                    PaneTree::Direction::right, 0.5, PaneTree::Node::pane(sessions[start]),
                    PaneTree::Node::branch(PaneTree::Direction::down, 0.4, PaneTree::Node::pane(sessions[start + 1]),
                                           PaneTree::Node::pane(sessions[start + 2])));
                state.joined.trees.emplace_back(Uuid::random(), root, sessions[start]);
            }
        }
        for (std::uint64_t window = 1; window <= 4; ++window) {
            // Reads the trees and the order, so it must follow the loop that fills them. Windows 1
            // and 2 show trees 4 and 8, the first rows of projects 2 and 4; windows 3 and 4 show
            // the unjoined sessions 130 and 170.
            const auto& shown = window <= 2 ? state.joined.trees[window * 4].panes()
                                            : std::vector<Uuid>{state.order[window * 40 + 10]};
            state.windows.push_back({window, {shown.begin(), shown.end()}, shown.front()});
            layout.windows.emplace(window, lumvane::Rect{0, 0, 900, 700});
        }
    }

    TreeChange::ProjectOf projectOf() const {
        // The returned function refers to this object's owners, so it must not outlive the Busy it
        // came from.
        return [this](const Uuid& session) -> std::optional<Uuid> {
            auto found = owners.find(session);
            if (found == owners.end()) return std::nullopt;
            return found->second;
        };
    }
};

// One change over the busy run; a refused change would measure the refusal, not the change.
template <typename Change>
void measure(benchmark::State& run, const Change& change) {
    const Busy busy;
    const auto project = busy.projectOf();
    if (!change(busy, project)) {
        run.SkipWithError("the change was refused");
        return;
    }
    for (auto _ : run) benchmark::DoNotOptimize(change(busy, project));
}

using Project = TreeChange::ProjectOf;

// Every pane-tree action and every repair of the model makes one change.
void openingBeside(benchmark::State& run) {
    const auto session = Uuid::random();
    measure(run, [&](const Busy& busy, const Project& project) {
        const auto& pane = busy.state.order[101];
        // The new session is not among the owners, so the lookup is wrapped to place it in the
        // project of the pane it opens beside.
        auto owner = [&](const Uuid& id) { return id == session ? project(pane) : project(id); };
        return TreeChange::opening(session, pane, PaneTree::Direction::right, busy.state, busy.layout, owner);
    });
}
BENCHMARK(openingBeside)->Unit(benchmark::kMicrosecond);

void joining(benchmark::State& run) {
    measure(run, [](const Busy& busy, const Project& project) {
        // Index 100 is the first session of project 5, whose second row, 103 to 105, comes next in
        // the order.
        return TreeChange::joining(busy.state.order[100], busy.state, busy.layout, project);
    });
}
BENCHMARK(joining)->Unit(benchmark::kMicrosecond);

void closing(benchmark::State& run) {
    measure(run, [](const Busy& busy, const Project& project) {
        // Index 121 is the upper right pane of project 6's first row, a row that no window shows.
        return TreeChange::closing(busy.state.order[121], busy.state, busy.layout, project);
    });
}
BENCHMARK(closing)->Unit(benchmark::kMicrosecond);

void separating(benchmark::State& run) {
    measure(run, [](const Busy& busy, const Project& project) {
        return TreeChange::separating(busy.state.order[141], busy.state, busy.layout, project);
    });
}
BENCHMARK(separating)->Unit(benchmark::kMicrosecond);

void dropping(benchmark::State& run) {
    measure(run, [](const Busy& busy, const Project& project) {
        // Both belong to project 7: 159 is its last session and unjoined, 143 the left pane of its
        // second row.
        return TreeChange::dropping(busy.state.order[159], busy.state.order[143], busy.state, busy.layout, std::nullopt,
                                    project);
    });
}
BENCHMARK(dropping)->Unit(benchmark::kMicrosecond);

// The model's repair after its sessions changed: the live state as its own candidate.
void repairing(benchmark::State& run) {
    measure(run, [](const Busy& busy, const Project& project) {
        // Wrapped in an optional because the helper tests the result; this one is never empty, so
        // the run is not skipped.
        return std::optional(TreeChange(busy.state, busy.state, busy.layout, project));
    });
}
BENCHMARK(repairing)->Unit(benchmark::kMicrosecond);

} // namespace
