#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/State/FontList.h"

namespace lumvane {
namespace {

// 300 families named like installed ones, some with accented and mixed-case names.
std::vector<std::string> families() {
    const char* stems[] = {"Mono", "Code", "Sans Mono", "Nerd Font", "Terminal", "Grotesk Mono", "Écrit", "Pro"};
    const char* heads[] = {"Fira", "JetBrains", "Source", "Iosevka", "DejaVu", "Liberation", "Noto", "Ubuntu",
                           "Hack", "Inconsolata", "Cascadia", "Victor", "Roboto", "IBM Plex", "Ōsaka"};
    std::vector<std::string> names;
    for (int i = 0; names.size() < 300; ++i)
        names.push_back(std::string(heads[i % 15]) + " " + stems[i % 8] + " " + std::to_string(i));
    return names;
}

// One keystroke in the filter field: the new filter, then what the window draws from it.
void typingAFilter(benchmark::State& state) {
    FontList list(families(), "Iosevka Mono 3", {{U'ш', U'i'}, {U'щ', U'o'}});
    const std::string typed[] = {"m", "mo", "mon", "mono", "mono ", "mono 1", "mono 12", "o", "ш", "шщ"};
    std::size_t key = 0;
    for (auto _ : state) {
        list.setFilter(typed[key++ % std::size(typed)]);
        benchmark::DoNotOptimize(list.rows());
        benchmark::DoNotOptimize(list.litIndex());
    }
}
BENCHMARK(typingAFilter)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
