// The settings window's answer to the font list's keys with 300 families: a browsing arrow (the
// lit row moves, the sample and the list follow, the commit is scheduled) and a character typed
// into the filter (the list is matched and rebuilt), each with the whole window's redraw. Needs a
// display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "Lumvane/SettingsWindow/SettingsWindow.h"
#include "LumvaneCore/Commands/LocalControlPress.h"

#include "../Sidebar/DisplayReady.h"

namespace lumvane {
namespace {

constexpr int familyCount = 300;

std::vector<std::string> families() {
    std::vector<std::string> made;
    for (int index = 0; index < familyCount; ++index)
        made.push_back("Family " + std::to_string(1000 + index));
    return made;
}

struct Shown {
    SettingsWindow window{AppSettings{}, nullptr, families()};

    Shown() {
        window.show(nullptr);
        while (window.root().get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
    }
    ~Shown() { window.commitFont(); }

    bool press(std::uint16_t code) {
        return window.picker().pressed(LocalKeyboardView::Press{code, Modifiers{}, 0, false});
    }
};

void browsingKeyWith300Families(benchmark::State& state) {
    if (!displayReady(state))
        return;
    Shown shown;
    using Code = LocalControlPress::Code;
    // Down to the middle of the list first, then back and forth there.
    for (int step = 0; step < familyCount / 2; ++step)
        static_cast<void>(shown.press(Code::downArrow));
    bool down = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shown.press(down ? Code::downArrow : Code::upArrow));
        down = !down;
    }
    state.counters["families"] = static_cast<double>(shown.window.fonts().installed().size());
    state.counters["restPending"] = shown.window.restPending() ? 1 : 0;
}
BENCHMARK(browsingKeyWith300Families)->Unit(benchmark::kMicrosecond);

void typedFilterCharacterWith300Families(benchmark::State& state) {
    if (!displayReady(state))
        return;
    Shown shown;
    // Each character narrows the list and the next one's removal widens it again.
    const std::string texts[] = {"Family 1", "Family 12"};
    std::size_t typed = 0;
    for (auto _ : state)
        shown.window.picker().edited(texts[typed++ % 2]);
    state.counters["rowsShown"] = static_cast<double>(shown.window.fonts().rows().size());
}
BENCHMARK(typedFilterCharacterWith300Families)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
