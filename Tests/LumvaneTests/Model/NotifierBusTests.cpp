// Waiting banners on a private session bus (the tests run under dbus-run-session), with a
// notification service of our own that records what it is told and plays clicks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <giomm/application.h>
#include <giomm/dbusconnection.h>
#include <giomm/dbusintrospection.h>
#include <giomm/dbusaddress.h>
#include <giomm/init.h>
#include <glibmm/main.h>

#include "Lumvane/Model/Notifier.h"
#include "Support/GtkLoop.h"
#include "Support/NotificationService.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

// Gives each test a notifier whose clock is now_, which stands still until the test moves it, so a
// limit measured in seconds can be passed without waiting. What the notifier reports back is
// collected in the fields at the end.
class NotifierBusTests : public ::testing::Test {
protected:
    // One registered application for every test, as the program has.
    static void SetUpTestSuite() {
        Gio::init();
        // GIO reads this variable when it picks its notification backend, so it is set before
        // anything is sent; the freedesktop backend is the one that talks to a service on the
        // session bus.
        setenv("GNOTIFICATION_BACKEND", "freedesktop", 1);
        // Without a bus application_ stays empty, and the first assertion in SetUp stops each test
        // before the pointer is used.
        if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr)
            return;
        // NON_UNIQUE lets the application register without claiming its id on the bus, so another
        // process with the same id does not turn this one into a remote instance.
        application_ = Gio::Application::create("app.lumvane.NotifierTests", Gio::Application::Flags::NON_UNIQUE);
        application_->register_application();
    }

    void SetUp() override {
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
        ASSERT_TRUE(application_->is_registered());
    }

    // The callbacks capture this fixture, so the notifier must not outlive the test; each test
    // holds it in a local declared after the service, and it is destroyed first.
    std::unique_ptr<Notifier> notifier() {
        auto made = std::make_unique<Notifier>(application_, [this] { return now_; },
                                               [this](const Diagnostics::Event& event) { events_.push_back(event); });
        made->onOpen = [this](const Uuid& session) { opened_.push_back(session); };
        made->onPermission = [this] { ++permissionChanges_; };
        return made;
    }

    // The last two parts end up in the banner's body, joined by a newline, and the first becomes
    // its summary.
    static WaitingNotice::Words words(const std::string& session) {
        return {"App", session, "Needs your permission to continue."};
    }

    static inline Glib::RefPtr<Gio::Application> application_;
    Notifier::Clock::time_point now_ = Notifier::Clock::now();
    std::vector<Diagnostics::Event> events_;
    std::vector<Uuid> opened_;
    int permissionChanges_ = 0;
};

TEST_F(NotifierBusTests, ThreeBannersInTenSecondsOnePerSession) {
    NotificationService service;
    ASSERT_TRUE(service.owned());
    auto banners = notifier();
    // The repeated 1 moves that session behind 2, so the order is 2, 1, 3, 4. The clock stands
    // still, so the first three use up the limit and 4 finds no room.
    for (std::uint8_t session : {1, 2, 1, 3, 4})
        banners->post(words("Session " + std::to_string(session)), id(session));
    ASSERT_TRUE(spinUntil([&] { return service.shown.size() >= 3; }));
    // The wait above ends at the third banner; this gives a fourth one time to turn up and fail
    // the count.
    spinFor(200ms);
    ASSERT_EQ(service.shown.size(), 3u);
    // The second post of session 1 replaced the first before it went out.
    std::vector<std::string> bodies;
    for (const Banner& each : service.shown) {
        EXPECT_EQ(each.summary, "App");
        bodies.push_back(each.body);
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"Session 2\nNeeds your permission to continue.",
                                                "Session 1\nNeeds your permission to continue.",
                                                "Session 3\nNeeds your permission to continue."}));
    // Granted, and said once.
    EXPECT_EQ(events_, std::vector<Diagnostics::Event>{Diagnostics::notificationsAuthorized(true)});

    // Ten seconds on, the limit has room again.
    now_ += 10s;
    banners->post(words("Session 4"), id(4));
    ASSERT_TRUE(spinUntil([&] { return service.shown.size() == 4; }));
    EXPECT_EQ(service.shown[3].body, "Session 4\nNeeds your permission to continue.");
}

