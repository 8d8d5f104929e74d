#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Foundation/Base64.h"
#include "LumvaneCore/ProgramOutput/ProgramNotice.h"
#include "LumvaneCore/ProgramOutput/ProgramStatus.h"
#include "LumvaneCore/ProgramOutput/TitleScanner.h"
#include "LumvaneCore/ProgramOutput/VorelSessionVariable.h"

// The title scanner reads every output byte of a session on the main thread, ahead of the
// emulator; the payload parsers run for each sequence the emulator hands over. Both are measured
// over the same 64 MiB of output as a busy session writes it: compiler and test logs, coloured
// listings, prompts that retitle the window, agents that report their status, UTF-8 throughout.

namespace {

constexpr std::size_t streamSize = 64u << 20;

struct Osc {
    int command;
    std::string payload;
};

struct Output {
    std::string bytes;
    std::vector<Osc> sequences;
    // The title changes the scanner must find in the bytes.
    std::size_t titles = 0;
};

class Writer {
public:
    Output write() {
        while (output_.bytes.size() < streamSize)
            line();
        return std::move(output_);
    }

private:
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }

    void text(std::string_view bytes) { output_.bytes.append(bytes); }

    void osc(int command, std::string payload, bool bell) {
        text("\x1b]" + std::to_string(command) + ";" + payload + (bell ? "\x07" : "\x1b\\"));
        if (command == 0 || command == 2)
            ++output_.titles;
        output_.sequences.push_back({command, std::move(payload)});
    }

    void words(std::size_t count) {
        static constexpr std::string_view plain[] = {
            "warning:", "unused", "variable", "src/main.cpp:42:17", "note:", "in", "function", "build",
            "passed", "[100%]", "Linking", "CXX", "executable", "tests", "-rw-r--r--", "README.md", "1.2K",
            "Dec", "27", "16:30", "ok", "=>", "{", "}", "return", "std::string_view"};
        static constexpr std::string_view wide[] = {
            "caf\xC3\xA9", "\xE2\x80\x9Cquoted\xE2\x80\x9D", "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80", "\xE2\x94\x82",
            "\xC2\xA9 2026", "na\xC3\xAFve", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x9A\x80", "\xE2\x9C\x93",
            "\xC2\xA0", "\xE2\x80\xA6"};
        for (std::size_t index = 0; index < count; ++index) {
            if (index > 0)
                text(" ");
            text(chance(12) ? wide[pick(std::size(wide))] : plain[pick(std::size(plain))]);
        }
    }

    void colour() {
        static constexpr std::string_view sgr[] = {"\x1b[1;31m", "\x1b[32m", "\x1b[38;5;208m", "\x1b[1m",
                                                   "\x1b[38;2;255;128;0m", "\x1b[4m", "\x1b[90m"};
        text(sgr[pick(std::size(sgr))]);
    }

    void prompt() {
        static constexpr std::string_view folders[] = {"~/dev/app", "~/dev/app/src/ui", "/etc", "~", "~/dev/caf\xC3\xA9"};
        const std::string_view folder = folders[pick(std::size(folders))];
        osc(0, "me@host: " + std::string(folder), true);
        text("\x1b[1;32mme@host\x1b[0m:\x1b[1;34m" + std::string(folder) + "\x1b[0m$ ");
    }

    void report() {
        switch (pick(6)) {
        case 0:
            osc(7501, "state=working:progress=" + std::to_string(pick(101)) + ":app=claude:id=agent/sub-" +
                          std::to_string(pick(4)) + ":title=" + lumvane::Base64::encode("Running the tests"),
                false);
            break;
        case 1: osc(7501, "state=blocked:kind=permission:app=claude", false); break;
        case 2: osc(9, "4;1;" + std::to_string(pick(101)), true); break;
        case 3: osc(9, "Build finished", true); break;
        case 4: osc(777, "notify;Claude;Waiting for your answer", true); break;
        default:
            osc(1337, "SetUserVar=vorel_session=" + lumvane::Base64::encode("0b5e6f0a-3c1d-4e2f-9a8b-7c6d5e4f3a2b"),
                true);
        }
    }

