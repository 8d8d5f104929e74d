/*
 * Checks a registry that paints a view when it is added and again when new display options change
 * the palette. The views here log the colour at each paint, so one vector shows both how often and
 * with which palette they were painted. The registry does not keep its views alive, and entries of
 * destroyed ones remain until a repaint drops them.
 */
#include "LumvaneCore/State/PaletteRepaint.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

struct PaletteView {
    std::vector<SurfaceColour> paintedWith;
};

class PaletteRepaintTests : public ::testing::Test {
protected:
    PaletteRepaint registry{DisplayOptions::standard()};

    void add(const std::shared_ptr<PaletteView>& view) {
        // The view arrives as an argument; capturing the shared pointer in the closure would keep
        // it alive. The palette is read at call time, so a repaint picks up the new colour.
        registry.paint(view, [this](PaletteView& owner) { owner.paintedWith.push_back(registry.palette().floatRim); });
    }
};

TEST_F(PaletteRepaintTests, StartsWithThePaletteMatchingItsOptions) {
    EXPECT_EQ(registry.palette(), SurfacePalette::standard());
    const PaletteRepaint contrast(DisplayOptions{true, false, false});
    EXPECT_EQ(contrast.palette(), SurfacePalette::increasedContrast());
}

TEST_F(PaletteRepaintTests, OptionsThatKeepThePaletteAreStoredButRepaintNothing) {
    const auto view = std::make_shared<PaletteView>();
    add(view);
    for (const DisplayOptions options : {DisplayOptions{false, true, false}, DisplayOptions{false, false, true}}) {
        // The result tells whether the palette changed, not whether the options did: they are
        // stored in either case.
        EXPECT_FALSE(registry.update(options));
        EXPECT_EQ(registry.options(), options);
    }
    EXPECT_EQ(view->paintedWith.size(), 1u);
}

TEST_F(PaletteRepaintTests, IncreasedContrastRepaintsEachLiveOwnerOnceWithTheNewPalette) {
    const auto first = std::make_shared<PaletteView>();
    const auto second = std::make_shared<PaletteView>();
    auto gone = std::make_shared<PaletteView>();
    add(first);
    add(second);
    add(gone);
    const std::weak_ptr<PaletteView> watch = gone;
    gone.reset();
    EXPECT_EQ(registry.liveOwners(), 2u);
    // The destroyed view no longer counts as live, but its entry is still there until the update
    // below.
    EXPECT_EQ(registry.entries(), 3u);

    const DisplayOptions contrast{true, true, false};
    EXPECT_TRUE(registry.update(contrast));
    EXPECT_EQ(registry.palette(), SurfacePalette::increasedContrast());
    EXPECT_EQ(registry.options(), contrast);
    // One colour from add and one from the update; this order also shows that the new palette is
    // in place before the closures run.
    const std::vector<SurfaceColour> painted{SurfacePalette::standard().floatRim,
                                             SurfacePalette::increasedContrast().floatRim};
    EXPECT_EQ(first->paintedWith, painted);
    EXPECT_EQ(second->paintedWith, painted);
    EXPECT_EQ(registry.entries(), 2u);
    EXPECT_TRUE(watch.expired());

    EXPECT_FALSE(registry.update(contrast));
    EXPECT_EQ(first->paintedWith.size(), 2u);
}

} // namespace
} // namespace lumvane
