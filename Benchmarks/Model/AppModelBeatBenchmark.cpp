// One state beat of the model over 200 running login shells: with the real reads of the process
// table, each session's foreground program and shell folder, and with those reads answered from a
// recording of the same shells, which leaves the model's own work. Needs a display (run under
// xvfb-run); the shells live in a temporary home and end with the benchmark.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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

// Every reader answers what the system answered the first time it was asked the same question.
template <typename Answer, typename Question>
std::function<Answer(Question)> recorded(std::function<Answer(Question)> reader) {
    auto answers = std::make_shared<std::map<std::remove_cvref_t<Question>, Answer>>();
    return [reader = std::move(reader), answers](Question question) {
        const auto found = answers->find(question);
        if (found != answers->end())
            return found->second;
        return answers->emplace(question, reader(question)).first->second;
    };
}

AppModel::SystemReaders recordedReaders() {
    const AppModel::SystemReaders system;
    AppModel::SystemReaders replay;
    replay.table = recorded(system.table);
    replay.processSession = recorded(system.processSession);
    replay.foreground = recorded(system.foreground);
    replay.naming = recorded(system.naming);
    replay.arguments = recorded(system.arguments);
    replay.members = recorded(system.members);
    replay.workingDirectory = recorded(system.workingDirectory);
    return replay;
}

// 200 restored shells started in a temporary home, or none when they could not all start.
struct RunningShells {
    std::optional<fs::path> root = storeFixture();
    std::unique_ptr<AppModel> model;

    RunningShells() {
        if (!root)
            return;
        const std::string home = std::getenv("HOME");
        model = std::make_unique<AppModel>([](const Diagnostics::Event&) {});
        for (const auto& each : model->sessions())
            each->start(std::nullopt, {"HOME=" + home, "PATH=/usr/bin:/bin", "SHELL=/bin/sh", "LANG=C.UTF-8"});
        drain();
    }
    ~RunningShells() {
        if (model)
            model->endAll();
        model.reset();
        if (root)
            fs::remove_all(*root);
    }
    std::size_t running() const {
        std::size_t count = 0;
        if (model)
            for (const auto& each : model->sessions())
                count += each->tenure().started.has_value();
        return count;
    }
};

void beat(benchmark::State& state, bool replaying) {
    if (!gtk_init_check()) {
        state.SkipWithError("no display");
        return;
    }
    Gtk::init_gtkmm_internals();
    RunningShells shells;
    if (shells.running() != sessionCount) {
        state.SkipWithError("not every shell started");
        return;
    }
    if (replaying)
        shells.model->readWith(recordedReaders());
    for (auto _ : state) {
        benchmark::DoNotOptimize(shells.model->states(true));
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    state.counters["sessions"] = static_cast<double>(shells.running());
}

void stateBeatOverRunningShells(benchmark::State& state) { beat(state, false); }
void stateBeatOverRecordedReads(benchmark::State& state) { beat(state, true); }
BENCHMARK(stateBeatOverRunningShells)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(stateBeatOverRecordedReads)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
} // namespace lumvane
