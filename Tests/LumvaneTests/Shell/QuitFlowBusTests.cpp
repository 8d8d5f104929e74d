// The system's ends of a run on private buses (the tests run under dbus-run-session): the session
// manager's end of session on the session bus, and logind's shut down on a system bus of the
// test's own, each a service played by the test.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gio/gunixfdlist.h>
#include <glib-unix.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>
#include <nlohmann/json.hpp>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/ProcessEnvironment.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/BusService.h"
#include "Support/CapturedErrors.h"
#include "Support/ChildProcess.h"
#include "Support/DelegateRun.h"
#include "Support/GtkLoop.h"
#include "Support/HomeWithOneSession.h"
#include "Support/NotificationService.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

constexpr const char* sessionManager = R"(<node><interface name="org.gnome.SessionManager">
  <method name="RegisterClient">
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="o" direction="out"/>
  </method>
  <method name="UnregisterClient"><arg type="o" direction="in"/></method>
</interface></node>)";
constexpr const char* client = R"(<node><interface name="org.gnome.SessionManager.ClientPrivate">
  <method name="EndSessionResponse"><arg type="b" direction="in"/><arg type="s" direction="in"/></method>
  <signal name="QueryEndSession"><arg type="u"/></signal>
  <signal name="EndSession"><arg type="u"/></signal>
  <signal name="Stop"/>
</interface></node>)";
constexpr const char* clientPath = "/org/gnome/SessionManager/Client1";

constexpr const char* managerPath = "/org/freedesktop/login1";
constexpr const char* logind = R"(<node><interface name="org.freedesktop.login1.Manager">
  <method name="Inhibit">
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="h" direction="out"/>
  </method>
  <signal name="PrepareForShutdown"><arg type="b"/></signal>
</interface></node>)";

// The desktop's session manager, as far as GTK talks to it.
struct SessionManagerDouble {
    BusService service{std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                       "org.gnome.SessionManager",
                       {{"/org/gnome/SessionManager", sessionManager}, {clientPath, client}},
                       [](const std::string& method, GVariant*, GDBusMethodInvocation* invocation) {
                           if (method == "RegisterClient")
                               g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", clientPath));
                           else
                               g_dbus_method_invocation_return_value(invocation, nullptr);
                       }};

    void queryEndSession() const {
        service.emit(clientPath, "org.gnome.SessionManager.ClientPrivate", "QueryEndSession", g_variant_new("(u)", 0u));
    }
};

class QuitFlowBusTests : public HomeWithOneSession {
protected:
    // Ends the run should the system's word not end it; disconnected by a run that ended by itself.
    static sigc::connection endAfter(Gtk::Application& application, std::chrono::milliseconds limit) {
        return Glib::signal_timeout().connect(
            [&application] {
                application.quit();
                return false;
            },
            static_cast<unsigned>(limit.count()));
    }

    void SetUp() override {
        HomeWithOneSession::SetUp();
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "run under dbus-run-session";
    }

    std::size_t storedSessions() const {
        std::ifstream in(fs::path(StateFile::folder()) / "sessions.json");
        return nlohmann::json::parse(in)["sessions"].size();
    }

    // The restored session started and a second one made, which only a new write can record.
    static void runningTwo(AppDelegate& delegate) {
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->get_mapped(); }));
        const auto current = delegate.model().current();
        ASSERT_TRUE(spinUntil([&] { return current->tenure().started.has_value(); }));
        delegate.model().newSession(current->session.directory, SessionKind::terminal, std::nullopt, std::nullopt)
            ->start(std::nullopt, ProcessEnvironment::own());
        ASSERT_TRUE(spinUntil([&] {
            return delegate.model().census().quitLoss(delegate.model().activity()).running == 2;
        }));
    }
};

