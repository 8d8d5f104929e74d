// The floating list's panel in a real window, drawn by the window's renderer.

#include <gtest/gtest.h>

#include <gtkmm/window.h>

#include "Lumvane/Windows/SidebarFloatView.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetPicture.h"

namespace lumvane {
namespace {

using lumvane::testing::spinUntil;

// Whatever lies beneath it, the panes' text included, never shows through the panel: inside its
// rounded outline it is opaque even with nothing in it; outside the outline it draws only shadow.
TEST(SidebarFloatViewWindowTests, ThePanelIsOpaqueInsideItsOutline) {
    lumvane::testing::startGtk();
    Gtk::Window window;
    SidebarFloatView panel;
    window.set_child(panel);
    window.set_default_size(260, 400);
    window.present();
    ASSERT_TRUE(spinUntil([&] { return panel.get_mapped() && panel.get_width() > 0; }));
    const auto picture = lumvane::testing::WidgetPicture::of(panel);
    const double width = panel.get_width(), height = panel.get_height();
    for (const auto& [x, y] : {std::pair{width / 2, height / 2}, std::pair{2.0, height / 2},
                               std::pair{width - 3, height / 2}, std::pair{width / 2, 2.0},
                               std::pair{SidebarFloatView::radius, SidebarFloatView::radius}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_EQ(picture.alpha(x, y), 255);
    }
    EXPECT_LT(picture.alpha(0, 0), 255) << "the corner outside the rounding";
    window.destroy();
}

} // namespace
} // namespace lumvane
