#include <benchmark/benchmark.h>

#include "LumvaneCore/Commands/CommandAnswer.h"
#include "LumvaneCore/Commands/CommandCatalog.h"

namespace {

using namespace lumvane;

Uuid numbered(std::uint8_t number) {
    Uuid::Bytes bytes{};
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    bytes[15] = number;
    return Uuid(bytes);
}

// A main-window row of two panes with a neighbour to join, as a menu validation sees it.
TreeAct::Context joinedRow() {
    PaneTree tree(numbered(40),
                  PaneTree::Node::branch(PaneTree::Direction::right, 0.5, PaneTree::Node::pane(numbered(1)),
                                         PaneTree::Node::pane(numbered(2))),
                  numbered(1));
    PaneFrames frames(tree, Rect{0, 0, 1400, 900}, Size{8, 16}, PaneFrames::Chrome::zero(), 1);
    TreeAct::Context context{.tree = std::move(tree), .frames = std::move(frames)};
    context.neighbour = PaneTree(numbered(41), PaneTree::Node::pane(numbered(3)), numbered(3));
    context.neighbourInProject = true;
    return context;
}

// Every action answered in one context: the palette and the shortcut map do this every half second.
void resolveEveryAction(benchmark::State& state) {
    const CommandContext context(WindowRound::Window::main(), numbered(51), numbered(101),
                                 SidebarSelection::session(numbered(1)), SessionList::Line::ID::joined(numbered(40)));
    const CommandAnswer::Facts facts(context, "Work", "Tools", "api", false, false, false,
                                     TreeAct::Place::main(joinedRow()), std::nullopt);
    const KeyLabels& labels = KeyLabels::ansi();
    for (auto _ : state) {
        for (const Action action : CommandCatalog::actions())
            benchmark::DoNotOptimize(CommandAnswer::resolve(action, facts, true, Keymap::standard(), labels, std::nullopt));
    }
}
BENCHMARK(resolveEveryAction)->Unit(benchmark::kMicrosecond);

} // namespace
