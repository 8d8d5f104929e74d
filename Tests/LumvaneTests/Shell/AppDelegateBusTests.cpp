// The application registered on a private session bus (the tests run under dbus-run-session): a
// second launch of the program reaches this one instead of running beside it.

#include <gtest/gtest.h>

#include <cstdlib>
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
#include "Support/TemporaryFolder.h"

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

TEST(AppDelegateBusTests, ASecondLaunchEndsAtOnceAndBringsTheFirstsHiddenWindowBack) {
    startGtk();
    TemporaryFolder folder;
    const fs::path home = folder.path() / "home";
    fs::create_directories(home);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "SHELL"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    setenv("SHELL", "/bin/sh", 1);

    std::optional<int> secondStatus;
    std::string secondOutput;
    bool shownAgain = false;
    std::string logged;
    {
        const CapturedErrors errors(folder.path() / "log");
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
                              (folder.path() / "second").string());
            ASSERT_TRUE(spinUntil([&] { return (secondStatus = second.exited(0ms)).has_value(); }, 10s));
            secondOutput = second.output();
            shownAgain = spinUntil([&] { return window.get_mapped(); });
            application->quit();
        });
        delegate.run(0, nullptr);
        logged = errors.text();
    }
    for (const auto& [name, value] : saved)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());

    EXPECT_EQ(secondStatus, 0);
    EXPECT_EQ(secondOutput, "");
    EXPECT_TRUE(shownAgain);
    EXPECT_NE(logged.find("reopen from another sender: main window back"), std::string::npos) << logged;
}

} // namespace
} // namespace lumvane
