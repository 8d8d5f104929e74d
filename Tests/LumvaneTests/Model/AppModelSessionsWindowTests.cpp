// New sessions, sessions to open beside a pane, and closing sessions, through the model.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Lumvane/Model/AppModel.h"
#include "LumvaneTests/Model/AppModelFixture.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ProcessTrees.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
namespace fs = std::filesystem;

class AppModelSessionsWindowTests : public AppModelFixture {
protected:
    // Waits for the shell to stand in the folder.
    void moveShell(const AppModel::SessionPointer& session, const fs::path& folder) {
        session->terminal()->send("cd " + folder.string() + "\n");
        ASSERT_TRUE(spinUntil([&] {
            return ProcessTable::workingDirectory(session->tenure().started->pid) == folder.string();
        }));
    }
};

TEST_F(AppModelSessionsWindowTests, ANewSessionIsFiledPlacedAndSelected) {
    const Uuid made = id(99); // stands for the new session in the expected orders
    struct Case {
        const char* name;
        std::string folder;
        SessionKind kind;
        bool otherWorkspace;
        std::optional<Uuid> after;
        std::vector<Uuid> order;
        bool newProject;
    };
    const std::vector<Case> cases{
        {"after a pane of a joined row", inner().string(), SessionKind::claude, false, id(3), {id(1), id(2), id(3), id(4), made, id(5), id(6)}, false},
        {"after a single line", projectFolder().string(), SessionKind::claude, false, id(1), {id(1), made, id(2), id(3), id(4), id(5), id(6)}, false},
        {"after nothing", projectFolder().string(), SessionKind::terminal, false, std::nullopt, {id(1), id(2), id(3), id(4), id(5), id(6), made}, false},
        {"after a session that is gone", projectFolder().string(), SessionKind::codex, false, id(77), {id(1), id(2), id(3), id(4), id(5), id(6), made}, false},
        {"in a folder no project covers", home().string() + "/new", SessionKind::claude, false, std::nullopt, {id(1), id(2), id(3), id(4), id(5), id(6), made}, true},
        {"for another workspace", home().string() + "/new", SessionKind::claude, true, id(6), {id(1), id(2), id(3), id(4), id(5), id(6), made}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove_all(state());
        auto& model = launchWithARow();
        std::optional<Uuid> workspace;
        if (each.otherWorkspace) {
            const Uuid first = model.workspaceStore().list().currentID();
            workspace = model.workspaceStore().change([](WorkspaceList& list) { return list.add("Second").id; });
            ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.select(first); }));
        }
        model.writeState();
        const auto current = model.current();
        const auto selection = model.selection();
        const std::size_t projects = model.projects().projects().size();
        const SessionKind kind = model.lastKind().kind();

        const auto session = model.newSession(each.folder, each.kind, workspace, each.after);
        ASSERT_TRUE(session);
        auto expected = each.order;
        std::ranges::replace(expected, made, session->session.id);
        EXPECT_EQ(order(), expected);
        EXPECT_EQ(session->session.kind, each.kind);
        EXPECT_EQ(session->session.directory, each.folder);
        EXPECT_FALSE(session->awaitingStart);
        EXPECT_FALSE(session->tenure().started);
        EXPECT_EQ(model.projects().projects().size(), projects + (each.newProject ? 1 : 0));
        const auto project = model.projects().projectFor(each.folder);
        ASSERT_TRUE(project);
        const auto& holder = *model.workspaceStore().list().workspace(workspace.value_or(model.workspaceStore().list().currentID()));
        EXPECT_EQ(std::ranges::count(holder.projects, project->id), 1);
        EXPECT_TRUE(model.workspaceStore().needsWriting());
        // Only a kind the user chose in the kind sheet is remembered.
        EXPECT_FALSE(model.lastKind().needsWriting());
        EXPECT_EQ(model.lastKind().kind(), kind);
        if (each.otherWorkspace) {
            EXPECT_EQ(model.current(), current);
            EXPECT_EQ(model.selection(), selection);
        } else {
            EXPECT_EQ(model.current(), session);
            EXPECT_EQ(model.selection(), SidebarSelection::session(session->session.id));
        }
        // It reports into the model like every other session.
        EXPECT_TRUE(session->onStatus && session->onNotice && session->onTitle);
    }
}

