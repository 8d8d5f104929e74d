// The workspace sheet's half-second beat when nothing changed: the facts read afresh from a model
// of 100 restored sessions in ten projects, compared with what is drawn, and no view touched; the
// same with every session's shell running; and the sheet's own part alone, over facts built from a
// fixed workspace. Needs a display (run under xvfb-run); the stores and shells live in a temporary
// home.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Sheets/WorkspaceSettingsSheet.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"

namespace lumvane {
namespace {

namespace fs = std::filesystem;

// A home of its own with ten projects and 100 sessions spread over them; false when the stores
// could not be written.
bool storeFixture(fs::path& root) {
    std::string pattern = (fs::temp_directory_path() / "lumvane-workspace-beat-XXXXXX").string();
    root = mkdtemp(pattern.data());
    const fs::path home = root / "home";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ProjectStore projects(ProjectStore::defaultPath());
    std::vector<std::string> folders;
    for (int each = 0; each < 10; ++each) {
        const fs::path folder = home / ("project-" + std::to_string(each));
        fs::create_directories(folder);
        if (!projects.add(folder.string(), Project::Icon::folder, Project::Colour::graphite))
            return false;
        folders.push_back(folder.string());
    }
    std::vector<Session> sessions;
    for (int each = 0; each < 100; ++each)
        sessions.emplace_back(Uuid::random(), SessionKind::terminal, folders[each % folders.size()]);
    SessionStore store(SessionStore::defaultPath());
    store.record(sessions, sessions.front().id, {});
    return projects.writeIfNeeded() && store.writeIfNeeded();
}

void drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

enum class Shells { asRestored, running };

// Every shell started, as after the user has visited each of them.
void startEvery(AppModel& model) {
    const std::string home = std::getenv("HOME");
    for (const auto& each : model.sessions())
        each->start(std::nullopt, {"HOME=" + home, "PATH=/usr/bin:/bin", "SHELL=/bin/sh", "LANG=C.UTF-8"});
    drain();
}

void unchangedBeat(benchmark::State& state, Shells shells) {
    fs::path root;
    if (!gtk_init_check() || !storeFixture(root)) {
        state.SkipWithError("no display or no home");
        return;
    }
    Gtk::init_gtkmm_internals();
    {
        AppModel model([](const Diagnostics::Event&) {});
        if (shells == Shells::running)
            startEvery(model);
        const Uuid workspace = model.workspaceStore().list().currentID();
        const auto sheet = WorkspaceSettingsSheet::make(*model.workspaceSettings(workspace),
                                                        [&] { return model.workspaceSettings(workspace); });
        const int draws = sheet->draws();
        for (auto _ : state)
            sheet->reconsider();
        if (sheet->draws() != draws)
            state.SkipWithError("an unchanged beat drew the sheet");
        state.counters["running"] = static_cast<double>(model.workspaceSettings(workspace)->runningSessions);
        model.endAll();
        drain();
    }
    fs::remove_all(root);
}
BENCHMARK_CAPTURE(unchangedBeat, asRestored, Shells::asRestored)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unchangedBeat, running, Shells::running)->Unit(benchmark::kMicrosecond);

void unchangedBeatOverGivenFacts(benchmark::State& state) {
    if (!gtk_init_check()) {
        state.SkipWithError("no display");
        return;
    }
    Gtk::init_gtkmm_internals();
    std::vector<Uuid> projects(12);
    for (auto& project : projects)
        project = Uuid::random();
    const Workspace workspace(Uuid::random(), "Work", projects);
    const auto facts = [&] { return std::optional(WorkspaceSettings(workspace, workspace.name, 3, false, 2)); };
    const auto sheet = WorkspaceSettingsSheet::make(*facts(), facts);
    const int draws = sheet->draws();
    for (auto _ : state)
        sheet->reconsider();
    if (sheet->draws() != draws)
        state.SkipWithError("an unchanged beat drew the sheet");
}
BENCHMARK(unchangedBeatOverGivenFacts)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
