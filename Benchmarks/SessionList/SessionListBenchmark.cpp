/*
 * Times two sides of SessionList over the same 200 sessions: building a list, and asking a
 * finished one. Workplace prepares the input before the timed loop of either benchmark. The first
 * makes and destroys a whole list in each iteration; the second builds one list up front and makes
 * three calls per session, so its time is that of 600 calls.
 */
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "LumvaneCore/SessionList/SessionList.h"

using namespace lumvane;

namespace {

// 20 projects of 10 sessions each, half of them plain terminals; the first three sessions of
// each project joined in one row.
struct Workplace {
    std::vector<ProjectSessions> projects;
    JoinedRows joined;
    std::vector<Uuid> sessions;

    Workplace() {
        for (int project = 0; project < 20; ++project) {
            const std::string folder = "/home/me/src/project-" + std::to_string(project);
            std::vector<Session> members;
            for (int session = 0; session < 10; ++session) {
                members.emplace_back(Uuid::random(), session % 2 ? SessionKind::terminal : SessionKind::claude,
                                     folder + "/part-" + std::to_string(session), "Session " + std::to_string(session));
                // Ids are kept project after project: session 3 of project 2 lands at index 23.
                sessions.push_back(members.back().id);
            }
            // The tree takes its ids from members, so it has to be built before members is moved
            // into the project below.
            joined.trees.emplace_back(
                Uuid::random(),
                PaneTree::Node::branch(PaneTree::Direction::right, 0.5, PaneTree::Node::pane(members[0].id),
                                       PaneTree::Node::branch(PaneTree::Direction::down, 0.5,
                                                              PaneTree::Node::pane(members[1].id),
                                                              PaneTree::Node::pane(members[2].id))),
                members[1].id);
            projects.emplace_back(Project(Uuid::random(), folder, "project " + std::to_string(project),
                                          Project::defaultIcon, Project::defaultColour),
                                  std::move(members));
        }
    }
};

} // namespace

// The model builds the current workspace's list on every read.
static void buildTheListOfAWorkspace(benchmark::State& state) {
    const Workplace workplace;
    std::vector<Uuid> ids;
    for (const auto& project : workplace.projects) ids.push_back(project.project.id);
    // Names all 20 projects. It is made once, outside the timing, and the loop passes its address,
    // so it has to stay alive until the loop ends.
    const WorkspaceList workspaces(Workspace(Uuid::random(), "", ids));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SessionList(workplace.projects, &workspaces, &workplace.projects, workplace.joined));
    }
}
BENCHMARK(buildTheListOfAWorkspace)->Unit(benchmark::kMicrosecond);

// Command validation and the session windows' titles ask these of every session.
static void askAboutEverySession(benchmark::State& state) {
    const Workplace workplace;
    const SessionList list(workplace.projects, nullptr, nullptr, workplace.joined);
    for (auto _ : state) {
        // Starts again at 1 in each iteration and reaches 200 at the last session. It only counts
        // along with the loop and isn't worked out from where the session stands in the list.
        std::int64_t position = 1;
        for (const Uuid& session : workplace.sessions) {
            benchmark::DoNotOptimize(list.lineContaining(session));
            benchmark::DoNotOptimize(list.sessionAt(position++));
            benchmark::DoNotOptimize(list.windowTitleOf(session));
        }
    }
}
BENCHMARK(askAboutEverySession)->Unit(benchmark::kMicrosecond);
