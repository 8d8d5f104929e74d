#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace {

// Every key with every modifier combination: bound chords, the alias and presses that are not ours,
// as a key monitor sees them.
std::vector<lumvane::Key> everyChord() {
    std::vector<lumvane::Key> keys;
    for (const lumvane::PhysicalKey key : lumvane::allPhysicalKeys)
        for (int held = 0; held < 16; ++held)
            keys.push_back({key, lumvane::Modifiers{held}});
    return keys;
}

// Runs on every key press.
void actionForKey(benchmark::State& state) {
    const lumvane::Keymap& map = lumvane::Keymap::standard();
    const std::vector<lumvane::Key> keys = everyChord();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.action(keys[next]));
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(actionForKey);

// Runs for every item of every menu validation and for every palette and shortcut-map row.
void keyLabelsText(benchmark::State& state) {
    const lumvane::KeyLabels labels({{lumvane::PhysicalKey::z, "y"}, {lumvane::PhysicalKey::y, "z"}},
                                    lumvane::KeyLabels::ansi().caps());
    const auto& bindings = lumvane::Keymap::standard().bindings();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(labels.text(bindings[next].second));
        next = next + 1 == bindings.size() ? 0 : next + 1;
    }
}
BENCHMARK(keyLabelsText);

} // namespace
