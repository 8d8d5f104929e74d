// The waiting banners of the running program's delegate on a private session bus (the tests run
// under dbus-run-session), told to a notification service of the test's own: a shell that says
// it waits for an answer is announced only while no one looks at it, and withdrawn once it stops.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "Lumvane/Shell/AppDelegate.h"
#include "LumvaneCore/Sessions/LastSessionKind.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "Support/DelegateRun.h"
#include "Support/GtkLoop.h"
#include "Support/NotificationService.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryHome.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

class SessionActionsBusTests : public TemporaryHome {
protected:
    static void SetUpTestSuite() {
        setenv("GNOTIFICATION_BACKEND", "freedesktop", 1);
        startGtk();
    }

    void SetUp() override {
        TemporaryHome::SetUp();
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
        const fs::path app = home() / "app";
        fs::create_directories(app);
        LastSessionKind kind(LastSessionKind::defaultPath());
        ASSERT_TRUE(kind.choose(SessionKind::terminal) && kind.writeIfNeeded());
        ProjectStore projects(ProjectStore::defaultPath());
        ASSERT_TRUE(projects.add(app.string(), Project::Icon::folder, Project::Colour::graphite));
        ASSERT_TRUE(projects.writeIfNeeded());
        SessionStore store(SessionStore::defaultPath());
        store.record({Session(id(1), SessionKind::terminal, app.string()), Session(id(2), SessionKind::terminal, app.string())},
                     id(1), {});
        ASSERT_TRUE(store.writeIfNeeded());
    }

    // The shell reports working, then a question it waits on.
    static void asks(const AppModel::SessionPointer& session) {
        session->terminal()->send("printf '\\033]7501;state=working\\007\\033]7501;state=blocked:kind=question\\007'\n");
    }
};

TEST_F(SessionActionsBusTests, AWaitingShellIsAnnouncedOnlyOffScreenAndWithdrawnAfter) {
    NotificationService service;
    ASSERT_TRUE(service.owned());
    EXPECT_EQ(runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
                  auto& model = delegate.model();
                  ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
                  const auto shown = model.current();
                  ASSERT_TRUE(shown && spinUntil([&] { return shown->lastByteAt().has_value(); }));
                  const auto behind = delegate.actions()->routines.session(id(2));
                  ActionRoutines::start(behind, std::nullopt);
                  ASSERT_TRUE(spinUntil([&] { return behind->lastByteAt().has_value(); }));

                  // The shown session waits in the active window: the user sees it already.
                  asks(shown);
                  ASSERT_TRUE(spinUntil([&] { return shown->session.isWaiting; }));
                  spinFor(300ms);
                  EXPECT_TRUE(service.shown.empty());

                  // The one behind it is on no screen.
                  asks(behind);
                  ASSERT_TRUE(spinUntil([&] { return service.shown.size() == 1; }, 5s));
                  EXPECT_EQ(service.shown.front().summary, "app");
                  EXPECT_EQ(service.shown.front().body, "Terminal\nHas a question for you.");

                  // Working again, it waits no more and its banner goes.
                  behind->terminal()->send("printf '\\033]7501;state=working\\007'\n");
                  ASSERT_TRUE(spinUntil([&] { return !behind->session.isWaiting; }));
                  EXPECT_TRUE(spinUntil([&] { return !service.closed.empty(); }, 5s));
                  EXPECT_EQ(service.closed, std::vector<std::uint32_t>{service.shown.front().id});
                  EXPECT_EQ(service.shown.size(), 1u);
                  application.quit();
              }),
              0);
}

} // namespace
} // namespace lumvane
