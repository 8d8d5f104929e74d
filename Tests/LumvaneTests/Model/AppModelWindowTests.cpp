// The application model on a temporary state folder: launch and restore, state writing, the
// status intake and the state beat, stopping and ending sessions, selection and arrival.

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtkmm/window.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "LumvaneTests/Model/AppModelFixture.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/Sessions/WorkspaceStore.h"
#include "LumvaneCore/State/SettingsStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ProcessTrees.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

void countFontSet(GObject*, GParamSpec*, gpointer sets) { ++*static_cast<int*>(sets); }

class AppModelWindowTests : public AppModelFixture {
protected:
    // The coalesced redraw runs on an idle turn of the main loop, which a loaded machine can hold
    // back: wait for it, then a little longer to see that no second one follows.
    void expectRedraws(int count) {
        EXPECT_TRUE(spinUntil([&] { return heard_.waiting >= count; }, std::chrono::seconds(2)));
        spinFor(std::chrono::milliseconds(50));
        EXPECT_EQ(heard_.waiting, count);
    }
};

TEST_F(AppModelWindowTests, FirstLaunchHoldsNothingAndWritesOnlyWhatTheStoresMarked) {
    auto& model = launch();
    EXPECT_TRUE(model.sessions().empty());
    EXPECT_EQ(model.current(), nullptr);
    EXPECT_EQ(model.selection(), std::nullopt);
    ASSERT_EQ(model.workspaceStore().list().workspaces().size(), 1u);
    EXPECT_TRUE(model.workspaceStore().list().current().projects.empty());

    std::set<std::string> marked;
    if (model.sessionStore().needsWriting()) marked.insert("sessions.json");
    if (model.projects().needsWriting()) marked.insert("projects.json");
    if (model.workspaceStore().needsWriting()) marked.insert("workspaces.json");
    if (model.lastKind().needsWriting()) marked.insert("session-kind.json");
    if (model.settings().needsWriting()) marked.insert("settings.json");
    model.writeState();
    EXPECT_EQ(stateFiles(), marked);
    // Nothing changed since: the next write touches no file.
    const auto before = fs::exists(state()) ? fs::last_write_time(state()) : fs::file_time_type{};
    model.writeState();
    EXPECT_EQ(stateFiles(), marked);
    if (fs::exists(state())) {
        EXPECT_EQ(fs::last_write_time(state()), before);
    }
}

TEST_F(AppModelWindowTests, RestoresSessionsJoinedRowsAndTheCurrentSession) {
    const Project project = storeProject(projectFolder());
    // The joined row names a session that is gone and repeats one: repaired on restore.
    const PaneTree row(id(50), right(0.5, pane(1), down(0.4, pane(2), pane(9))), id(2));
    storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder()), terminal(3, projectFolder(), true)},
                  id(3), JoinedRows({row}));
    auto& model = launch();

    ASSERT_EQ(model.sessions().size(), 3u);
    EXPECT_TRUE(session(1)->awaitingStart);
    EXPECT_TRUE(session(2)->awaitingStart);
    EXPECT_FALSE(session(3)->awaitingStart);
    EXPECT_TRUE(session(3)->session.isStopped);
    ASSERT_EQ(model.joined().trees.size(), 1u);
    EXPECT_EQ(model.joined().trees[0].root.panes(), ids({1, 2}));
    EXPECT_EQ(model.current(), session(3));
    EXPECT_EQ(model.selection(), SidebarSelection::session(id(3)));
    EXPECT_EQ(model.selectedProject()->id, project.id);
    EXPECT_EQ(model.selectedSession(), session(3));
}

TEST_F(AppModelWindowTests, KeepsAStoredSessionNoProjectCoversUnderAProjectOfItsOwn) {
    // A kill between the two writes: the session was written, its project was not.
    storeSessions({terminal(1, otherFolder())}, id(1));
    auto& model = launch();

    ASSERT_EQ(model.sessions().size(), 1u);
    const auto covering = model.projects().projectFor(otherFolder().string());
    ASSERT_TRUE(covering);
    EXPECT_EQ(model.workspaceStore().list().current().projects, std::vector<Uuid>{covering->id});
    EXPECT_EQ(model.current(), session(1));
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0], Diagnostics::sessionProjectMade(otherFolder().string()));

    model.writeState();
    EXPECT_EQ(json("sessions.json")["sessions"][0]["id"], id(1).uuidString());
    EXPECT_EQ(json("projects.json")[0]["id"], covering->id.uuidString());
    EXPECT_EQ(json("workspaces.json")["workspaces"][0]["projects"][0], covering->id.uuidString());
}

