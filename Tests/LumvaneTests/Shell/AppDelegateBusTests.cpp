// The application registered on a private session bus (the tests run under dbus-run-session): a
// second launch of the program reaches this one instead of running beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Support/GtkLoop.h"
#include "Support/ProgramRun.h"
#include "Support/TemporaryHome.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

// What this process writes on stderr while the value lives, kept in a file: the log's lines go
// there when no journal runs.
class CapturedErrors {
public:
    explicit CapturedErrors(fs::path file) : file_(std::move(file)), saved_(::dup(2)) {
        const int into = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(into, 2);
        ::close(into);
    }
    ~CapturedErrors() {
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;

    std::string text() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path file_;
    int saved_;
};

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