// The session manager's query ends the run at once, with no question although sessions run, and
// answers a question already up as the system's.
TEST_F(QuitFlowBusTests, TheSessionManagersQueryEndsTheRunAtOnce) {
    for (const bool askedFirst : {false, true}) {
        SCOPED_TRACE(askedFirst ? "a question up" : "at rest");
        const SessionManagerDouble manager;
        ASSERT_TRUE(manager.service.owned());
        std::string logged;
        bool asked = false;
        bool sheetSeen = false;
        std::size_t held = 0;
        sigc::connection watch, guard;
        {
            const CapturedErrors errors(folder_.path() / "log");
            const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
                // Ended here should the query not end it.
                guard = endAfter(application, 8s);
                runningTwo(delegate);
                held = delegate.model().sessions().size();
                if (askedFirst) {
                    delegate.quitFlow()->quitCommand();
                    asked = spinUntil([&] { return delegate.quitFlow()->sheet() != nullptr; });
                }
                watch = Glib::signal_timeout().connect([&] {
                    sheetSeen = sheetSeen || (!askedFirst && delegate.quitFlow()->sheet() != nullptr);
                    return true;
                }, 5);
                manager.queryEndSession();
            });
            EXPECT_EQ(status, 0);
            logged = errors.text();
        }
        watch.disconnect();
        EXPECT_TRUE(guard.connected()) << "the query ended the run";
        guard.disconnect();
        const auto calls = manager.service.calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "RegisterClient"), calls.end());
        EXPECT_EQ(asked, askedFirst);
        EXPECT_FALSE(sheetSeen);
        EXPECT_EQ(storedSessions(), held);
        EXPECT_EQ(logged.find("LMVN-426: quit answered true by system") != std::string::npos, askedFirst) << logged;
    }
}

// A system bus of the test's own, with logind on it: it hands out delay locks as pipes and notes,
// on a thread of its own, how many sessions the state holds at the moment the lock is let go.
class LogindDouble {
public:
    LogindDouble(const fs::path& socket, std::function<std::size_t()> stored)
        : address_("unix:path=" + socket.string()),
          daemon_(ChildProcess::running({"dbus-daemon", "--session", "--nofork", "--address=" + address_})),
          stored_(std::move(stored)) {
        spinUntil([&] { return fs::exists(socket); }, 5s);
        service_ = std::make_unique<BusService>(
            address_, "org.freedesktop.login1", std::vector<BusService::Object>{{managerPath, logind}},
            [this](const std::string&, GVariant* parameters, GDBusMethodInvocation* invocation) {
                const char *what = nullptr, *who = nullptr, *why = nullptr, *mode = nullptr;
                g_variant_get(parameters, "(&s&s&s&s)", &what, &who, &why, &mode);
                {
                    const std::lock_guard<std::mutex> held(lock_);
                    inhibits_.push_back(std::string(what) + " " + mode);
                }
                int ends[2];
                ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
                GUnixFDList* handed = g_unix_fd_list_new_from_array(&ends[1], 1);
                g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", 0), handed);
                g_object_unref(handed);
                watcher_ = std::thread([this, lock = ends[0]] {
                    char byte = 0;
                    while (::read(lock, &byte, 1) > 0) {
                    }
                    storedAtRelease = stored_();
                    ::close(lock);
                });
            });
    }
    ~LogindDouble() {
        if (watcher_.joinable())
            watcher_.join();
    }

    const std::string& address() const { return address_; }
    bool owned() const { return service_->owned(); }
    void prepareForShutdown() const {
        service_->emit(managerPath, "org.freedesktop.login1.Manager", "PrepareForShutdown", g_variant_new("(b)", TRUE));
    }
    std::vector<std::string> inhibits() const {
        const std::lock_guard<std::mutex> held(lock_);
        return inhibits_;
    }
    // Waits for the lock to be let go.
    void released() {
        if (watcher_.joinable())
            watcher_.join();
    }

    // Set by the watcher before it ends: read once released() returned.
    std::optional<std::size_t> storedAtRelease;

private:
    std::string address_;
    ChildProcess daemon_;
    std::function<std::size_t()> stored_;
    std::unique_ptr<BusService> service_;
    std::thread watcher_;
    mutable std::mutex lock_; // guards inhibits_
    std::vector<std::string> inhibits_;
};