TEST_F(AppModelWindowTests, EachBrokenStoreFileIsSetAsideAndNothingElseIsLost) {
    const Project project = storeProject(projectFolder());
    for (const std::string name : {"sessions.json", "projects.json", "workspaces.json", "session-kind.json",
                                   "settings.json"}) {
        SCOPED_TRACE(name);
        storeSessions({terminal(1, projectFolder())}, id(1));
        const auto path = (state() / name).string();
        std::ofstream(path, std::ios::trunc) << "{broken";
        const auto aside = StateFile::brokenFile(path);
        auto& model = launch();
        EXPECT_TRUE(fs::exists(aside));
        // Only a broken sessions file loses the sessions; the projects come back under their folders.
        EXPECT_EQ(model.sessions().size(), name == "sessions.json" ? 0u : 1u);
        EXPECT_TRUE(model.projects().projectFor(projectFolder().string()));
        model.writeState();
        EXPECT_NO_THROW(json(name));
        fs::remove(aside);
    }
    EXPECT_EQ(launch().projects().projectFor(projectFolder().string())->directory, project.directory);
}

TEST_F(AppModelWindowTests, StatusEventsAndTheCallbacksTheyRaise) {
    auto& model = launchWithTwo();
    const auto one = session(1);
    const auto two = session(2);

    // A burst of reports of two sessions in one turn: each starts waiting, one redraw.
    model.heard(blocked, one);
    model.heard(blocked, two);
    EXPECT_EQ(heard_.waiting, 0);
    expectRedraws(1);
    EXPECT_EQ(heard_.started, ids({1, 2}));
    EXPECT_TRUE(one->session.isWaiting);

    // Working again, then a new waiting episode: announced again.
    model.heard(working, one);
    EXPECT_EQ(heard_.stopped, ids({1}));
    model.heard(blocked, one);
    expectRedraws(2);
    EXPECT_EQ(heard_.started, ids({1, 2, 1}));

    // Answered: it stops waiting at once, with a direct redraw.
    model.answered(one);
    EXPECT_FALSE(one->session.isWaiting);
    EXPECT_EQ(heard_.stopped, ids({1, 1}));
    EXPECT_EQ(heard_.waiting, 3);

    // Answering a session that neither waits nor changes tells nothing.
    model.answered(one);
    EXPECT_EQ(heard_.waiting, 3);
    EXPECT_EQ(heard_.stopped, ids({1, 1}));
}

TEST_F(AppModelWindowTests, NoticesCountOnlyForASessionWithoutRecords) {
    auto& model = launchWithTwo();
    model.noticed(session(1));
    expectRedraws(1);
    EXPECT_EQ(heard_.started, ids({1}));
    // A second notice, and a notice for a session that reports its status, do nothing.
    model.noticed(session(1));
    model.heard(working, session(2));
    spinFor(50ms);
    const int afterReport = heard_.waiting;
    model.noticed(session(2));
    spinFor(50ms);
    EXPECT_EQ(heard_.started, ids({1}));
    EXPECT_EQ(heard_.waiting, afterReport);
}

TEST_F(AppModelWindowTests, EventsOfASessionThatLeftTheModelAreIgnored) {
    auto& model = launchWithTwo();
    const auto one = session(1);
    model.discard(one);
    EXPECT_EQ(heard_.stopped, ids({1}));
    model.heard(blocked, one);
    model.noticed(one);
    // The session's own intake no longer reaches the model either.
    EXPECT_FALSE(one->onStatus || one->onNotice || one->onReset || one->onPromptBegan || one->onTitle ||
                 one->onFirstByte);
    spinFor(50ms);
    EXPECT_EQ(heard_.waiting, 0);
    EXPECT_TRUE(heard_.started.empty());
    EXPECT_EQ(model.sessions().size(), 1u);
}

