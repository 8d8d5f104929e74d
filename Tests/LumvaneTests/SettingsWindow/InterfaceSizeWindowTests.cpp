// The interface-size hub in a real window.

#include <gtest/gtest.h>

#include <vector>

#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Support/CountingBox.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::CountingBox;

// Changes the shared interface scale and checks that painters run at the new size and that all
// five nested boxes draw again. SetUp waits until the innermost box has drawn and the first frames
// have settled, so later draw counts can be compared. The scale outlives each test, so TearDown
// returns it to the default.
class InterfaceSizeWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    void SetUp() override {
        boxes_ = testing::nestedBoxes(5);
        window_.set_child(*boxes_.front());
        window_.present();
        ASSERT_TRUE(testing::spinUntil([&] { return boxes_.back()->drawn > 0; }));
        testing::spinFor(100ms);
    }

    // The views go first: their painters hold what the test body kept.
    void TearDown() override {
        window_.destroy();
        boxes_.clear();
        InterfaceSize::shared().set(InterfaceScale{});
    }

    Gtk::Window window_;
    std::vector<std::unique_ptr<CountingBox>> boxes_;
};

TEST_F(InterfaceSizeWindowTests, ANewSizeRunsThePaintersAtItThenRedrawsEveryLevel) {
    std::vector<int> seen;
    InterfaceSize::shared().paint(*boxes_[2], [&](CountingBox&) { seen.push_back(InterfaceSize::shared().scale().percent); });
    ASSERT_EQ(seen, std::vector{100});

    auto before = testing::drawCounts(boxes_);
    // The scale is already 100, so setting it again must neither run the painter nor cause a draw.
    InterfaceSize::shared().set(InterfaceScale::stored(100));
    testing::spinFor(300ms);
    EXPECT_EQ(seen, std::vector{100});
    EXPECT_EQ(testing::drawCounts(boxes_), before);

    InterfaceSize::shared().set(InterfaceScale::stored(125));
    // Checked before the loop turns again: painters run inside set, while the redraws come with
    // later frames.
    EXPECT_EQ(seen, (std::vector{100, 125}));
    EXPECT_TRUE(testing::spinUntil([&] { return testing::everyBoxDrawnSince(boxes_, before); }, 2s));
}

TEST_F(InterfaceSizeWindowTests, ARegisteredViewIsMarkedAtOnce) {
    // Nothing else changes here, so a higher count can only come from the registration.
    const int before = boxes_[3]->drawn;
    InterfaceSize::shared().redraws(*boxes_[3]);
    EXPECT_TRUE(testing::spinUntil([&] { return boxes_[3]->drawn > before; }, 2s));
}

} // namespace
} // namespace lumvane
