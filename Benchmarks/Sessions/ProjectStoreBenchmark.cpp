/*
 * Times the grouping of 200 sessions over a workspace of 40 projects, with the store, the sessions
 * and the workspace all made before the timed loop.
 */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/Sessions/ProjectStore.h"

using namespace lumvane;

// Every build of the session list groups the sessions of the current workspace first.
static void groupTwoHundredSessionsOverFortyProjects(benchmark::State& state) {
    ProjectStore store("/nonexistent/lumvane-benchmark/projects.json");
    std::vector<Uuid> ids;
    for (int project = 0; project < 40; ++project) {
        const std::string folder = "/home/me/src/project-" + std::to_string(project);
        ids.push_back(store.add(folder, Project::defaultIcon, Project::defaultColour)->id);
    }
    std::vector<Session> sessions;
    for (int session = 0; session < 200; ++session) {
        // Session 47 lands in project-7/part-2. Each project gets five sessions, all in folders
        // below its own, so no session's folder equals a project's folder.
        const std::string folder = "/home/me/src/project-" + std::to_string(session % 40) + "/part-" +
                                   std::to_string(session % 3);
        sessions.emplace_back(Uuid::random(), session % 2 ? SessionKind::terminal : SessionKind::claude, folder);
    }
    const Workspace workspace(Uuid::random(), "", ids);
    for (auto _ : state) benchmark::DoNotOptimize(store.grouped(sessions, workspace));
}
BENCHMARK(groupTwoHundredSessionsOverFortyProjects)->Unit(benchmark::kMicrosecond);