TEST_F(AppModelWindowTests, StoppingAWaitingSessionAndStartingItAgain) {
    auto& model = launchWithTwo();
    const auto one = waitingShell();
    ASSERT_TRUE(one);
    const pid_t shell = one->tenure().started->pid;

    model.stop(one);
    EXPECT_EQ(heard_.stopped, ids({1}));
    EXPECT_FALSE(model.activity().records.contains(id(1)));
    EXPECT_TRUE(one->session.isStopped);
    EXPECT_FALSE(one->awaitingStart);
    EXPECT_TRUE(spinUntil([&] { return ::kill(shell, 0) != 0; }));

    model.startAgain(one);
    EXPECT_FALSE(one->session.isStopped);
    ASSERT_TRUE(spinUntil([&] { return one->tenure().started && one->tenure().started->pid != shell; }));
    EXPECT_EQ(heard_.stopped, ids({1}));
}

TEST_F(AppModelWindowTests, TheBeatDropsTheWaitingOfAGoneRootAndSeesAMovedShellFolder) {
    auto& model = launchWithTwo();
    const auto one = waitingShell();
    ASSERT_TRUE(one);
    spinFor(50ms);

    // Between beats nothing is read from the shell.
    one->terminal()->send("cd " + otherFolder().string() + "\n");
    ASSERT_TRUE(spinUntil([&] {
        return ProcessTable::workingDirectory(one->tenure().started->pid) == otherFolder().string();
    }));
    model.states(false);
    spinFor(50ms);
    EXPECT_EQ(heard_.listMoved, 0);
    model.states(true);
    spinFor(50ms);
    EXPECT_EQ(heard_.listMoved, 1);
    EXPECT_EQ(one->session.shellDirectory, otherFolder().string());

    // The folder the shell stands in is removed: the last folder known stays, stored and shown,
    // never the kernel's mark of a removed folder.
    const fs::path gone = otherFolder() / "gone";
    fs::create_directory(gone);
    one->terminal()->send("cd " + gone.string() + "\n");
    ASSERT_TRUE(spinUntil([&] { return ProcessTable::workingDirectory(one->tenure().started->pid) == gone.string(); }));
    model.states(true);
    ASSERT_EQ(one->session.shellDirectory, gone.string());
    const auto title = [&] {
        const SessionList list = model.list();
        const auto* line = list.lineContaining(id(1));
        return line ? line->rows.front().title : std::string();
    };
    const std::string shown = title();
    fs::remove(gone);
    model.states(true);
    EXPECT_EQ(one->session.shellDirectory, gone.string());
    EXPECT_EQ(title(), shown);
    model.writeState();
    EXPECT_EQ(json("sessions.json")["sessions"][0]["shellDirectory"], gone.string());

    // The root goes: the next beat clears the records and the waiting flag.
    ::kill(one->tenure().started->pid, SIGKILL);
    ASSERT_TRUE(spinUntil([&] { return !one->terminal()->isRunning(); }));
    const auto states = model.states(true);
    EXPECT_FALSE(one->session.isWaiting);
    EXPECT_EQ(heard_.stopped, ids({1}));
    EXPECT_EQ(states.at(id(1)), SessionState::ended);
}

TEST_F(AppModelWindowTests, EndAllEmptiesTheModelAndWritingStopsWithIt) {
    auto& model = launchWithTwo();
    show(session(1));
    const pid_t shell = session(1)->tenure().started->pid;
    model.startWritingState(0.05);
    model.startWritingState(0.05);
    model.writeState();
    model.endAll();
    EXPECT_TRUE(model.sessions().empty());
    EXPECT_EQ(model.current(), nullptr);
    EXPECT_TRUE(spinUntil([&] { return ::kill(shell, 0) != 0; }));
    // The last write stands: the timer no longer records the emptied model.
    spinFor(200ms);
    EXPECT_EQ(json("sessions.json")["sessions"].size(), 2u);
}

