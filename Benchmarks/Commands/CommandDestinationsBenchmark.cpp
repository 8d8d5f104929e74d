/*
 * Times the building of the palette's destinations over a fixed stock of projects, sessions and
 * workspaces. The fixture and both session lists, one over all projects and one over those the
 * current workspace holds, are made before the loop, so the measured time is that of the entries
 * alone.
 */
#include <benchmark/benchmark.h>

#include "LumvaneCore/Commands/CommandDestinations.h"

namespace {

using namespace lumvane;

Uuid numbered(int number) {
    Uuid::Bytes bytes{};
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    // Two bytes carry the number because session ids reach 1299, stored as 0x05 and 0x13.
    // Workspaces take 50 to 58 and projects 100 to 139, so no two ids collide.
    bytes[14] = static_cast<unsigned char>(number >> 8);
    bytes[15] = static_cast<unsigned char>(number);
    return Uuid(bytes);
}

// 40 projects with 300 single-session lines between them; 9 workspaces of 8 projects each, every
// workspace sharing half its projects with the next.
struct Fixture {
    std::vector<ProjectSessions> projects;
    std::vector<Workspace> workspaces;

    Fixture() {
        for (int project = 0; project < 40; ++project) {
            std::vector<Session> sessions;
            // Multiplying before dividing keeps the average of 7.5 sessions: project 0 gets
            // sessions 0 to 6, project 1 gets 7 to 14.
            for (int session = project * 300 / 40; session < (project + 1) * 300 / 40; ++session)
                sessions.emplace_back(numbered(1000 + session), SessionKind::claude, "/work/s", "session");
            projects.emplace_back(Project(numbered(100 + project), "/work/p", "project", Project::defaultIcon,
                                          Project::defaultColour),
                                  std::move(sessions));
        }
        for (int workspace = 0; workspace < 9; ++workspace) {
            std::vector<Uuid> held;
            // Workspace 0 holds projects 0 to 7, workspace 1 holds 4 to 11, and workspace 8 ends
            // at project 39.
            for (int project = workspace * 4; project < workspace * 4 + 8; ++project) held.push_back(numbered(100 + project % 40));
            workspaces.emplace_back(numbered(50 + workspace), workspace % 2 ? "" : "Work", std::move(held));
        }
    }
};

// The palette rebuilds its destinations every half second while it is open.
void destinationEntries(benchmark::State& state) {
    const Fixture fixture;
    const WorkspaceList workspaces = *WorkspaceList::restoring(fixture.workspaces, numbered(54));
    // Both lists are given a pointer to the workspaces, which are declared first and so outlive
    // them.
    const SessionList list(fixture.projects, &workspaces, nullptr, {});
    std::vector<ProjectSessions> shown;
    for (const ProjectSessions& project : fixture.projects)
        if (workspaces.current().holds(project.project.id)) shown.push_back(project);
    const SessionList main(shown, &workspaces, nullptr, {});
    const std::unordered_set<Uuid> detached{numbered(1003), numbered(1200)};
    for (auto _ : state)
        benchmark::DoNotOptimize(CommandDestinations::entries(workspaces, list, main, numbered(50), detached,
                                                              std::nullopt, Keymap::standard()));
}
BENCHMARK(destinationEntries)->Unit(benchmark::kMicrosecond);

} // namespace