    void line() {
        ++lines_;
        if (lines_ % 40 == 0)
            prompt();
        if (lines_ % 25 == 0)
            report();
        if (lines_ % 500 == 0) {
            text("\x1b[23;0t\x1b[?1049h\x1b[H\x1b[2J");
            ++output_.titles;
            osc(2, "vim README.md", true);
        }
        const std::size_t parts = 1 + pick(4);
        for (std::size_t part = 0; part < parts; ++part) {
            if (chance(45))
                colour();
            words(1 + pick(6));
            if (chance(45))
                text("\x1b[0m");
            text(" ");
        }
        text(chance(10) ? "\x1b[K\r\n" : "\r\n");
    }

    std::mt19937_64 random_{20261227};
    Output output_;
    std::uint64_t lines_ = 0;
};

const Output& output() {
    static const Output made = Writer().write();
    return made;
}

void reportRate(benchmark::State& state, std::size_t bytesPerIteration, const char* name) {
    const double bytes = static_cast<double>(bytesPerIteration) * static_cast<double>(state.iterations());
    state.counters[name] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

// The session hands the scanner what one read of the pseudo-terminal gave and empties the queue
// once the engine has fed the chunk.
void scanTerminalOutput(benchmark::State& state) {
    const std::string_view stream = output().bytes;
    const auto chunk = static_cast<std::size_t>(state.range(0));
    const auto owner = lumvane::TitleScanner::Owner::own();
    std::size_t titles = 0;
    for (auto _ : state) {
        lumvane::TitleScanner scanner;
        titles = 0;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            scanner.read(stream.substr(at, chunk), owner);
            titles += scanner.queued().size();
            scanner.emptyQueue();
        }
        benchmark::DoNotOptimize(titles);
    }
    if (titles != output().titles)
        state.SkipWithError("the scanner missed title changes");
    reportRate(state, stream.size(), "MB");
    state.counters["titles"] = static_cast<double>(titles);
}
BENCHMARK(scanTerminalOutput)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

bool isTitle(const Osc& sequence) { return sequence.command == 0 || sequence.command == 2; }

// Whether the parser of the sequence took its payload: every payload the writer makes is one a
// program really sends, so a refusal means the benchmark measures a parser's early way out.
bool accepted(const Osc& sequence) {
    switch (sequence.command) {
    case 7501:
        return std::holds_alternative<lumvane::ProgramStatus::Report>(
            lumvane::ProgramStatus::parse(sequence.payload).value);
    case 9:
        return !std::holds_alternative<lumvane::ProgramNotice::Parsed::Ignored>(
            lumvane::ProgramNotice::osc9(sequence.payload).value);
    case 777:
        return !std::holds_alternative<lumvane::ProgramNotice::Parsed::Ignored>(
            lumvane::ProgramNotice::osc777(sequence.payload).value);
    case 1337: return lumvane::VorelSessionVariable::parse(sequence.payload).has_value();
    default: return false;
    }
}

// The parsers over every status, notice, progress and user-variable payload of the stream. The
// "stream MB" rate is the output those payloads came in, per second of parsing: the share of
// the parsers in the cost of a byte of output.
void parseOscPayloads(benchmark::State& state) {
    std::size_t payloads = 0;
    std::size_t payloadBytes = 0;
    for (const auto& sequence : output().sequences) {
        if (!isTitle(sequence)) {
            ++payloads;
            payloadBytes += sequence.payload.size();
        }
    }
    std::size_t taken = 0;
    for (auto _ : state) {
        taken = 0;
        for (const auto& sequence : output().sequences)
            taken += isTitle(sequence) ? 0 : accepted(sequence);
        benchmark::DoNotOptimize(taken);
    }
    if (taken != payloads)
        state.SkipWithError("a parser refused a payload the stream is made of");
    reportRate(state, payloadBytes, "payload MB");
    reportRate(state, output().bytes.size(), "stream MB");
}
BENCHMARK(parseOscPayloads)->Unit(benchmark::kMillisecond);

} // namespace
