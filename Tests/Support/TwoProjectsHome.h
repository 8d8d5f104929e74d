#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include <gtkmm/application.h>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/DelegateRun.h"
#include "Support/DelegateSessions.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryHome.h"

namespace lumvane::testing {

// A test's own home with two projects, home/app and home/other (in that order), whose stored
// terminal sessions a delegate run restores; new sessions run a login shell.
class TwoProjectsHome : public TemporaryHome {
protected:
    using SessionPointer = AppModel::SessionPointer;

    static void SetUpTestSuite() { startGtk(); }

    std::filesystem::path app() const { return home() / "app"; }
    std::filesystem::path other() const { return home() / "other"; }

    Session terminal(std::uint8_t number, const std::filesystem::path& folder) const {
        return Session(id(number), SessionKind::terminal, folder.string());
    }

    // The sessions in the model's order, the first current, and the rows.
    void store(const std::vector<Session>& sessions, const JoinedRows& joined = {}) {
        std::filesystem::remove_all(StateFile::folder());
        std::filesystem::create_directories(app());
        std::filesystem::create_directories(other());
        LastSessionKind kind(LastSessionKind::defaultPath());
        ASSERT_TRUE(kind.choose(SessionKind::terminal) && kind.writeIfNeeded());
        ProjectStore projects(ProjectStore::defaultPath());
        ASSERT_TRUE(projects.add(app().string(), Project::Icon::folder, Project::Colour::graphite));
        ASSERT_TRUE(projects.add(other().string(), Project::Icon::hammer, Project::Colour::graphite));
        ASSERT_TRUE(projects.writeIfNeeded());
        SessionStore store(SessionStore::defaultPath());
        store.record(sessions, sessions.empty() ? std::nullopt : std::optional(sessions.front().id), joined);
        ASSERT_TRUE(store.writeIfNeeded());
    }

    // Runs the delegate with `body` once its main window is active and its pane room is measured,
    // then quits.
    void run(const std::function<void(AppDelegate&)>& body) {
        EXPECT_EQ(runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
                      EXPECT_TRUE(spinUntil([&] {
                          return delegate.window()->is_active() && delegate.model().mainPaneRoom().has_value();
                      }));
                      body(delegate);
                      application.quit();
                  }),
                  0);
    }

    static Performed perform(AppDelegate& delegate, Action action) {
        return delegate.road()->dispatch.performCaptured(action);
    }
    // The command's answer for the window in front: its title, or why it is refused.
    static CommandAnswer answer(AppDelegate& delegate, Action action) {
        auto& dispatch = delegate.road()->dispatch;
        const auto invocation = dispatch.capture.capture();
        return dispatch.facts.answer(action, invocation.value_or(dispatch.uncaptured()));
    }
    static bool alive(pid_t pid) {
        const auto table = ProcessTable::snapshot();
        return table && !ProcessTable::tree(pid, *table).empty();
    }
    // A window of its own for the session, as detaching makes one, in front.
    static SessionWindow& detach(AppDelegate& delegate, const Uuid& session) {
        auto& model = delegate.model();
        auto& routines = delegate.actions()->routines;
        const SessionList list = model.list();
        EXPECT_EQ(delegate.detached().detach(SidebarSelection::session(session), &list),
                  DetachedSessions::Detaching::detach(session));
        const auto record = delegate.detached().window(session);
        routines.adopt(std::make_unique<SessionWindow>(record->id, model.workspaceStore().list().current().id,
                                                       Size{700, 450}, Size{400, 250}));
        auto& window = *routines.sessionWindow(record->id);
        routines.showWindowRow(window);
        window.window().present();
        EXPECT_TRUE(spinUntil([&] { return window.window().is_active(); }));
        return window;
    }
};

} // namespace lumvane::testing
