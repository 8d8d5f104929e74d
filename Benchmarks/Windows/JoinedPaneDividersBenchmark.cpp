// One step of a pointer drag of a divider on a joined view of four panes: the dragged tree is
// measured and every pane's chrome placed again (the terminals keep their size until the release).
// Target: under 2 ms a step. Needs a display (run under xvfb-run with GSK_RENDERER=cairo).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/JoinedPaneViewGutter.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

namespace t = lumvane::testing;

void DividerDragStep(benchmark::State& state) {
    if (!gtk_init_check()) {
        state.SkipWithError("no display");
        return;
    }
    Gtk::init_gtkmm_internals();
    std::vector<std::shared_ptr<TerminalSession>> sessions;
    for (std::uint8_t number = 1; number <= 4; ++number)
        sessions.push_back(std::make_shared<TerminalSession>(Session(t::id(number), SessionKind::terminal, "/tmp"),
                                                             true, [](const Diagnostics::Event&) {}));
    const PaneTree tree(t::id(200), t::right(0.5, t::down(0.5, t::pane(1), t::pane(4)), t::down(0.5, t::pane(2), t::pane(3))),
                        t::id(1));
    Gtk::Window window;
    window.set_default_size(1200, 800);
    auto view = std::make_unique<JoinedPaneView>(Keymap::standard());
    view->canStartRestored = false;
    window.set_child(*view);
    window.present();
    while (view->get_width() == 0)
        g_main_context_iteration(nullptr, TRUE);
    view->show(tree, sessions, SessionList(), std::nullopt);
    while (view->gutters().empty() || !view->frames())
        g_main_context_iteration(nullptr, TRUE);
    const Rect gutter = ManualLayout::frameOf(*view->gutters().front());
    const Point start{gutter.x + 7, gutter.y + 100};
    view->beginDrag(view->gutters().front()->value().path, start);
    int step = 0;
    for (auto _ : state) {
        view->moveDrag({start.x + (step++ % 200) - 100, start.y}, false);
        benchmark::DoNotOptimize(view->preview());
    }
    view->moveDrag(start, true);
    for (auto& session : sessions)
        static_cast<void>(session->end(Diagnostics::Ending::closed));
    view.reset();
    window.destroy();
}

BENCHMARK(DividerDragStep)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumvane
