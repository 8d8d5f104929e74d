// One state beat of the model over 200 running login shells, with the real reads of the process
// table, each session's foreground program and shell folder. Needs a display (run under
// xvfb-run); the shells live in a temporary home and end with the benchmark.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include "Lumvane/Model/AppModel.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;

constexpr int sessionCount = 200;

// A home of its own holding one project with the sessions, as a restart would find them; none
// when the stores could not be written.
std::optional<fs::path> storeFixture() {
    std::string pattern = (fs::temp_directory_path() / "lumvane-beat-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const fs::path home = root / "home";
    const fs::path project = home / "app";
    fs::create_directories(project);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ProjectStore projects(ProjectStore::defaultPath());
    if (!projects.add(project.string(), Project::Icon::folder, Project::Colour::graphite) ||
        !projects.writeIfNeeded())
        return std::nullopt;
    std::vector<Session> sessions;
    for (int each = 0; each < sessionCount; ++each)
        sessions.emplace_back(Uuid::random(), SessionKind::terminal, project.string(), std::nullopt, false);
    SessionStore store(SessionStore::defaultPath());
    store.record(sessions, sessions.front().id, {});
    if (!store.writeIfNeeded())
        return std::nullopt;
    return root;
}

// Turns the main loop until nothing is pending, so the shells' output is taken in between beats.
void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void stateBeatOverRunningShells(benchmark::State& state) {
    if (!gtk_init_check()) {
        state.SkipWithError("no display");
        return;
    }
    Gtk::init_gtkmm_internals();
    const auto root = storeFixture();
    if (!root) {
        state.SkipWithError("the fixture's stores could not be written");
        return;
    }
    const std::string home = std::getenv("HOME");
    auto model = std::make_unique<AppModel>([](const Diagnostics::Event&) {});
    for (const auto& each : model->sessions())
        each->start(std::nullopt, {"HOME=" + home, "PATH=/usr/bin:/bin", "SHELL=/bin/sh", "LANG=C.UTF-8"});
    std::size_t running = 0;
    for (const auto& each : model->sessions())
        running += each->tenure().started.has_value();
    if (running != sessionCount) {
        state.SkipWithError("not every shell started");
        model->endAll();
        return;
    }
    drain();
    for (auto _ : state) {
        benchmark::DoNotOptimize(model->states(true));
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    state.counters["sessions"] = static_cast<double>(running);
    model->endAll();
    model.reset();
    fs::remove_all(*root);
}
BENCHMARK(stateBeatOverRunningShells)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
} // namespace lumvane
