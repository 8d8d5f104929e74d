/*
 * Measures the decisions for a key going down and up again, cycling through a prepared list of
 * presses. The path chosen for a press feeds the key-down record in the release tracker, and the
 * key-up then asks that same tracker, which lives across all iterations. Preparing the list stays
 * outside the timed loop.
 */
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Commands/ChordReleases.h"
#include "LumvaneCore/Commands/InputOwnership.h"

namespace {

struct Press {
    std::uint16_t code;
    lumvane::Modifiers held;
    lumvane::InputOwnership::Focus focus;
};

// Typing into the terminal, bound and unbound command chords, a settings field's editing keys.
std::vector<Press> presses() {
    using lumvane::InputOwnership;
    using lumvane::Modifiers;
    std::vector<Press> all;
    const InputOwnership::Focus focuses[] = {InputOwnership::Focus::terminal(), InputOwnership::Focus::local(),
                                             InputOwnership::Focus::workspace(),
                                             InputOwnership::Focus::settings(true)};
    // Codes 0, 3 and so on to 126 make 43 keys; with 3 modifier sets and 4 focuses that is 516
    // presses.
    for (const auto& focus : focuses)
        for (std::uint16_t code = 0; code < 128; code += 3)
            for (const Modifiers held : {Modifiers{}, Modifiers::command, Modifiers::shift | Modifiers::command})
                all.push_back({code, held, focus});
    return all;
}

// What the key monitor decides for one key press: its path, then the receipt of its key-down and
// the answer at its key-up.
void keyPressDecision(benchmark::State& state) {
    using lumvane::InputOwnership;
    const lumvane::Keymap& keymap = lumvane::Keymap::standard();
    const std::vector<Press> all = presses();
    lumvane::ChordReleases releases;
    std::uint64_t surface = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Press& press = all[next];
        const InputOwnership::Path path = InputOwnership::path(press.code, press.held, press.focus, keymap);
        const bool terminal = path == InputOwnership::Path::terminal();
        releases.down(press.code, path.isApp(), 1, surface, terminal,
                      press.held.contains(lumvane::Modifiers::command));
        // The key-up is reported in a statement of its own, since to the right of the || below it
        // would be skipped whenever the other answer was already true.
        bool withheld = releases.up(press.code, 1, surface, press.focus.isTerminal());
        withheld = withheld || InputOwnership::retainsRelease(press.held, press.focus);
        benchmark::DoNotOptimize(withheld);
        next = next + 1 == all.size() ? 0 : next + 1;
        // Adds one only when the list wraps, so a key's down and up share a surface number and the
        // next pass uses a new one.
        surface += next == 0;
    }
}
BENCHMARK(keyPressDecision);

} // namespace
