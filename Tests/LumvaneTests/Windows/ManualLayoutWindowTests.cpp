// A hand-laid-out widget on a real window: what a pass leaves out is still drawn where it was, and
// GTK finds nothing to snapshot without a current allocation.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "Lumvane/Windows/ManualLayout.h"
#include "Support/CapturedErrors.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

// A shown child whose own size changes asks its parent for a pass; a pass that places only the
// other children (as the panes' view does while its frames are still to come) keeps it at its last
// frame. A child never placed is not drawn until it is.
TEST(ManualLayoutWindowTests, AChildAPassLeavesOutKeepsItsFrameAndNothingIsDrawnWithoutOne) {
    startGtk();
    Gtk::Window window;
    ManualLayout layout;
    Gtk::Label placed("placed"), leftOut("left out"), never("never placed");
    layout.add(placed);
    layout.add(leftOut);
    bool placingAll = true;
    layout.onLayout = [&](double width, double) {
        ManualLayout::place(placed, {0, 0, width, 20});
        if (placingAll) {
            ManualLayout::place(leftOut, {10, 30, 120, 20});
            ManualLayout::place(never, {10, 60, 200, 20});
        }
    };
    window.set_child(layout);
    window.set_default_size(300, 200);
    window.present();
    ASSERT_TRUE(spinUntil([&] { return window.get_mapped() && leftOut.get_width() == 120; }));

    const TemporaryFolder folder;
    std::string printed;
    {
        const CapturedErrors errors(folder.path() / "stderr");
        placingAll = false;
        leftOut.set_text("left out, with a longer text");
        layout.add(never);
        spinFor(300ms);
        printed = errors.text();
    }
    EXPECT_EQ(printed.find("Gtk-"), std::string::npos) << printed;
    const Rect kept = ManualLayout::frameOf(leftOut);
    EXPECT_EQ((Point{kept.x, kept.y}), (Point{10, 30})) << "at its last place";
    EXPECT_GE(kept.width, 120);
    EXPECT_EQ(ManualLayout::frameOf(placed), Rect(0, 0, 300, 20));

    placingAll = true;
    layout.queue_allocate();
    EXPECT_TRUE(spinUntil([&] { return ManualLayout::frameOf(never) == Rect(10, 60, 200, 20); }));
}

} // namespace
} // namespace lumvane
