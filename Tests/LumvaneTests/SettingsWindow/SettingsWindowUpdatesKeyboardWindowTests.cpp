// The Updates page walked with the keyboard alone (xdotool) over a test updater that begins a
// check when asked, as ours does (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <string>

#include <glibmm/spawn.h>

#include "Lumvane/SettingsWindow/SettingsWindow.h"
#include "Support/GtkLoop.h"
#include "Support/SettingsWindowOwner.h"
#include "Support/TestUpdater.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using Section = SettingsWalk::Section;
using Stop = SettingsWalk::Stop;

// A check asked for opens the updater's session at once.
class CheckingUpdater : public lumvane::testing::TestUpdater {
public:
    void checkForUpdates() override {
        TestUpdater::checkForUpdates();
        change(Value::sessionInProgress, true);
    }
};

class SettingsWindowUpdatesKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    static void keys(const std::string& keys) {
        Glib::spawn_command_line_sync("xdotool key --delay 60 " + keys);
        spinFor(150ms);
    }
};

TEST_F(SettingsWindowUpdatesKeyboardWindowTests, CheckNowIsPressedByKeysAndTheWalkLeavesItWhileChecking) {
    CheckingUpdater updater;
    const auto bridge = SettingsUpdates::make(updater);
    lumvane::testing::SettingsWindowOwner owner({}, bridge);
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    ASSERT_TRUE(spinUntil([&] { return window.is_active(); }));

    keys("shift+Tab");
    ASSERT_EQ(window.walk().stop, Stop::list);
    keys("Down Down Return");
    ASSERT_EQ(window.walk().section, Section::updates);
    EXPECT_EQ(window.walk().stop, Stop::checkAutomatically);
    keys("Tab");
    ASSERT_EQ(window.walk().stop, Stop::checkNow);
    EXPECT_TRUE(window.checkNow().has_focus());

    keys("space");
    EXPECT_EQ(updater.checks, 1);
    EXPECT_TRUE(window.checkingNote().get_visible());
    EXPECT_EQ(std::string(window.checkingNote().get_text()), "Checking now.");
    EXPECT_EQ(window.walk().stop, Stop::checkAutomatically) << "the walk moved off the dead button";
    EXPECT_TRUE(window.automaticSwitch().has_focus());
    keys("Tab");
    EXPECT_EQ(window.walk().stop, Stop::list) << "Tab passes a button that cannot check";
    keys("Tab space");
    EXPECT_EQ(window.walk().stop, Stop::checkAutomatically);
    EXPECT_FALSE(updater.automatic) << "Space on the switch turns the daily check off";
    EXPECT_EQ(updater.checks, 1);

    // The updater answers: the button is live again and the keys reach it.
    bridge->session.answer(updater.sessionInProgress());
    bridge->changed();
    EXPECT_FALSE(window.checkingNote().get_visible());
    keys("Tab");
    ASSERT_EQ(window.walk().stop, Stop::checkNow);
    keys("space");
    EXPECT_EQ(updater.checks, 2);
}

} // namespace
} // namespace lumvane
