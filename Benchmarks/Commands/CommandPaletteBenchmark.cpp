#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Commands/CommandPalette.h"

namespace {

using lumvane::CommandPalette;

// A thousand entries as a large palette holds them: rows and panes of many projects with long
// subtitles, some names outside ASCII, the settings pages and the actions.
std::vector<CommandPalette::Entry> thousandEntries() {
    std::vector<CommandPalette::Entry> entries;
    for (int index = 0; entries.size() < 1000 - lumvane::actionCount; ++index) {
        const std::string project = index % 7 == 0 ? "Caf\u00E9 r\u00E9seau " + std::to_string(index)
                                                   : "project-" + std::to_string(index);
        entries.push_back(CommandPalette::Entry::reaching(
            CommandPalette::Destination::pane(lumvane::Uuid::random()), "claude \u00B7 " + project,
            "Session \u00B7 Row " + std::to_string(index % 40 + 1) + " \u00B7 Pane 1 \u00B7 " + project +
                " \u00B7 Main, Side work",
            index % 5 == 0, std::nullopt, std::nullopt, {}, false));
    }
    for (const lumvane::Action action : lumvane::allActions)
        entries.push_back(CommandPalette::Entry::acting(action, std::nullopt, false, std::nullopt, std::nullopt,
                                                        std::nullopt));
    return entries;
}

// One keystroke at a time of a query typed into the search field, the last ones matching only by
// letters in order.
void groupsPerKeystroke(benchmark::State& state) {
    const CommandPalette palette(thousandEntries());
    const std::vector<std::string> typed{"s", "se", "ses", "sess", "sessi", "sessio", "session", "session w",
                                         "sesion wk", "zq"};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(palette.groups(typed[next]));
        next = next + 1 == typed.size() ? 0 : next + 1;
    }
}
BENCHMARK(groupsPerKeystroke)->Unit(benchmark::kMicrosecond);

// The entries are rebuilt every half second while the palette is open.
void preparePalette(benchmark::State& state) {
    const std::vector<CommandPalette::Entry> entries = thousandEntries();
    for (auto _ : state)
        benchmark::DoNotOptimize(CommandPalette(entries));
}
BENCHMARK(preparePalette)->Unit(benchmark::kMillisecond);

// A rebuild while open where one entry changed its title: the other entries' texts are taken over.
void preparePaletteFromEarlier(benchmark::State& state) {
    std::vector<CommandPalette::Entry> entries = thousandEntries();
    CommandPalette earlier(entries);
    bool renamed = false;
    for (auto _ : state) {
        renamed = !renamed;
        entries[5].title = renamed ? "renamed session" : "session";
        CommandPalette rebuilt(entries, earlier);
        benchmark::DoNotOptimize(rebuilt);
        earlier = std::move(rebuilt);
    }
}
BENCHMARK(preparePaletteFromEarlier)->Unit(benchmark::kMillisecond);

} // namespace
