// The joined view of four panes over real shells when its window is resized. A settle applies the
// held room: the frames are measured, the four terminals resized (each a new grid for its
// emulator and its program) and the chrome placed; target one 8 ms frame. A pass while a size is
// held moves only origins, clips and chrome; target under 2 ms. Needs a display (run under xvfb-run
// with GSK_RENDERER=cairo).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtkmm/window.h>

#include "../GtkDisplay.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

namespace t = lumvane::testing;

// Four running shells in a joined view at 1200 × 800, every terminal at its settled size.
class FourPanes {
public:
    FourPanes() {
        setenv("SHELL", "/bin/sh", 1);
        for (std::uint8_t number = 1; number <= 4; ++number)
            sessions_.push_back(std::make_shared<TerminalSession>(
                Session(t::id(number), SessionKind::terminal, "/tmp"), true, [](const Diagnostics::Event&) {}));
        window_.set_default_size(1200, 800);
        window_.set_child(view);
        window_.present();
        while (view.get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
        allocate(1200, 800);
        view.show(PaneTree(t::id(200), t::right(0.5, t::down(0.5, t::pane(1), t::pane(4)),
                                                t::down(0.5, t::pane(2), t::pane(3))),
                           t::id(1)),
                  sessions_, SessionList(), std::nullopt);
        while (!view.frames())
            g_main_context_iteration(nullptr, TRUE);
    }
    ~FourPanes() {
        for (auto& session : sessions_)
            static_cast<void>(session->end(Diagnostics::Ending::closed));
        view.release();
        window_.destroy();
    }

    void allocate(int width, int height) { view.size_allocate(Gtk::Allocation(0, 0, width, height), -1); }

    bool running() const {
        for (const auto& session : sessions_)
            if (!session->terminal()->isRunning())
                return false;
        return true;
    }

    // Every terminal stands at the size its frame gives it.
    bool terminalsAtTheirFrames() const {
        for (const auto& session : sessions_)
            if (ManualLayout::frameOf(*session->terminal()).size() !=
                view.frames()->terminals().at(session->session.id).size())
                return false;
        return true;
    }

    int columns(int index) const { return sessions_[index]->terminal()->columns(); }

    JoinedPaneView view{Keymap::standard()};

private:
    std::vector<std::shared_ptr<TerminalSession>> sessions_;
    Gtk::Window window_;
};

void SettleAfterAResize(benchmark::State& state) {
    if (!started(state))
        return;
    FourPanes panes;
    if (!panes.running()) {
        state.SkipWithError("the shells did not start");
        return;
    }
    bool wide = false;
    for (auto _ : state) {
        state.PauseTiming();
        wide = !wide;
        panes.allocate(wide ? 1100 : 1200, wide ? 740 : 800);
        state.ResumeTiming();
        panes.view.settle();
    }
    if (panes.view.geometry().pending || !panes.terminalsAtTheirFrames())
        state.SkipWithError("a settle left a terminal away from its frame");
}
BENCHMARK(SettleAfterAResize)->Unit(benchmark::kMillisecond);

void HeldLayoutPass(benchmark::State& state) {
    if (!started(state))
        return;
    FourPanes panes;
    const int columns = panes.columns(0);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        panes.allocate(wide ? 1190 : 1180, wide ? 790 : 780);
    }
    if (!panes.view.geometry().pending || panes.columns(0) != columns)
        state.SkipWithError("the terminals were resized while the size was held");
}
BENCHMARK(HeldLayoutPass)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