TEST_F(NotifierBusTests, AWithdrawBeforeDeliveryKeepsTheBannerBackAndOneAfterClosesIt) {
    NotificationService service;
    auto banners = notifier();
    banners->post(words("Gone"), id(21));
    // The main loop has not run since the post, so the banner is still undelivered here.
    banners->withdraw(id(21));
    banners->post(words("Shown"), id(22));
    ASSERT_TRUE(spinUntil([&] { return service.shown.size() == 1; }));
    spinFor(200ms);
    ASSERT_EQ(service.shown.size(), 1u);
    EXPECT_EQ(service.shown[0].body, "Shown\nNeeds your permission to continue.");

    banners->withdraw(id(22));
    ASSERT_TRUE(spinUntil([&] { return !service.closed.empty(); }));
    // The close names the id the service gave the banner, not the session's own id.
    EXPECT_EQ(service.closed, std::vector<std::uint32_t>{service.shown[0].id});

    // With banners off nothing goes out.
    banners->setBanners(false);
    banners->post(words("Off"), id(23));
    // There is no event to wait for when nothing should happen, so a fixed time has to pass.
    spinFor(200ms);
    EXPECT_EQ(service.shown.size(), 1u);
}

// A session that stops waiting in the very turn its banner went out, before the centre answered the
// post: the banner still goes.
TEST_F(NotifierBusTests, AWithdrawBeforeTheCentreAnsweredThePostStillClosesTheBanner) {
    NotificationService service;
    auto banners = notifier();
    banners->post(words("Brief"), id(24));
    // Runs just after the delivery, which was scheduled first at the same priority.
    Glib::signal_idle().connect_once([&] { banners->withdraw(id(24)); }, Glib::PRIORITY_DEFAULT);
    ASSERT_TRUE(spinUntil([&] { return service.shown.size() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return !service.closed.empty(); }, 3s));
    EXPECT_EQ(service.closed, std::vector<std::uint32_t>{service.shown[0].id});
}

TEST_F(NotifierBusTests, AClickOpensTheSession) {
    NotificationService service;
    auto banners = notifier();
    banners->post(words("Clicked"), id(31));
    ASSERT_TRUE(spinUntil([&] { return service.shown.size() == 1; }));
    // The click needs the id the service assigned, which is known once the banner has been shown.
    service.click(service.shown[0].id);
    ASSERT_TRUE(spinUntil([&] { return !opened_.empty(); }));
    EXPECT_EQ(opened_, std::vector<Uuid>{id(31)});

    // An action target that is no session id opens nothing.
    application_->activate_action(Notifier::openAction, Glib::Variant<Glib::ustring>::create("not-a-session"));
    spinFor(100ms);
    EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(NotifierBusTests, PermissionIsAllowedOnlyWhileAServiceRuns) {
    auto banners = notifier();
    banners->readPermission();
    // With no service on the bus the permission stays unset, as it began, so the change callback
    // is not called.
    spinFor(300ms);
    EXPECT_EQ(banners->permission(), std::nullopt);
    EXPECT_EQ(permissionChanges_, 0);
    {
        // The service lives just for this block; its destruction at the closing brace is what the
        // read after the block has to notice.
        NotificationService service;
        banners->readPermission();
        ASSERT_TRUE(spinUntil([&] { return permissionChanges_ == 1; }));
        EXPECT_EQ(banners->permission(), WaitingNotice::Permission::allowed);
    }
    banners->readPermission();
    // Going from allowed back to unset is a change as well, so the count moves from 1 to 2.
    ASSERT_TRUE(spinUntil([&] { return permissionChanges_ == 2; }));
    EXPECT_EQ(banners->permission(), std::nullopt);
}

TEST(NotifierTests, WithoutARegisteredApplicationNothingHappens) {
    // The log callback fails the test if it is called at all, so a null application must lead to
    // no event either.
    Notifier banners(nullptr, [] { return Notifier::Clock::now(); }, [](const Diagnostics::Event&) { FAIL(); });
    banners.post({"App", "Session", "Waits."}, id(1));
    banners.withdraw(id(1));
    banners.readPermission();
    // Runs the loop so that work scheduled by the calls above would get its turn.
    spinFor(50ms);
    EXPECT_EQ(banners.permission(), std::nullopt);
}

} // namespace
} // namespace lumvane
