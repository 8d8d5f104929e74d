#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "Lumvane/Engine/HardwareKeys.h"
#include "Lumvane/Shell/KeyRoad.h"

// Every allocation of the program is counted, so the benchmark shows that a key press makes none.
// The replacements pair malloc with free themselves; GCC takes the pair for the built-in new and
// delete once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::uint64_t> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using lumvane::InputOwnership;
using lumvane::KeyRoad;

struct Press {
    std::uint32_t keycode;
    Gdk::ModifierType state;
    InputOwnership::Focus focus;
};

// Letters, digits and arrows typed into the terminal, with and without Ctrl; bound and unbound
// Super and Ctrl+Shift chords; the same keys in a sheet's entry and over the settings window.
std::vector<Press> presses() {
    const InputOwnership::Focus focuses[] = {InputOwnership::Focus::terminal(), InputOwnership::Focus::local(),
                                             InputOwnership::Focus::settings(true)};
    const Gdk::ModifierType states[] = {Gdk::ModifierType{}, Gdk::ModifierType::CONTROL_MASK,
                                        Gdk::ModifierType::SUPER_MASK,
                                        Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::SHIFT_MASK};
    std::vector<Press> all;
    for (const auto& focus : focuses)
        for (std::uint16_t code = 0; code <= 50; ++code)
            if (const auto keycode = lumvane::HardwareKeys::xkbKeycode(code); keycode && !KeyRoad::isModifierCode(code))
                for (const auto state : states)
                    all.push_back({*keycode, state, focus});
    return all;
}

// The core of one key press and its release: keycode and state to the decision, with the
// receipts, the key map's reading and a performer that takes every chord. No GTK delivery, no
// focus walk: the focus is given.
void keyPressAndRelease(benchmark::State& state) {
    const std::vector<Press> all = presses();
    KeyRoad road;
    const Press* current = all.data();
    const std::function<bool(const lumvane::KeyPress&)> intercept = [](const lumvane::KeyPress&) { return false; };
    const std::function<InputOwnership::Focus()> focus = [&current] { return current->focus; };
    const std::function<KeyRoad::Performed(lumvane::Action)> perform = [](lumvane::Action) {
        return KeyRoad::Performed::done;
    };
    const KeyRoad::Hooks hooks{lumvane::Keymap::standard(), intercept, focus, perform};
    std::size_t next = 0;
    std::uint32_t time = 0;
    const std::uint64_t before = allocations.load();
    for (auto _ : state) {
        current = &all[next];
        const auto pressed = road.press(current->keycode, current->state, 0, ++time, {1, 1}, hooks);
        const auto released = road.release(current->keycode, current->state, {1, 1}, focus);
        benchmark::DoNotOptimize(pressed.delivery);
        benchmark::DoNotOptimize(released.delivery);
        next = next + 1 == all.size() ? 0 : next + 1;
    }
    state.counters["allocations per press"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(keyPressAndRelease);

} // namespace
