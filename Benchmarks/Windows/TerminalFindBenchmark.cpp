// One find step with receipts off, against the engine's own search of the same text: the step
// is the controller's search (checks, ticket, state and bar update) around the engine's. Target:
// under 20 µs beyond the engine's search. The engine's search costs hundreds of microseconds
// (showing the match claims the primary selection, a round trip to the display server) and varies
// with the load, so two separate means cannot resolve the step's own part: StepBeyondTheEngine
// times a step and an engine search one after the other in each iteration and reports their
// difference. Needs a display (run under xvfb-run with GSK_RENDERER=cairo; xdotool moves the pointer
// in so that the window is active).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include "../GtkDisplay.h"

#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/TerminalFindController.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

namespace t = lumvane::testing;

// A window with one pane of a terminal fed a screen of text, and find open on it.
struct OpenFind {
    OpenFind() {
        session = std::make_shared<TerminalSession>(Session(t::id(1), SessionKind::terminal, "/tmp"), true,
                                                    [](const Diagnostics::Event&) {});
        window.set_default_size(1000, 700);
        view = std::make_unique<JoinedPaneView>(Keymap::standard());
        view->canStartRestored = false;
        window.set_child(*view);
        window.present();
        while (view->get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
        static_cast<void>(std::system("xdotool mousemove 200 200"));
        while (!window.is_active())
            g_main_context_iteration(nullptr, TRUE);
        view->show(PaneTree(t::id(200), t::pane(1), t::id(1)), {session}, SessionList(), std::nullopt);
        while (!view->frames())
            g_main_context_iteration(nullptr, TRUE);
        for (int line = 0; line < 30; ++line)
            session->terminal()->feed("alpha beta gamma delta " + std::to_string(line) + "\r\n");
        view->openFind(session);
        view->terminalFind().bar().field().set_text("beta");
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
    ~OpenFind() {
        view->terminalFind().dismiss(false);
        view.reset();
        window.destroy();
    }

    std::shared_ptr<TerminalSession> session;
    Gtk::Window window;
    std::unique_ptr<JoinedPaneView> view;
};

void EngineSearch(benchmark::State& state) {
    if (!started(state))
        return;
    OpenFind find;
    auto& terminal = *find.session->terminal();
    for (auto _ : state)
        benchmark::DoNotOptimize(terminal.find("beta", TerminalView::Direction::forward));
}

void FindStep(benchmark::State& state) {
    if (!started(state))
        return;
    OpenFind find;
    auto& controller = find.view->terminalFind();
    if (!controller.hasQuery()) {
        state.SkipWithError("the find did not open with its query");
        return;
    }
    for (auto _ : state)
        controller.search(TerminalFind::Direction::next);
    if (controller.state()->status() != TerminalFind::Status::found)
        state.SkipWithError("the step found nothing");
}

// An iteration's time is the step's less the engine search beside it; single iterations may come
// out below zero, which is left in so that the mean is not biased upwards.
void StepBeyondTheEngine(benchmark::State& state) {
    if (!started(state))
        return;
    OpenFind find;
    auto& controller = find.view->terminalFind();
    auto& terminal = *find.session->terminal();
    if (!controller.hasQuery()) {
        state.SkipWithError("the find did not open with its query");
        return;
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        controller.search(TerminalFind::Direction::next);
        const auto stepped = Clock::now();
        benchmark::DoNotOptimize(terminal.find("beta", TerminalView::Direction::forward));
        const auto searched = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((stepped - start) - (searched - stepped)).count());
    }
    if (controller.state()->status() != TerminalFind::Status::found)
        state.SkipWithError("the step found nothing");
}

BENCHMARK(EngineSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindStep)->Unit(benchmark::kMicrosecond);
// A fixed count: the manual time is a small part of the real one, from which the runner would
// otherwise pick an iteration count that runs for minutes.
BENCHMARK(StepBeyondTheEngine)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(10000);

} // namespace
} // namespace lumvane
