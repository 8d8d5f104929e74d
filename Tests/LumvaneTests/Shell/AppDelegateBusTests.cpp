// The application registered on a private session bus (the tests run under dbus-run-session): a
// second launch of the program reaches this one instead of running beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Support/CapturedErrors.h"
#include "Support/GtkLoop.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryHome.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class AppDelegateBusTests : public TemporaryHome {
protected:
    static void SetUpTestSuite() { startGtk(); }
};

TEST_F(AppDelegateBusTests, ASecondLaunchEndsAtOnceAndBringsTheFirstsHiddenWindowBack) {
    std::optional<int> secondStatus;
    std::string secondOutput;
    bool shownAgain = false;
    std::string logged;
    {
        const CapturedErrors errors(folder_.path() / "log");
        // The first instance, as the test build registers it.
        auto application = Gtk::Application::create("app.lumvane.Lumvane.fixture");
        AppDelegate delegate(application);
        bool began = false;
        // The first activation; the second launch's comes while this one waits for it.
        application->signal_activate().connect([&] {
            if (std::exchange(began, true))
                return;
            ASSERT_TRUE(spinUntil([&] { return delegate.window()->get_mapped(); }));
            auto& window = *delegate.window();
            window.close();
            ASSERT_TRUE(spinUntil([&] { return !window.get_visible(); }));
            ProgramRun second(LUMVANE_FIXTURE_EXECUTABLE, {{"GSK_RENDERER", "cairo"}},
                              (folder_.path() / "second").string());
            ASSERT_TRUE(spinUntil([&] { return (secondStatus = second.exited(0ms)).has_value(); }, 10s));
            secondOutput = second.output();
            shownAgain = spinUntil([&] { return window.get_mapped(); });
            application->quit();
        });
        delegate.run(0, nullptr);
        logged = errors.text();
    }
    EXPECT_EQ(secondStatus, 0);
    EXPECT_EQ(secondOutput, "");
    EXPECT_TRUE(shownAgain);
    EXPECT_NE(logged.find("reopen from another sender: main window back"), std::string::npos) << logged;
}

} // namespace
} // namespace lumvane
