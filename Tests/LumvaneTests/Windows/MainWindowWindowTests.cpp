// The first window against a real shell that floods it with titles, in a real window.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Lumvane/Windows/MainWindow.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinUntil;
namespace fs = std::filesystem;

// A window of a model without sessions starts the shell named by the process's own SHELL, at its
// own HOME: the test sets both for the window's life.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (saved_)
            setenv(name_, saved_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class MainWindowWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    lumvane::testing::TemporaryFolder folder_;
};

// 200,000 titles as fast as the shell can print them: the window's title changes at most once a
// frame, and ends as the stream's last.
TEST_F(MainWindowWindowTests, AFloodOfTitlesRetitlesTheWindowAtMostOncePerFrame) {
    const fs::path shell = folder_.path() / "flood";
    std::ofstream(shell) << "#!/bin/sh\n"
                            "awk 'BEGIN { for (i = 0; i < 200000; i++) printf \"\\033]2;title %d\\007\", i }'\n"
                            "printf 'flood over'\n"
                            "exec sleep 30\n";
    fs::permissions(shell, fs::perms::owner_all);
    fs::create_directories(folder_.path() / "home");
    const ScopedVariable home("HOME", (folder_.path() / "home").string());
    const ScopedVariable data("XDG_DATA_HOME", (folder_.path() / "data").string()); // the model's state
    const ScopedVariable shellVariable("SHELL", shell.string());

    AppModel model;
    auto window = std::make_unique<MainWindow>(model);
    int retitles = 0;
    window->property_title().signal_changed().connect([&] { ++retitles; });
    int frames = 0;
    window->add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
        ++frames;
        return true;
    });
    window->present();
    auto& terminal = *window->session().terminal();
    ASSERT_TRUE(spinUntil([&] { return terminal.screenText().find("flood over") != std::string::npos; }, 60s))
        << terminal.screenText();
    ASSERT_TRUE(spinUntil([&] { return window->get_title() == "title 199999"; }));
    EXPECT_EQ(window->session().session.programTitle, "title 199999");
    EXPECT_LE(retitles, frames + 1);
    EXPECT_LT(retitles, 10000);
    window->destroy();
}

} // namespace
} // namespace lumvane