TEST_F(AppModelSessionsWindowTests, BesideAShellThatMovedAndBesideAClosedProject) {
    auto& model = launchWithARow();
    const auto focused = session(1);
    show(focused);
    moveShell(focused, inner());
    const std::size_t held = model.sessions().size();

    // A terminal keeps the focused session's folder and starts where the shell is now.
    const auto terminalBeside = model.prepareBeside(SessionKind::terminal, focused);
    ASSERT_TRUE(terminalBeside);
    EXPECT_EQ(terminalBeside->first->session.directory, projectFolder().string());
    EXPECT_EQ(terminalBeside->first->session.shellDirectory, inner().string());
    EXPECT_EQ(terminalBeside->second, inner().string());
    // An agent follows the shell within the project, and has no shell folder.
    const auto agentBeside = model.prepareBeside(SessionKind::claude, focused);
    ASSERT_TRUE(agentBeside);
    EXPECT_EQ(agentBeside->first->session.directory, inner().string());
    EXPECT_EQ(agentBeside->first->session.shellDirectory, std::nullopt);
    EXPECT_EQ(agentBeside->second, inner().string());
    // Out of the project, the agent stays in the focused session's folder.
    moveShell(focused, otherFolder());
    const auto outside = model.prepareBeside(SessionKind::claude, focused);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->first->session.directory, projectFolder().string());
    EXPECT_EQ(outside->second, projectFolder().string());
    // None of them is in the model until a change takes it in.
    EXPECT_EQ(model.sessions().size(), held);
    EXPECT_TRUE(agentBeside->first->onStatus);
    EXPECT_NE(terminalBeside->first->session.id, agentBeside->first->session.id);

    // The other project closed everywhere: nothing is made beside its session.
    const auto lone = session(6);
    ASSERT_EQ(model.closeProject(model.projects().projectFor(otherFolder().string())->id),
              ProjectClosing::Outcome::closedEverywhere());
    const auto kind = model.lastKind().kind();
    EXPECT_EQ(model.prepareBeside(SessionKind::terminal, lone), std::nullopt);
    EXPECT_EQ(model.sessions().size(), held - 1);
    EXPECT_EQ(model.lastKind().kind(), kind);
}

TEST_F(AppModelSessionsWindowTests, ClosingChoosesTheNeighbourOfEachLineShape) {
    struct Case {
        const char* name;
        std::uint8_t closed;
        bool replacing;
        std::uint8_t currentBefore;
        std::optional<std::uint8_t> current;    // after; none: no current session
        std::optional<SidebarSelection> selection; // after
    };
    const auto chose = [](std::uint8_t number) { return std::optional(SidebarSelection::session(id(number))); };
    // The other project's group holds one line: session 6.
    const std::vector<Case> cases{
        {"the first line: the one below, a joined row", 1, true, 1, 2, chose(2)},
        {"the last line: the one above", 5, true, 5, 2, chose(2)},
        {"a pane of a joined row, not its focus", 3, true, 1, 2, chose(2)},
        {"the focused pane of a joined row", 2, true, 2, 3, chose(3)},
        {"the only line of its group", 6, true, 6, std::nullopt, std::nullopt},
        {"without a replacement, another current", 1, false, 5, 5, chose(5)},
        {"without a replacement, the current one", 5, false, 5, std::nullopt, chose(5)},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove_all(state());
        auto& model = launchWithARow();
        static_cast<void>(model.select(id(each.currentBefore)));
        const auto closing = session(each.closed);
        heard_ = {};
        const auto answer = model.close(closing, each.replacing);
        EXPECT_EQ(model.sessions().size(), 5u);
        EXPECT_EQ(std::ranges::count(order(), id(each.closed)), 0);
        EXPECT_EQ(heard_.stopped, std::vector<Uuid>{id(each.closed)});
        EXPECT_FALSE(closing->onStatus || closing->onNotice || closing->onReset || closing->onPromptBegan ||
                     closing->onTitle || closing->onFirstByte);
        const auto current = each.current ? session(*each.current) : nullptr;
        EXPECT_EQ(model.current(), current);
        EXPECT_EQ(answer, each.replacing ? current : nullptr);
        const auto header = SidebarSelection::project(model.projects().projectFor(otherFolder().string())->id);
        EXPECT_EQ(model.selection(), each.closed == 6 ? std::optional(header) : each.selection);
        // Closed again: it is no longer the model's, and nothing changes.
        const auto selection = model.selection();
        EXPECT_EQ(model.close(closing, true), nullptr);
        EXPECT_EQ(model.selection(), selection);
        EXPECT_EQ(heard_.stopped.size(), 1u);
    }
}

// A selected session that the current workspace does not draw (its project moved to another
// workspace) leaves the selection on this workspace's last project header, not on a line or a
// header the list cannot show.
TEST_F(AppModelSessionsWindowTests, ClosingASessionOfNoDrawnProjectSelectsTheLastHeader) {
    storeProject(projectFolder());
    storeProject(otherFolder());
    storeSessions({terminal(1, projectFolder()), terminal(6, otherFolder())}, id(1));
    auto& model = launch();
    const Uuid other = model.projects().projectFor(otherFolder().string())->id;
    ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) {
        const Uuid here = list.current().id;
        const Uuid elsewhere = list.add("Elsewhere").id;
        return list.select(here) && list.moveProject(other, elsewhere);
    }));
    ASSERT_TRUE(model.select(id(6)));
    EXPECT_EQ(model.close(session(6), true), nullptr);
    EXPECT_EQ(order(), std::vector{id(1)});
    EXPECT_EQ(model.selection(), SidebarSelection::project(model.projects().projectFor(projectFolder().string())->id));
}