TEST_F(AppModelWindowTests, SelectionAndArrivalAcrossWorkspaces) {
    const Project app = storeProject(projectFolder());
    const Project other = storeProject(otherFolder());
    storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder()), terminal(3, otherFolder())}, id(3),
                  JoinedRows({PaneTree(id(50), right(0.5, pane(1), pane(2)), id(1))}));
    {
        // The first workspace holds only the app project; the second, made current, the other one.
        WorkspaceStore workspaces(WorkspaceStore::defaultPath(), {app.id, other.id});
        workspaces.change([&](WorkspaceList& list) { return list.removeProject(other.id); });
        workspaces.change([&](WorkspaceList& list) { return list.add("Second").id; });
        workspaces.change([&](WorkspaceList& list) { return list.addProject(other.id); });
        workspaces.change([&](WorkspaceList& list) { return list.add("Empty").id; });
        const auto first = workspaces.list().workspaces()[0].id;
        workspaces.change([&](WorkspaceList& list) { return list.select(first); });
        ASSERT_TRUE(workspaces.writeIfNeeded());
    }
    // The stored current session lies outside the current workspace: the list's last line stands.
    auto& model = launch();
    EXPECT_EQ(model.current(), session(1));
    EXPECT_EQ(model.selection(), SidebarSelection::session(id(1)));

    // Selecting a pane of a joined row focuses it there; a project header keeps the current session.
    EXPECT_EQ(model.select(id(2)), session(2));
    EXPECT_EQ(model.joined().trees[0].focus, id(2));
    model.selectProject(app.id);
    EXPECT_EQ(model.selection(), SidebarSelection::project(app.id));
    EXPECT_EQ(model.current(), session(2));
    EXPECT_EQ(model.selectedProject()->id, app.id);
    EXPECT_EQ(model.selectedSession(), nullptr);
    EXPECT_EQ(model.select(id(99)), nullptr);
    EXPECT_EQ(model.current(), session(2));

    const auto workspaces = model.workspaceStore().list().workspaces();
    const auto go = [&](std::size_t index) {
        const Workspace left = model.workspaceStore().list().current();
        model.workspaceStore().change([&](WorkspaceList& list) { return list.select(workspaces[index].id); });
        model.arrive(left);
    };
    go(1);
    EXPECT_EQ(model.current(), session(3));
    go(2);
    EXPECT_EQ(model.current(), nullptr);
    EXPECT_EQ(model.selection(), std::nullopt);
    // Back again: the session each workspace stood on.
    go(0);
    EXPECT_EQ(model.current(), session(2));
    go(1);
    EXPECT_EQ(model.current(), session(3));
    // A workspace whose projects have no sessions stands on its last project's header.
    model.discard(session(3));
    go(0);
    go(1);
    EXPECT_EQ(model.current(), nullptr);
    EXPECT_EQ(model.selection(), SidebarSelection::project(other.id));
}

// Timed against the grace: run alone, since a loaded machine stretches every poll of the endings.
class AppModelTimedWindowTests : public AppModelWindowTests {};

TEST_F(AppModelTimedWindowTests, QuitEndsFiftyShellTreesWithinTheGraceAndTheForcedRound) {
    storeProject(projectFolder());
    std::vector<Session> fifty;
    for (std::uint8_t number = 1; number <= 50; ++number)
        fifty.push_back(terminal(number, projectFolder()));
    storeSessions(fifty, id(1));
    auto& model = launch();
    for (const auto& each : model.sessions()) {
        each->start(std::nullopt, {"HOME=" + home().string(), "PATH=/usr/bin:/bin", "SHELL=/bin/sh", "LANG=C.UTF-8"});
        ASSERT_TRUE(each->tenure().started);
        // A child that waits, and one that shrugs off the polite signals.
        each->terminal()->send("sleep 300 & sh -c 'trap \"\" HUP TERM; while :; do sleep 1; done' &\n");
    }
    // Every tree stands: the shell and at least its two children.
    std::vector<ProcessIdentity> trees;
    ASSERT_TRUE(spinUntil(
        [&] {
            const auto standing = standingTrees(model.sessions(), 3);
            trees = standing.value_or(trees);
            return standing.has_value();
        },
        20s));

    const auto began = std::chrono::steady_clock::now();
    model.writeState();
    model.endAll();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    // The grace, then one forced round: a kill, a settling and the polls around it. How long the
    // round takes over fifty trees is the machine's; a second grace would pass the bound.
    EXPECT_GE(took.count(), 2.0) << "the polite signals get their grace";
    EXPECT_LT(took.count(), 2.0 + 6.0);

    expectEveryProcessEnded(trees);
    EXPECT_EQ(json("sessions.json")["sessions"].size(), 50u);
}

