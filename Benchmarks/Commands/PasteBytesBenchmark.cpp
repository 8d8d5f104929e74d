#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Commands/PasteBytes.h"

namespace {

// Ten megabytes of mixed pasted text: code with tabs and line breaks, accented and CJK text,
// emoji, and now and then an escape sequence that the filter has to take out.
std::string largePaste() {
    const std::string piece = "for (int i = 0; i < n; ++i) {\n\tsum += caf\xc3\xa9[i]; // \xe4\xb8\xad\xe6\x96\x87 "
                              "\xf0\x9f\x98\x80\r\n}\x1b[201~\n";
    std::string text;
    text.reserve(10 * 1024 * 1024 + piece.size());
    while (text.size() < 10 * 1024 * 1024)
        text += piece;
    return text;
}

void bracketedPaste(benchmark::State& state) {
    const std::string text = largePaste();
    for (auto _ : state)
        benchmark::DoNotOptimize(lumvane::PasteBytes::bytes(text, true));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(bracketedPaste)->Unit(benchmark::kMillisecond);

} // namespace
