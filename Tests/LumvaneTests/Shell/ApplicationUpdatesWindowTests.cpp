// The Check for Updates menu item of the application's update glue, over the command road and the
// tests' own release server: refused without an updater, live while a check can start, and
// checking as the settings window's Check now does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <giomm/simpleaction.h>
#include <giomm/simpleactiongroup.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ApplicationUpdates.h"
#include "Lumvane/Shell/CommandDispatch.h"
#include "Lumvane/Shell/SoftwareUpdateWindow.h"
#include "LumvaneTests/Model/AppModelFixture.h"
#include "Support/UpdateFixtures.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

class ApplicationUpdatesWindowTests : public AppModelFixture {
protected:
    static void SetUpTestSuite() {
        AppModelFixture::SetUpTestSuite();
        published = new UpdatePublisher();
    }
    static void TearDownTestSuite() { delete published; }

    void SetUp() override {
        AppModelFixture::SetUp();
        launch();
        // The item is live only while the main window is open, as every application command.
        windows_.main = WeakWidget<Gtk::Window>(main_);
        main_.present();
        ASSERT_TRUE(spinUntil([&] { return main_.get_mapped(); }));
        dispatch_ = std::make_unique<CommandDispatch>(*model_, windows_, detached_, round_, menuBar_);
    }
    void TearDown() override {
        dispatch_.reset();
        main_.destroy();
        AppModelFixture::TearDown();
    }

    CommandAnswer answer() {
        return dispatch_->facts.answer(Action::checkForUpdates, dispatch_->uncaptured());
    }
    // The menu item as the main menu chooses it: the application's action, enabled or not.
    Glib::RefPtr<Gio::SimpleAction> item() const {
        return std::dynamic_pointer_cast<Gio::SimpleAction>(actions_->lookup_action("checkForUpdates"));
    }

    static inline UpdatePublisher* published = nullptr;
    Installed installed;
    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    MenuBar menuBar_{*actions_};
    ShellWindows windows_;
    Gtk::Window main_;
    DetachedSessions detached_;
    WindowRound round_;
    QuitRequest request_;
    std::unique_ptr<CommandDispatch> dispatch_;
};

TEST_F(ApplicationUpdatesWindowTests, WithoutAnUpdaterTheItemIsRefused) {
    const CommandAnswer refused = answer();
    EXPECT_FALSE(refused.isAvailable());
    EXPECT_EQ(refused.reason(), "Updates are checked in the installed app.");
    menuBar_.revalidate();
    EXPECT_FALSE(item()->get_enabled());
    EXPECT_EQ(dispatch_->performCaptured(Action::checkForUpdates), Performed::refused);
}

TEST_F(ApplicationUpdatesWindowTests, TheItemChecksAsCheckNowDoesAndIsRefusedWhileTheCheckRuns) {
    published->publishSigned(release("2", "0.2.0"));
    ApplicationUpdates updates(published->configuration(installed), request_, {});
    updates.offerThrough(menuBar_, dispatch_->facts.views);
    int told = 0;
    updates.bridge()->changed = [&] { ++told; };
    EXPECT_TRUE(answer().isAvailable());
    menuBar_.revalidate();
    ASSERT_TRUE(item()->get_enabled());

    actions_->activate_action("checkForUpdates");
    EXPECT_TRUE(updates.updater().sessionInProgress()) << "the item started no check";
    EXPECT_FALSE(answer().isAvailable()) << "a second check offered while one runs";
    menuBar_.revalidate();
    EXPECT_FALSE(item()->get_enabled());
    EXPECT_EQ(dispatch_->performCaptured(Action::checkForUpdates), Performed::refused);

    // The answer reaches the person in the updater's window and the settings page through its bridge.
    ASSERT_TRUE(spinUntil([&] { return updates.bridge()->session.answered; }));
    ASSERT_NE(updates.updater().window(), nullptr);
    EXPECT_EQ(updates.updater().window()->heading(), SoftwareUpdateWindow::offerText("0.2.0"));
    EXPECT_TRUE(updates.updater().window()->offersInstall());
    EXPECT_GE(told, 1);
    updates.updater().window()->close();
}

} // namespace
} // namespace lumvane