TEST_F(AppModelWindowTests, EachAppearanceSetterMarksAppliesTheSizeAndRedrawsOrTells) {
    struct Case {
        const char* name;
        std::function<void(AppModel&)> before;
        std::function<void(AppModel&)> act;
        bool marked;
        int textSizes;
        int scales;
        int banners;
        int points;
        int percent;
    };
    const auto nothing = [](AppModel&) {};
    const std::vector<Case> cases{
        {"same text size", nothing, [](AppModel& m) { m.setTextSize(TerminalTextSize(13)); }, false, 0, 1, 0, 13, 100},
        {"new text size", nothing, [](AppModel& m) { m.setTextSize(TerminalTextSize(16)); }, true, 1, 0, 0, 16, 100},
        {"interface scale only", nothing, [](AppModel& m) { m.setInterfaceScale(InterfaceScale{125}); }, true, 0, 1, 0, 13, 125},
        {"reset from a changed look",
         [](AppModel& m) {
             m.setTextSize(TerminalTextSize(20));
             m.setInterfaceScale(InterfaceScale{150});
         },
         [](AppModel& m) { m.resetAppearance(); }, true, 1, 0, 0, 13, 100},
        {"banners unchanged", nothing, [](AppModel& m) { m.setWaitingBanners(true); }, false, 0, 0, 1, 13, 100},
        {"banners off", nothing, [](AppModel& m) { m.setWaitingBanners(false); }, true, 0, 0, 1, 13, 100},
    };
    storeProject(projectFolder());
    storeSessions({terminal(1, projectFolder())}, id(1));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove(state() / SettingsStore::fileName);
        auto& model = launch();
        each.before(model);
        model.writeState();
        heard_ = {};
        each.act(model);
        EXPECT_EQ(model.settings().needsWriting(), each.marked);
        EXPECT_EQ(heard_.textSizes, each.textSizes);
        EXPECT_EQ(heard_.scales, each.scales);
        EXPECT_EQ(heard_.banners, each.banners);
        EXPECT_EQ(session(1)->terminal()->fontPoints(), each.points);
        EXPECT_EQ(InterfaceSize::shared().scale().percent, each.percent);
    }
}

TEST_F(AppModelWindowTests, AFamilyIsDrawnOnlyOnceInstalledAndMatchingViewsAreLeftAlone) {
    const auto& real = TerminalFonts::families();
    const auto chosen = std::ranges::find_if(real, [](const auto& name) { return name != TerminalFonts::fallbackFamily; });
    if (chosen == real.end())
        GTEST_SKIP() << "no monospaced family besides the fallback is installed";
    auto& model = launchWithTwo();
    int sets = 0;
    for (const auto& each : model.sessions())
        g_signal_connect(each->terminal()->get_first_child()->gobj(), "notify::font-desc", G_CALLBACK(countFontSet), &sets);
    const auto drawn = [&] { return session(1)->terminal()->fontFamily(); };
    ASSERT_EQ(drawn(), TerminalFonts::fallbackFamily);

    // Not installed as far as the model knows: kept, drawn in the fallback, no view touched.
    model.setFontFamily(*chosen);
    EXPECT_EQ(model.settings().settings().fontFamily, *chosen);
    EXPECT_EQ(drawn(), TerminalFonts::fallbackFamily);
    EXPECT_EQ(heard_.textSizes, 1);
    EXPECT_EQ(sets, 0);

    // A font-set change that leaves the drawn family as it was does nothing.
    model.drawPanes(false);
    EXPECT_EQ(heard_.textSizes, 1);

    families_ = {*chosen};
    model.drawPanes(false);
    EXPECT_EQ(drawn(), *chosen);
    EXPECT_EQ(session(2)->terminal()->fontFamily(), *chosen);
    EXPECT_EQ(heard_.textSizes, 2);
    EXPECT_EQ(sets, 2);

    model.drawPanes(false);
    model.setInterfaceScale(InterfaceScale{110});
    EXPECT_EQ(heard_.textSizes, 2);
    EXPECT_EQ(heard_.scales, 1);
    EXPECT_EQ(sets, 2);
}

} // namespace
} // namespace lumvane
