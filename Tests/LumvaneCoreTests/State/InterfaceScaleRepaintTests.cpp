/*
 * Checks a registry that paints an owner when it is registered and again when the interface size
 * changes. It does not keep owners alive, and it drops the entries of those that have gone only
 * during an update that brings a new size.
 */
#include "LumvaneCore/State/InterfaceScaleRepaint.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

struct View {
    std::vector<int> paintedAt;
};

TEST(InterfaceScaleRepaintTests, ANewSizeRepaintsLiveOwnersAtThatSize) {
    InterfaceScaleRepaint registry(InterfaceScale{100});
    const auto view = std::make_shared<View>();
    // The callback reads the size from the registry, so update has to store the new size before it
    // repaints.
    registry.paint(view, [&](View& owner) { owner.paintedAt.push_back(registry.scale().percent); });
    EXPECT_EQ(view->paintedAt, std::vector<int>{100});
    EXPECT_TRUE(registry.update(InterfaceScale{125}));
    EXPECT_EQ(registry.scale(), InterfaceScale{125});
    EXPECT_EQ(view->paintedAt, (std::vector<int>{100, 125}));
}

TEST(InterfaceScaleRepaintTests, TheSameSizePaintsAndPrunesNothingEvenWhenOwnersHaveGone) {
    InterfaceScaleRepaint registry(InterfaceScale{110});
    const auto kept = std::make_shared<View>();
    auto gone = std::make_shared<View>();
    const auto mark = [&](View& owner) { owner.paintedAt.push_back(registry.scale().percent); };
    registry.paint(kept, mark);
    registry.paint(gone, mark);
    // This frees the last reference to the view, yet its entry remains until the size changes to
    // 90.
    gone.reset();
    EXPECT_FALSE(registry.update(InterfaceScale{110}));
    EXPECT_EQ(kept->paintedAt, std::vector<int>{110});
    EXPECT_EQ(registry.entries(), 2u);
    EXPECT_EQ(registry.liveOwners(), 1u);

    EXPECT_TRUE(registry.update(InterfaceScale{90}));
    EXPECT_EQ(kept->paintedAt, (std::vector<int>{110, 90}));
    EXPECT_EQ(registry.entries(), 1u);
}

} // namespace
} // namespace lumvane
