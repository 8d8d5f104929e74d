#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <giomm/simpleactiongroup.h>

#include "Lumvane/Windows/MainWindow.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowHome.h"

namespace lumvane::testing {

// A test that launches the model and its main window over a home of its own, as the program does,
// and ends both when it ends.
class MainWindowLaunch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void TearDown() override { end(); }

    // The model restores what the home holds; its main window shows.
    MainWindow& launch() {
        end();
        model_ = std::make_unique<AppModel>();
        window_ = MainWindow::make(*model_, model_->current(), menuBar_);
        window_->present();
        EXPECT_TRUE(spinUntil([&] { return window_->split().get_width() > 0; }));
        return *window_;
    }

    MainWindowHome home_;
    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    MenuBar menuBar_{*actions_};
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<MainWindow> window_;

private:
    void end() {
        if (window_)
            window_->destroy();
        window_.reset();
        if (model_)
            model_->endAll();
    }
};

} // namespace lumvane::testing
