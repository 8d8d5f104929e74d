// The waiting banner of an agent as the user meets it: the running program's delegate under a
// window manager (windows minimised, left on another desktop, closed) on a private session bus
// with a notification service of the test's own. An agent that asks for permission is announced
// within a second unless its session is in front of the user in the active window, and a click on
// the banner brings that window and the session forward.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gdkmm/toplevel.h>

#include "Lumvane/Shell/KeptRunningNotice.h"
#include "Support/DetachingHome.h"
#include "Support/FullScreenDisplay.h"
#include "Support/NotificationService.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

constexpr const char* agentTitle = "Fix the parser";

class WaitingBannersBusWindowManagerTests : public DetachingHome {
protected:
    static void SetUpTestSuite() {
        setenv("GNOTIFICATION_BACKEND", "freedesktop", 1);
        DetachingHome::SetUpTestSuite();
    }

    void SetUp() override {
        DetachingHome::SetUp();
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
        // The agent: a stand-in on the login shell's path that reports each state typed to it.
        const fs::path bin = home() / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "claude") << "#!/bin/sh\nprintf '\\033]7501;state=working\\007'\n"
                                         "while read -r state; do printf '\\033]7501;state=%s\\007' \"$state\"; done\n";
        fs::permissions(bin / "claude", fs::perms::owner_all);
        std::ofstream(home() / ".profile") << "PATH=\"$HOME/bin:$PATH\"\n";
    }

    static bool minimised(Gtk::Window& window) {
        const auto toplevel = std::dynamic_pointer_cast<Gdk::Toplevel>(window.get_surface());
        return toplevel && (toplevel->get_state() & Gdk::Toplevel::State::MINIMIZED) == Gdk::Toplevel::State::MINIMIZED;
    }
    static bool minimises(Gtk::Window& window) {
        window.minimize();
        return spinUntil([&] { return minimised(window) && !window.is_active(); }, 5s);
    }
    // The window in front of the user, the keyboard in it.
    static bool inFront(Gtk::Window& window) {
        return window.get_mapped() && !minimised(window) && window.is_active();
    }
    // What the service showed but the notice that Lumvane keeps running without its window.
    static std::vector<Banner> banners(const NotificationService& service) {
        std::vector<Banner> found;
        std::ranges::copy_if(service.shown, std::back_inserter(found), [](const Banner& each) {
            return each.summary != KeptRunningNotice::title(1);
        });
        return found;
    }
    // Where a click arrives: the session focused in its own window, or shown in the main one.
    static bool arrived(AppDelegate& delegate, const Uuid& session, SessionWindow* own) {
        if (own != nullptr)
            return inFront(own->window()) && delegate.detached().windows().at(own->id).focus == session;
        return inFront(*delegate.window()) && delegate.window()->split().current() == session &&
               delegate.model().selection() == SidebarSelection::session(session);
    }
};

// Where the user left the windows when the agent asks; the agent's own window, when it has one.
using Away = std::function<SessionWindow*(AppDelegate&)>;

TEST_F(WaitingBannersBusWindowManagerTests, AnAgentAskingIsAnnouncedUnlessItIsInFrontAndTheBannerBringsItForward) {
    struct Case {
        const char* name;
        Away away;
        bool announced;
    };
    const std::vector<Case> cases{
        {"shown in the active main window", [](AppDelegate&) { return nullptr; }, false},
        {"the main window showing another session",
         [](AppDelegate& delegate) {
             routines(delegate).goToSession(id(2));
             EXPECT_TRUE(spinUntil([&] { return delegate.window()->split().current() == id(2); }));
             return nullptr;
         },
         true},
        {"the main window closed",
         [](AppDelegate& delegate) {
             delegate.window()->close();
             EXPECT_TRUE(spinUntil([&] { return !delegate.window()->get_visible(); }));
             return nullptr;
         },
         true},
        {"the main window minimised",
         [](AppDelegate& delegate) {
             EXPECT_TRUE(minimises(*delegate.window()));
             return nullptr;
         },
         true},
        {"the main window on another desktop",
         [](AppDelegate& delegate) {
             xdotool("set_desktop 1");
             EXPECT_TRUE(spinUntil([&] { return !delegate.window()->is_active(); }, 5s));
             return nullptr;
         },
         true},
        {"its own window in front", [](AppDelegate& delegate) { return detachFromMain(delegate, id(1)); }, false},
        {"its own window minimised",
         [](AppDelegate& delegate) {
             SessionWindow* own = detachFromMain(delegate, id(1));
             EXPECT_TRUE(own && minimises(own->window()));
             return own;
         },
         true},
        {"its own window closed, back in the main window in front",
         [](AppDelegate& delegate) {
             SessionWindow* own = detachFromMain(delegate, id(1));
             EXPECT_TRUE(own != nullptr);
             if (own != nullptr)
                 own->window().close();
             EXPECT_TRUE(spinUntil([&] { return arrived(delegate, id(1), nullptr); }, 5s));
             return nullptr;
         },
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        store({Session(id(1), SessionKind::claude, app().string(), std::string(agentTitle)), terminal(2, app())});
        NotificationService service;
        ASSERT_TRUE(service.owned());
        run([&](AppDelegate& delegate) {
            const auto agent = session(delegate, id(1));
            ASSERT_TRUE(agent && spinUntil([&] { return agent->lastByteAt().has_value(); }, 5s));
            SessionWindow* own = each.away(delegate);

            agent->terminal()->send("blocked:kind=permission\n");
            ASSERT_TRUE(spinUntil([&] { return agent->session.isWaiting; }, 5s));
            const auto reported = Clock::now();
            if (!each.announced) {
                spinFor(1s);
                EXPECT_TRUE(banners(service).empty()) << banners(service).front().summary;
                return;
            }
            ASSERT_TRUE(spinUntil([&] { return !banners(service).empty(); }, 1s));
            EXPECT_LT(Clock::now() - reported, 1s);
            const auto shown = banners(service);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.front().summary, "app");
            EXPECT_EQ(shown.front().body, std::string(agentTitle) + "\nNeeds your permission.");

            service.click(shown.front().id);
            EXPECT_TRUE(spinUntil([&] { return arrived(delegate, id(1), own); }, 5s));
        });
        xdotool("set_desktop 0");
    }
}

} // namespace
} // namespace lumvane
