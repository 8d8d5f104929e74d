// The settings window's Notifications page in the running program on a private session bus (the
// suite runs under dbus-run-session), with and without the notification service the test plays:
// what the page says is what the notifier read on the bus when the page came into view.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/CommandRoad.h"
#include "Support/GtkLoop.h"
#include "Support/HomeWithOneSession.h"
#include "Support/NotificationService.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
using Section = SettingsWalk::Section;
using Permission = std::optional<WaitingNotice::Permission>;

class SettingsWindowBusTests : public HomeWithOneSession {
protected:
    void SetUp() override {
        HomeWithOneSession::SetUp();
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
    }

    // The settings on a section, as the palette's settings entries open them from the window in
    // front.
    static SettingsWindow* arrive(AppDelegate& delegate, Section section) {
        CommandDispatch& dispatch = delegate.road()->dispatch;
        delegate.paletteContent()->openSettings(section, dispatch.capture.capture().value_or(dispatch.uncaptured()));
        return delegate.settingsWindow();
    }

    // Away from Notifications and back, which reads the permission again.
    static void comeBack(AppDelegate& delegate) {
        arrive(delegate, Section::appearance);
        arrive(delegate, Section::notifications);
    }

    // A read that finds what the notifier had already changes nothing anyone is told of: it can
    // only be given time.
    static void readingTime() { spinFor(500ms); }

    static void expectNoNote(SettingsWindow& window) {
        EXPECT_FALSE(window.permissionNote().get_visible());
        EXPECT_FALSE(window.permissionLine().get_visible());
        EXPECT_EQ(std::string(window.permissionNote().get_text()), "");
    }
};

// Linux asks no permission for banners: the notifier reads whether a notification service is
// there to show them. Each arrival on the page reads once; redraws meanwhile read nothing.
TEST_F(SettingsWindowBusTests, ThePageShowsWhatTheBusOfferedWhenItCameIntoView) {
    const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
        struct End {
            Gtk::Application& application;
            ~End() { application.quit(); }
        } end{application};
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->get_mapped(); }));
        SettingsWindow* window = arrive(delegate, Section::notifications);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spinUntil([&] { return window->get_mapped(); }));
        ASSERT_TRUE(window->notificationsShowing());
        readingTime();
        EXPECT_EQ(window->permission, Permission()) << "no service runs or can be started";
        expectNoNote(*window);

        {
            NotificationService service;
            ASSERT_TRUE(service.owned());
            for (int redraw = 0; redraw < 3; ++redraw)
                window->redraw();
            readingTime();
            EXPECT_EQ(window->permission, Permission()) << "redraws while the page stays in view read nothing";

            comeBack(delegate);
            ASSERT_TRUE(spinUntil([&] { return window->permission == Permission(WaitingNotice::Permission::allowed); }));
            EXPECT_EQ(delegate.notifier().permission(), window->permission);
            expectNoNote(*window);
        }

        window->redraw();
        readingTime();
        EXPECT_EQ(window->permission, Permission(WaitingNotice::Permission::allowed)) << "gone, but not read again yet";
        comeBack(delegate);
        EXPECT_TRUE(spinUntil([&] { return window->permission == Permission(); })) << "the service went";
        expectNoNote(*window);
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace lumvane
