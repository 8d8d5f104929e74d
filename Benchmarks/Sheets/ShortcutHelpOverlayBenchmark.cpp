// The shortcut map's card for the standard content on real widgets: the layout alone (its texts
// measured with Pango), the layout of a measurer that has measured nothing yet, a build of every
// view of the card with the allocation that places them (and the drawing of the frame after it), a
// refresh with unchanged content, and one
// tick of a scroll glide. Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include "../GtkDisplay.h"

#include <memory>

#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Sheets/ShortcutHelpOverlay.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {
namespace {

ShortcutHelp standard() { return ShortcutHelp(Keymap::standard(), std::nullopt, false, false, {}, KeyLabels::ansi()); }

void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// The map shown over a window of 1000 by 700, as the program shows it.
struct Shown {
    Gtk::Window window;
    Gtk::Button pane{"pane"};
    ShortcutHelpOverlay help{standard()};

    Shown() {
        WindowBackdrop::install(window, pane);
        window.set_default_size(1000, 700);
        window.present();
        while (pane.get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
        help.moveInto(window);
        help.reveal(true);
        while (help.card().get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
        drain();
    }
};

void placeCard(MapCard& card) {
    const Size size = card.size();
    card.size_allocate(Gtk::Allocation(0, 0, static_cast<int>(size.width), static_cast<int>(size.height)), -1);
}

// What the frame then draws of the card: every view's render nodes, the texts laid out for them.
void drawCard(MapCard& card) {
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gtk_widget_snapshot_child(card.get_parent()->gobj(), card.gobj(), snapshot);
    if (GskRenderNode* node = gtk_snapshot_free_to_node(snapshot))
        gsk_render_node_unref(node);
}

void BM_LayoutOfTheStandardContent(benchmark::State& state) {
    if (!started(state))
        return;
    const MapTextMeasure measure;
    const ShortcutHelp help = standard();
    const ShortcutMapLayout layout(measure, InterfaceScale{});
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.build(help, Size(976, 676)));
}
BENCHMARK(BM_LayoutOfTheStandardContent)->Unit(benchmark::kMicrosecond);

// As the map first shows: every text is new to the measurer.
void BM_LayoutOnItsFirstMeasure(benchmark::State& state) {
    if (!started(state))
        return;
    const ShortcutHelp help = standard();
    for (auto _ : state) {
        state.PauseTiming();
        auto measure = std::make_unique<MapTextMeasure>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ShortcutMapLayout(*measure, InterfaceScale{}).build(help, Size(976, 676)));
        state.PauseTiming();
        measure.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutOnItsFirstMeasure)->Unit(benchmark::kMicrosecond);

// New content each time: every view of the card is made again and placed, and with `drawn` also
// drawn, as the frame that shows it does.
void buildWithViews(benchmark::State& state, bool drawn) {
    if (!started(state))
        return;
    Shown shown;
    ShortcutHelp first = standard();
    ShortcutHelp second = standard();
    second.note = "Only one row in this project, for now.";
    bool flip = false;
    for (auto _ : state) {
        shown.help.show((flip = !flip) ? second : first);
        placeCard(shown.help.card());
        if (drawn)
            drawCard(shown.help.card());
    }
    state.counters["builds"] = static_cast<double>(shown.help.builds());
}
void BM_BuildWithViews(benchmark::State& state) { buildWithViews(state, false); }
void BM_BuildWithViewsDrawn(benchmark::State& state) { buildWithViews(state, true); }
BENCHMARK(BM_BuildWithViews)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWithViewsDrawn)->Unit(benchmark::kMicrosecond);

// The half-second refresh when nothing changed: the comparison of the content alone.
void BM_UnchangedRefresh(benchmark::State& state) {
    if (!started(state))
        return;
    Shown shown;
    const ShortcutHelp same = standard();
    const long builds = shown.help.builds();
    for (auto _ : state)
        shown.help.show(same);
    if (shown.help.builds() != builds)
        state.SkipWithError("an unchanged refresh built the card");
}
BENCHMARK(BM_UnchangedRefresh)->Unit(benchmark::kMicrosecond);

// One frame of a glide: the body's offset moves and the scrolled part is placed again.
void BM_ScrollTick(benchmark::State& state) {
    if (!started(state))
        return;
    Shown shown;
    MapScrollView& body = *shown.help.card().body();
    const auto adjustment = body.get_vadjustment();
    const double last = adjustment->get_upper() - adjustment->get_page_size();
    double offset = 0;
    for (auto _ : state) {
        offset = offset + 7 > last ? 0 : offset + 7;
        adjustment->set_value(offset);
        body.size_allocate(Gtk::Allocation(0, 0, body.get_width(), body.get_height()), -1);
    }
}
BENCHMARK(BM_ScrollTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