// A shell that exits leaving a job behind still runs: it is idle and counted, and closing it ends
// the job of its session, while a daemon that left the session for one of its own goes on.
TEST_F(AppModelSessionsWindowTests, ClosingAShellThatLeftAJobEndsTheJobButNotADaemon) {
    auto& model = launchWithTwo();
    const auto one = session(1);
    show(one);
    const pid_t shell = one->tenure().started->pid;
    one->terminal()->send("sleep 4711.16 & setsid sleep 4711.17 & exit\n");
    LeftRunning daemon;
    ASSERT_TRUE(spinUntil([&] {
        daemon.process = runningWith({"sleep", "4711.17"});
        return !one->terminal()->isRunning() && daemon.process &&
               ProcessTable::session(daemon.process->pid) == daemon.process->pid;
    }));
    EXPECT_TRUE(one->terminal()->isOutlived());
    const auto jobs = sessionMembers(shell);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(ProcessTable::arguments(jobs[0].pid), (std::vector<std::string>{"sleep", "4711.16"}));

    const auto project = model.projects().projectFor(projectFolder().string());
    EXPECT_EQ(model.census().runningSessions(project->id, model.projects()), 1u);
    EXPECT_EQ(model.census().quitLoss(model.activity()).running, 1u);
    EXPECT_EQ(model.states(true).at(id(1)), SessionState::idle);

    static_cast<void>(model.close(one, true));
    EXPECT_TRUE(spinUntil([&] { return sessionMembers(shell).empty(); }));
    EXPECT_FALSE(stillRuns(jobs[0]));
    EXPECT_TRUE(spinUntil([&] { return ::kill(shell, 0) != 0 && errno == ESRCH; })) << "the shell is reaped";
    EXPECT_TRUE(stillRuns(*daemon.process));
}

// Timed against the grace: run alone, since a loaded machine stretches every poll of the endings.
class AppModelEndingTimedWindowTests : public AppModelSessionsWindowTests {};

// Closing, discarding and a change that leaves a session out each end its whole process tree,
// a child that shrugs off the polite signals included, after telling that the session stopped
// waiting; the change's leaving is logged.
TEST_F(AppModelEndingTimedWindowTests, EveryWayOutEndsTheProcessTreeWithinTheGrace) {
    using namespace std::chrono_literals;
    auto& model = launchWithARow();
    std::map<Uuid, std::vector<ProcessIdentity>> trees;
    for (const std::uint8_t number : {1, 5, 6}) {
        const auto each = session(number);
        show(each);
        each->terminal()->send("sh -c 'trap \"\" HUP TERM; while :; do sleep 1; done' &\n");
        ASSERT_TRUE(spinUntil([&] {
            const auto table = ProcessTable::snapshot();
            trees[each->session.id] = table ? ProcessTable::tree(each->tenure().started->pid, *table) : std::vector<ProcessIdentity>{};
            return trees[each->session.id].size() >= 2;
        }));
    }
    model.heard(blocked, session(1));
    ASSERT_TRUE(session(1)->session.isWaiting);
    const auto alive = [](const std::vector<ProcessIdentity>& tree) {
        return std::ranges::any_of(tree, [](const ProcessIdentity& process) {
            const auto now = ProcessTable::identity(process.pid);
            return now && now->startedAt == process.startedAt && !now->isDefunct;
        });
    };
    std::map<Uuid, bool> aliveWhenTold;
    model.onStoppedWaiting = [&](const Uuid& stopped) { aliveWhenTold[stopped] = alive(trees[stopped]); };

    const auto began = std::chrono::steady_clock::now();
    static_cast<void>(model.close(session(1), true));
    model.discard(session(6));
    // A change whose order leaves session 5 out while it is current.
    static_cast<void>(model.select(id(5)));
    const auto left = session(5);
    TreeChange::State state{{id(2), id(3), id(4)}, model.joined(), model.selection(), {}};
    const TreeChange change(state, state, TreeChange::Layout{}, [](const Uuid&) { return std::optional(id(90)); });
    model.apply(change, nullptr, {}, TreeChange::Layout{});

    EXPECT_EQ(order(), ids({2, 3, 4}));
    EXPECT_EQ(model.current(), nullptr);
    EXPECT_FALSE(left->onStatus || left->onNotice || left->onTitle);
    EXPECT_FALSE(model.activity().records.contains(id(1)));
    EXPECT_EQ(aliveWhenTold, (std::map<Uuid, bool>{{id(1), true}, {id(5), true}, {id(6), true}}));
    EXPECT_EQ(std::ranges::count(events_, Diagnostics::sessionLeftOutByChange(left->session.idText())), 1);
    EXPECT_TRUE(spinUntil([&] { return std::ranges::none_of(trees, [&](const auto& entry) { return alive(entry.second); }); }, 12s));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    // The ending queue collects one close after the other: a grace and a forced round each.
    EXPECT_LT(took.count(), 3 * 2.0 + 2.0);
}

} // namespace
} // namespace lumvane
