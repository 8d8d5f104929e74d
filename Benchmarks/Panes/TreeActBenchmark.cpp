/*
 * Measures how long the pane-tree actions take to be answered for one unchanging place. The place
 * bundles a row's tree, the frames computed from that tree and a neighbouring row, and it is built
 * once before the loop. One iteration asks about all ten actions, so the reported time is for the
 * ten together.
 */
#include <array>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Panes/TreeAct.h"

namespace {

using lumvane::Action;
using lumvane::PaneFrames;
using lumvane::PaneTree;
using lumvane::TreeAct;
using lumvane::Uuid;

constexpr std::array treeActs{
    Action::newSessionRight, Action::newSessionRightChoosing, Action::newSessionDown, Action::newSessionDownChoosing,
    Action::joinRows,        Action::separateSession,         Action::focusPaneLeft,  Action::focusPaneRight,
    Action::focusPaneUp,     Action::focusPaneDown,
};

// A four-pane row (two columns of two) with a free neighbour below: what a menu or the palette
// asks about the focused pane, once for every pane-tree action.
TreeAct::Place fourPaneRow() {
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), d = Uuid::random();
    using Node = PaneTree::Node;
    // Panes a and b stack in the left column, c and d in the right. The focus is on d at the
    // bottom right, so there are panes to its left and above it but none to its right or below.
    const PaneTree tree(Uuid::random(),
                        Node::branch(PaneTree::Direction::right, 0.5,
                                     Node::branch(PaneTree::Direction::down, 0.5, Node::pane(a), Node::pane(b)),
                                     Node::branch(PaneTree::Direction::down, 0.5, Node::pane(c), Node::pane(d))),
                        d);
    PaneFrames frames(tree, {0, 0, 1600, 1000}, {8, 17}, {6, 6, 28, 6}, 4);
    const Uuid other = Uuid::random();
    // The frames are computed from this same tree, so a change to the tree's shape has to come
    // before them.
    return TreeAct::Place::main({.tree = tree,
                                 .frames = std::move(frames),
                                 .neighbour = PaneTree(Uuid::random(), Node::pane(other), other),
                                 .neighbourInProject = true});
}

void TenAnswersForOnePlace(benchmark::State& state) {
    const auto place = fourPaneRow();
    for (auto _ : state) {
        for (auto action : treeActs) benchmark::DoNotOptimize(TreeAct::answer(action, place));
    }
}
BENCHMARK(TenAnswersForOnePlace)->Unit(benchmark::kMicrosecond);

} // namespace
