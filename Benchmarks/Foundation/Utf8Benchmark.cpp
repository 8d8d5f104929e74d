/*
 * Measures decoding throughput over about a mebibyte of text mixing one- to four-byte sequences.
 */
#include <string>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Foundation/Utf8Decoder.h"

// The streaming decoder sits under every scanner that reads terminal output.
static void decodeMixedText(benchmark::State& state) {
    std::string text;
    while (text.size() < (1 << 20))
        text += "plain ascii line with a quote \xE2\x80\x9D and caf\xC3\xA9 \xF0\x9F\x98\x80\n";
    char32_t checksum = 0;
    for (auto _ : state) {
        // A fresh decoder starts each pass; the text ends on a whole line, so no sequence is cut
        // off.
        lumvane::Utf8Decoder decoder;
        decoder.feed(text, [&](char32_t c) { checksum += c; });
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(decodeMixedText);
