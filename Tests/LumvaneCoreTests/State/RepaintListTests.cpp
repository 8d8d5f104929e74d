/*
 * Checks a list of paint callbacks, each tied to a weakly held owner. Registering paints the owner
 * at once and keeps the callback; repaint() later runs the kept callbacks in registration order
 * for the owners still alive. Entries of gone owners stay until the next registration or repaint,
 * so entries() can exceed liveOwners(). The tests record paints in a shared log of names, which
 * shows both the order and the number of paints. The list is tied to one thread.
 */
#include "LumvaneCore/State/RepaintList.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

struct View {
    std::string name;
    // Not owned: the log must exist for as long as the view can be painted.
    std::vector<std::string>* log;
};

auto logPaint() {
    // Captures nothing and reaches the log through the view it is handed, so the callback cannot
    // keep an owner alive.
    return [](View& view) { view.log->push_back(view.name); };
}

TEST(RepaintListTests, PaintsAnOwnerAtOnceAndAgainOnEveryRepaintInRegistrationOrder) {
    std::vector<std::string> log;
    RepaintList list;
    const auto first = std::make_shared<View>(View{"first", &log});
    const auto second = std::make_shared<View>(View{"second", &log});
    list.paint(first, logPaint());
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    list.paint(second, logPaint());
    // A second registration of the same owner adds an entry instead of replacing the first, so one
    // repaint paints it twice and liveOwners() counts it twice.
    list.paint(first, logPaint());
    log.clear();
    list.repaint();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(list.liveOwners(), 3u);
}

TEST(RepaintListTests, KeepsNoOwnerAliveAndPrunesGoneOwnersOnlyAtTheNextRegistrationOrRepaint) {
    std::vector<std::string> log;
    RepaintList list;
    auto gone = std::make_shared<View>(View{"gone", &log});
    const std::weak_ptr<View> watch = gone;
    const auto kept = std::make_shared<View>(View{"kept", &log});
    list.paint(gone, logPaint());
    list.paint(kept, logPaint());
    gone.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(list.liveOwners(), 1u);
    EXPECT_EQ(list.entries(), 2u);

    log.clear();
    list.repaint();
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
    EXPECT_EQ(list.entries(), 1u);

    // This owner goes away with no repaint after it, so the registration of the next one has to
    // drop its entry. What remains is kept and fresh.
    auto late = std::make_shared<View>(View{"late", &log});
    list.paint(late, logPaint());
    late.reset();
    const auto fresh = std::make_shared<View>(View{"fresh", &log});
    log.clear();
    list.paint(fresh, logPaint());
    EXPECT_EQ(log, std::vector<std::string>{"fresh"});
    EXPECT_EQ(list.entries(), 2u);
}

TEST(RepaintListTests, PaintsTheNewOwnerBeforePruning) {
    std::vector<std::string> log;
    RepaintList list;
    auto gone = std::make_shared<View>(View{"gone", &log});
    list.paint(gone, logPaint());
    gone.reset();
    std::size_t entriesWhilePainting = 0;
    const auto owner = std::make_shared<View>(View{"new", &log});
    // During the paint the one entry is the gone owner's. After it that entry is pruned and the
    // new one added, so the count is 1 again.
    list.paint(owner, [&](View&) { entriesWhilePainting = list.entries(); });
    EXPECT_EQ(entriesWhilePainting, 1u);
    EXPECT_EQ(list.entries(), 1u);
}

TEST(RepaintListTests, AnOwnerRegisteredDuringARepaintIsFirstRepaintedNextTime) {
    std::vector<std::string> log;
    RepaintList list;
    const auto child = std::make_shared<View>(View{"child", &log});
    const auto parent = std::make_shared<View>(View{"parent", &log});
    bool registerChild = false;
    list.paint(parent, [&](View& view) {
        view.log->push_back(view.name);
        if (registerChild) {
            // Cleared before the nested registration, so later repaints do not add the child
            // again.
            registerChild = false;
            list.paint(child, logPaint());
        }
    });
    registerChild = true;
    log.clear();
    list.repaint();
    // The child is painted once, by its own registration, not by the repaint that registered it.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
    log.clear();
    list.repaint();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
}

TEST(RepaintListTests, ANullOwnerIsNeitherPaintedNorKept) {
    RepaintList list;
    bool painted = false;
    list.paint(std::shared_ptr<View>{}, [&](View&) { painted = true; });
    EXPECT_FALSE(painted);
    EXPECT_EQ(list.entries(), 0u);
}

TEST(RepaintListTests, UseFromAnotherThreadStopsTheProgramBeforeAnyPaint) {
    // In this style the death test starts the test program afresh for its child process, which
    // suits a statement that creates threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::string> log;
    RepaintList list;
    const auto owner = std::make_shared<View>(View{"owner", &log});
    list.paint(owner, logPaint());
    EXPECT_DEATH(
        {
            std::thread other([&] { list.repaint(); });
            other.join();
        },
        "off the thread that owns its views");
    // The block above ran in the child process, so this log holds just the paint made at
    // registration.
    EXPECT_EQ(log, std::vector<std::string>{"owner"});
}

} // namespace
} // namespace lumvane
