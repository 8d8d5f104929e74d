// A waiting session's banner clicked, on a private session bus (the tests run under
// dbus-run-session) with a notification service of our own: the program goes to the session,
// across workspaces and into a detached session's own window.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Lumvane/Shell/AppDelegate.h"
#include "Support/DelegateSessions.h"
#include "Support/DetachingHome.h"
#include "Support/GtkLoop.h"
#include "Support/NotificationService.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

class WindowActionsBusTests : public DetachingHome {};

TEST_F(WindowActionsBusTests, AClickedBannerGoesToItsSessionAcrossWorkspacesAndWindows) {
    NotificationService service;
    ASSERT_TRUE(service.owned());
    // Ids of their own: the toolkit's banners are kept per id for the whole test process.
    store({terminal(11, app()), terminal(12, app()), terminal(13, other())});
    const Uuid second = inTwoWorkspaces();
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        SessionWindow* window = detachFromMain(delegate, id(12));
        ASSERT_TRUE(window);

        struct Case {
            std::uint8_t session;
            Uuid workspace;
        };
        // Each waits while the keyboard is in the other window, so that its banner is posted; a
        // detached session's window comes forward over whatever workspace the main window shows.
        const std::vector<Case> cases{{13, second}, {12, second}};
        for (const auto& each : cases) {
            SCOPED_TRACE(static_cast<int>(each.session));
            ASSERT_TRUE(activates(each.session == 12 ? static_cast<Gtk::Window&>(*delegate.window()) : window->window()));
            const auto waiting = session(delegate, id(each.session));
            ASSERT_NE(started(waiting), 0);
            const auto banners = service.shown.size();
            startWaiting(waiting);
            ASSERT_TRUE(spinUntil([&] { return service.shown.size() == banners + 1; }));
            service.click(service.shown.back().id);
            EXPECT_TRUE(spinUntil([&] { return model.workspaceStore().list().current().id == each.workspace; }));
            expectArrivedAt(delegate, id(each.session), each.session == 12 ? window : nullptr);
        }
    });
}

} // namespace
} // namespace lumvane