// The delay lock is taken at launch; a shut down ends the run at once, no question asked, and lets
// the lock go only once the state is written.
TEST_F(QuitFlowBusTests, LogindsShutDownLetsTheLockGoOnlyOnceTheStateIsWritten) {
    LogindDouble logind(folder_.path() / "system", [this] { return storedSessions(); });
    ASSERT_TRUE(logind.owned());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", logind.address().c_str(), 1);
    bool heldAtLaunch = false;
    sigc::connection guard;
    const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
        guard = endAfter(application, 8s);
        runningTwo(delegate);
        // Asked for without holding up the start, the lock is held once logind has answered.
        heldAtLaunch = spinUntil([&] { return logind.inhibits() == std::vector<std::string>{"shutdown delay"}; });
        logind.prepareForShutdown();
    });
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(guard.connected()) << "the shut down ended the run";
    guard.disconnect();
    EXPECT_TRUE(heldAtLaunch) << logind.inhibits().size();
    logind.released();
    EXPECT_EQ(logind.storedAtRelease, 2u);
}

// The program running on with its window closed: the notice's words and actions, "Open" bringing
// the window back, "Quit" asking over it and, on no, hiding it and posting again, a second launch
// taking the notice back, and with nothing left running, closing the window quits.
TEST_F(QuitFlowBusTests, AClosedWindowLeavesANoticeOfWhatRunsOn) {
    setenv("GNOTIFICATION_BACKEND", "freedesktop", 1);
    NotificationService service;
    ASSERT_TRUE(service.owned());
    const auto notices = [&] {
        return std::count_if(service.shown.begin(), service.shown.end(),
                             [](const Banner& banner) { return banner.summary.rfind("Lumvane keeps ", 0) == 0; });
    };
    sigc::connection guard;
    bool closedQuits = false;
    const int status = testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
        guard = endAfter(application, 30s);
        runningTwo(delegate);
        auto& window = *delegate.window();
        window.close();
        ASSERT_TRUE(spinUntil([&] { return notices() == 1; }));
        const Banner notice = service.shown.back();
        EXPECT_EQ(notice.summary, "Lumvane keeps 2 sessions running");
        EXPECT_EQ(notice.body, "Its window is closed. Open brings it back, as starting Lumvane again does.");
        EXPECT_EQ(notice.actions, (std::vector<std::string>{"default", "", "app.present-main-window", "Open",
                                                            "app.quit", "Quit"}));

        service.click(notice.id, "app.present-main-window");
        ASSERT_TRUE(spinUntil([&] { return window.get_mapped(); }));
        EXPECT_TRUE(spinUntil([&] { return !service.closed.empty(); })) << "withdrawn once the window shows";

        window.close();
        ASSERT_TRUE(spinUntil([&] { return notices() == 2; }));
        service.click(service.shown.back().id, "app.quit");
        ASSERT_TRUE(spinUntil([&] { return delegate.quitFlow()->sheet() != nullptr; }));
        EXPECT_EQ(delegate.quitFlow()->sheet()->host().covered(), &window);
        EXPECT_TRUE(window.get_visible()) << "shown to carry the question";
        delegate.quitFlow()->answer(QuitPress::cancel, "escape");
        ASSERT_TRUE(spinUntil([&] { return notices() == 3; })) << "posted again on no";
        EXPECT_FALSE(window.get_visible());

        // The desktop's answer to the post comes first: a notice it has not numbered yet cannot be
        // taken back by number.
        spinFor(300ms);
        const std::size_t closed = service.closed.size();
        application.activate();
        ASSERT_TRUE(spinUntil([&] { return window.get_mapped(); }));
        EXPECT_TRUE(spinUntil([&] { return service.closed.size() > closed; })) << "a second launch takes it back";

        for (const auto& each : delegate.model().sessions())
            if (each->tenure().started)
                each->terminal()->send("exit\n");
        ASSERT_TRUE(spinUntil([&] { return delegate.model().census().quitLoss(delegate.model().activity()).running == 0; }));
        closedQuits = true;
        window.close();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(guard.connected()) << "closing with nothing running quit";
    guard.disconnect();
    EXPECT_TRUE(closedQuits);
    EXPECT_EQ(notices(), 3);
}

} // namespace
} // namespace lumvane
