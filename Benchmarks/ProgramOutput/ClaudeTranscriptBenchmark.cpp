#include "LumvaneCore/ProgramOutput/ClaudeTranscript.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

// A long conversation as the agent writes it: mostly assistant and tool traffic, one summary,
// the user's first prompt near the start.
std::string conversation(std::size_t lines) {
    std::string text = R"({"type":"summary","summary":"Login page repair","leafUuid":"u1"})" "\n";
    text += R"({"parentUuid":null,"isSidechain":false,"type":"user","message":{"role":"user","content":"Fix the login page"},"uuid":"u0"})" "\n";
    const std::string padding(400, 'x');
    for (std::size_t i = 0; i < lines; ++i) {
        if (i % 2 == 0)
            text += R"({"parentUuid":"p","isSidechain":false,"type":"assistant","message":{"role":"assistant","content":[{"type":"text","text":")" +
                    padding + R"("}]},"uuid":"a)" + std::to_string(i) + "\"}\n";
        else
            text += R"({"parentUuid":"p","isSidechain":false,"type":"user","message":{"role":"user","content":[{"type":"tool_result","content":")" +
                    padding + R"("}]},"uuid":"u)" + std::to_string(i) + "\"}\n";
    }
    return text;
}

void readWholeTranscript(benchmark::State& state) {
    const auto text = conversation(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        lumvane::ClaudeTranscript::Names names;
        benchmark::DoNotOptimize(names.read(text));
        benchmark::DoNotOptimize(names.title());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// A transcript file read by a fresh reader, as a restored session does once: the file is held a
// piece at a time, so this also shows what reading in pieces costs against reading from memory.
void readTranscriptFile(benchmark::State& state) {
    const auto text = conversation(static_cast<std::size_t>(state.range(0)));
    const auto path = std::filesystem::temp_directory_path() /
                      ("lumvane-transcript-benchmark-" + std::to_string(::getpid()) + ".jsonl");
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        lumvane::ClaudeTranscript::Reader reader(path);
        reader.read();
        benchmark::DoNotOptimize(reader.names.title());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

} // namespace

BENCHMARK(readWholeTranscript)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(readTranscriptFile)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
