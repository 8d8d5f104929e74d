// The command palette over 1,000 entries on real widgets: a typed character, a refresh that brings
// one changed entry and one that brings none, each through the laid-out list (matching, rows,
// heights, the list's size and the widgets of the rows in view); and opening it. Needs a display
// (run under xvfb-run).

#include <benchmark/benchmark.h>

#include "../GtkDisplay.h"

#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Sheets/CommandPaletteSheet.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {
namespace {

using Entry = CommandPalette::Entry;

// Sessions in folders with two-line subtitles, and every action, as a large program would offer.
std::vector<Entry> thousandEntries() {
    std::vector<Entry> entries;
    for (int index = 0; entries.size() < 1000 - allActions.size(); ++index)
        entries.push_back(Entry::reaching(CommandPalette::Destination::pane(Uuid::random()),
                                          "session " + std::to_string(index) + ": agent at work",
                                          "~/src/project-" + std::to_string(index % 40) + "/module",
                                          index % 17 == 0, std::nullopt, std::nullopt, {}, false));
    for (Action action : allActions)
        entries.push_back(Entry::acting(action, std::nullopt, false, std::nullopt, std::nullopt, std::nullopt));
    return entries;
}

// A window to open over, once per program.
Gtk::Window& covered() {
    static Gtk::Window* window = [] {
        auto* made = new Gtk::Window();
        made->set_default_size(1200, 800);
        made->present();
        while (made->get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
        return made;
    }();
    return *window;
}

// Lays the sheet's content out now, as the next frame would: every row in view gets its widget.
void layOut(CommandPaletteSheet& sheet) {
    int width = 0, height = 0;
    sheet.content().get_size_request(width, height);
    sheet.content().size_allocate(Gtk::Allocation(0, 0, width, height), -1);
}

struct Opened {
    std::vector<Entry> offered = thousandEntries();
    std::shared_ptr<CommandPaletteSheet> sheet;

    Opened() {
        sheet = CommandPaletteSheet::make(offered, Keymap::standard(), "Commands for Workspace 1");
        sheet->refreshedEntries = [this] { return offered; };
        sheet->show(covered(), [](std::optional<Entry>) {});
        while (sheet->content().get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
    }
    ~Opened() {
        sheet.reset();
        for (int turn = 0; turn < 20; ++turn)
            g_main_context_iteration(nullptr, FALSE);
    }
};

void typedCharacter(benchmark::State& state) {
    if (!started(state))
        return;
    Opened opened;
    // Typing "sess", then taking it back with the backspace, one character at a time.
    const std::string word = "sess";
    std::size_t step = 0;
    const long rebuilds = opened.sheet->rebuilds();
    for (auto _ : state) {
        Gtk::Text& field = opened.sheet->field();
        const int length = static_cast<int>(field.get_text().size());
        if (step++ / word.size() % 2 == 0) {
            int at = length;
            field.insert_text(word.substr(length, 1), 1, at);
        } else {
            field.delete_text(length - 1, length);
        }
        layOut(*opened.sheet);
    }
    state.counters["rebuildsPerCharacter"] =
        static_cast<double>(opened.sheet->rebuilds() - rebuilds) / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(opened.sheet->rows().size());
    state.counters["rowViews"] = static_cast<double>(opened.sheet->list().madeViews());
}
BENCHMARK(typedCharacter)->Unit(benchmark::kMillisecond);

void refreshWithOneChangedEntry(benchmark::State& state) {
    if (!started(state))
        return;
    Opened opened;
    opened.sheet->field().set_text("agent");
    bool waiting = false;
    for (auto _ : state) {
        waiting = !waiting;
        opened.offered[5].isWaiting = waiting;
        opened.sheet->refresh();
        layOut(*opened.sheet);
    }
    state.counters["rows"] = static_cast<double>(opened.sheet->rows().size());
}
BENCHMARK(refreshWithOneChangedEntry)->Unit(benchmark::kMillisecond);

void unchangedRefresh(benchmark::State& state) {
    if (!started(state))
        return;
    Opened opened;
    const long rebuilds = opened.sheet->rebuilds();
    for (auto _ : state) {
        opened.sheet->refresh();
        layOut(*opened.sheet);
    }
    if (opened.sheet->rebuilds() != rebuilds)
        state.SkipWithError("an unchanged refresh rebuilt the rows");
    state.counters["rebuilds"] = static_cast<double>(opened.sheet->rebuilds() - rebuilds);
}
BENCHMARK(unchangedRefresh)->Unit(benchmark::kMicrosecond);

void opening(benchmark::State& state) {
    if (!started(state))
        return;
    const std::vector<Entry> offered = thousandEntries();
    for (auto _ : state) {
        auto sheet = CommandPaletteSheet::make(offered, Keymap::standard(), "Commands for Workspace 1");
        sheet->show(covered(), [](std::optional<Entry>) {});
        layOut(*sheet);
        state.PauseTiming();
        sheet.reset();
        for (int turn = 0; turn < 20; ++turn)
            g_main_context_iteration(nullptr, FALSE);
        state.ResumeTiming();
    }
}
BENCHMARK(opening)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumvane
