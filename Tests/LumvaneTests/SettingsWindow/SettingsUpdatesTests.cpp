/*
 * Checks how a settings bridge carries an updater's changes to a redraw handler, and which update
 * controls follow from them. A test updater makes the changes, on the main thread or on a worker
 * that is joined at once. A worker's change reaches the handler only when the main loop turns, so
 * the tests spin the loop before they count it. The answer to a session is kept on the bridge and
 * cleared when the session ends.
 */
#include "Lumvane/SettingsWindow/SettingsUpdates.h"

#include <thread>

#include <gtest/gtest.h>

#include "Support/GtkLoop.h"
#include "Support/TestUpdater.h"

namespace lumvane {
namespace {

using testing::TestUpdater;

// The handler captures this, so a Counted has to stay where it was built: a copy would share the
// bridge, whose handler still counts into the first object.
struct Counted {
    std::shared_ptr<SettingsUpdates> bridge;
    int changes = 0;
    std::thread::id lastThread;
    explicit Counted(Updater& updater) : bridge(SettingsUpdates::make(updater)) {
        bridge->changed = [this] {
            ++changes;
            lastThread = std::this_thread::get_id();
        };
    }
};

TEST(SettingsUpdatesTests, AMainThreadChangeRedrawsAtOnceAnotherThreadsOnALaterTurnOfTheMainLoop) {
    TestUpdater updater;
    Counted counted(updater);
    for (const auto value : {Updater::Value::canCheckForUpdates, Updater::Value::automaticallyChecksForUpdates,
                             Updater::Value::sessionInProgress}) {
        const int before = counted.changes;
        updater.change(value, true);
        EXPECT_EQ(counted.changes, before + 1);

        // After the join the change has been made, so the unchanged count shows that it is waiting
        // for the main loop.
        std::thread([&] { updater.change(value, false); }).join();
        EXPECT_EQ(counted.changes, before + 1);
        ASSERT_TRUE(testing::spinUntil([&] { return counted.changes == before + 2; }));
        EXPECT_EQ(counted.lastThread, std::this_thread::get_id());
    }
}

TEST(SettingsUpdatesTests, ASessionIsUnansweredUntilTheUpdaterAnswersAndForgetsTheAnswerWhenItEnds) {
    TestUpdater updater;
    Counted counted(updater);
    auto& bridge = *counted.bridge;
    EXPECT_EQ(bridge.controls(), UpdateControls::ready);

    updater.change(Updater::Value::canCheckForUpdates, false);
    updater.change(Updater::Value::sessionInProgress, true);
    EXPECT_FALSE(bridge.session.answered);
    EXPECT_EQ(bridge.controls(), UpdateControls::checking);

    // The updater answers (found none) while its session is still open, and can check again.
    updater.change(Updater::Value::canCheckForUpdates, true);
    bridge.session.answer(updater.sessionInProgress());
    EXPECT_TRUE(bridge.session.answered);
    EXPECT_EQ(bridge.controls(), UpdateControls::ready);

    updater.change(Updater::Value::sessionInProgress, false);
    EXPECT_FALSE(bridge.session.answered);
    EXPECT_EQ(bridge.controls(), UpdateControls::ready);

    // Without a window to redraw the answer is still kept current.
    bridge.changed = nullptr;
    // The session has already ended, so true is passed by hand to record an answer that the next
    // change must clear.
    bridge.session.answer(true);
    updater.change(Updater::Value::sessionInProgress, false);
    EXPECT_FALSE(bridge.session.answered);
}

TEST(SettingsUpdatesTests, AReleasedBridgeIgnoresLateChanges) {
    TestUpdater updater;
    int changes = 0;
    auto bridge = SettingsUpdates::make(updater);
    bridge->changed = [&changes] { ++changes; };
    // The main loop does not turn between this join and the reset, so the change is still waiting
    // when the bridge is released.
    std::thread([&] { updater.change(Updater::Value::sessionInProgress, true); }).join();
    bridge.reset();
    testing::spinFor(std::chrono::milliseconds(50));
    updater.change(Updater::Value::canCheckForUpdates, false);
    std::thread([&] { updater.change(Updater::Value::sessionInProgress, false); }).join();
    testing::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace lumvane
