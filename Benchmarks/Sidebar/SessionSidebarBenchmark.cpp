// The session list's controller over 500 sessions in 40 projects: a refill of the same shape with
// the layout pass that follows it, the shape comparison that chooses between refilling and
// rebuilding, and the rebuild after one new session. Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "LumvaneCore/Sessions/Session.h"
#include "DisplayReady.h"

namespace lumvane {
namespace {

constexpr int projectCount = 40;
constexpr int sessionCount = 500;

std::vector<ProjectSessions> projects(int extraSessions = 0) {
    std::vector<ProjectSessions> groups;
    static const std::vector<Uuid> projectIDs = [] {
        std::vector<Uuid> ids;
        for (int made = 0; made < projectCount; ++made)
            ids.push_back(Uuid::random());
        return ids;
    }();
    static const std::vector<Uuid> sessionIDs = [] {
        std::vector<Uuid> ids;
        for (int made = 0; made < sessionCount + 1; ++made)
            ids.push_back(Uuid::random());
        return ids;
    }();
    for (int project = 0; project < projectCount; ++project)
        groups.emplace_back(Project(projectIDs[project], "/work/p" + std::to_string(project), "Project " + std::to_string(project),
                                    Project::defaultIcon, Project::defaultColour),
                            std::vector<Session>{});
    for (int session = 0; session < sessionCount + extraSessions; ++session)
        groups[static_cast<std::size_t>(session % projectCount)].sessions.emplace_back(
            sessionIDs[session], SessionKind::claude, "/work/s" + std::to_string(session), "session " + std::to_string(session));
    return groups;
}

SessionList listOf(const std::vector<ProjectSessions>& groups) {
    std::vector<Uuid> ids;
    for (const auto& group : groups)
        ids.push_back(group.project.id);
    static const Uuid workspace = Uuid::random();
    const WorkspaceList workspaces(Workspace(workspace, "", ids));
    return SessionList(groups, &workspaces, nullptr, JoinedRows{});
}

struct Shown {
    Glib::RefPtr<Gio::SimpleActionGroup> actions = Gio::SimpleActionGroup::create();
    MenuBar menuBar{*actions};
    ContextMenus menus{menuBar};
    SessionSidebar sidebar{SessionSidebar::Inputs{}, menus, "/dev/null/collapsed.json"};
    Gtk::Window window;

    explicit Shown(const SessionList& list) {
        sidebar.show(list);
        window.set_child(sidebar.widget());
        window.set_default_size(298, 800);
        window.present();
        while (sidebar.column().get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
        settle();
    }
    ~Shown() { window.destroy(); }

    static void settle() {
        for (int turn = 0; turn < 50; ++turn)
            g_main_context_iteration(nullptr, FALSE);
    }
    // The layout pass a frame would run over the column.
    void layOut() {
        auto& column = sidebar.column();
        column.size_allocate(Gtk::Allocation(0, 0, column.get_width(), column.get_height()), -1);
    }
};

void refillOfTheSameShape(benchmark::State& state) {
    if (!displayReady(state))
        return;
    const SessionList list = listOf(projects());
    Shown shown(list);
    const long laidOutBefore = SidebarLine::laidOut();
    for (auto _ : state) {
        shown.sidebar.show(list);
        shown.layOut();
    }
    state.counters["linesLaidOutPerRefill"] =
        static_cast<double>(SidebarLine::laidOut() - laidOutBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(refillOfTheSameShape)->Unit(benchmark::kMillisecond);

// What every shown list costs before anything is drawn: its shape, against the one kept of the shown
// list.
void comparingShapes(benchmark::State& state) {
    const auto shown = SessionSidebar::shape(listOf(projects()));
    const SessionList again = listOf(projects());
    for (auto _ : state)
        benchmark::DoNotOptimize(SessionSidebar::shape(again) == shown);
}
BENCHMARK(comparingShapes)->Unit(benchmark::kMillisecond);

// Each turn adds the new session or takes it away again: every other line keeps its row view.
void rebuildAfterANewSession(benchmark::State& state) {
    if (!displayReady(state))
        return;
    const SessionList without = listOf(projects());
    const SessionList with = listOf(projects(1));
    Shown shown(without);
    bool adding = true;
    long madeRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<const SidebarRowView*> before;
        for (const auto& group : shown.sidebar.drawn())
            before.insert(before.end(), group.rows.begin(), group.rows.end());
        for (const SidebarRowView* row : before)
            g_object_set_data(G_OBJECT(row->gobj()), "seen", GINT_TO_POINTER(1));
        state.ResumeTiming();
        shown.sidebar.show(adding ? with : without);
        shown.layOut();
        state.PauseTiming();
        for (const auto& group : shown.sidebar.drawn())
            for (const SidebarRowView* row : group.rows)
                if (g_object_get_data(G_OBJECT(row->gobj()), "seen") == nullptr)
                    ++madeRows;
        adding = !adding;
        state.ResumeTiming();
    }
    state.counters["rowViewsMadePerRebuild"] = static_cast<double>(madeRows) / static_cast<double>(state.iterations());
}
BENCHMARK(rebuildAfterANewSession)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumvane
