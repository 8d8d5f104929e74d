// The sidebar toggle under the real pointer (xdotool), in a real pane container.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <glibmm/spawn.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include "Lumvane/Windows/PaneContainer.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

class SidebarButtonPointerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(700, 400);
        container_ = std::make_unique<PaneContainer>(Keymap::standard(), false);
        WindowBackdrop::install(*window_, *container_);
        // The window buttons stand over the toggle's corner until a list column pushes the panes aside.
        WindowControls::show(false, window_.get());
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return container_->toggle().get_width() > 0; }));
        xdotool("mousemove 600 300");
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
    }

    void TearDown() override {
        xdotool("mousemove 690 390");
        window_->destroy();
        window_.reset();
        container_.reset();
    }

    static void xdotool(const std::string& arguments) { Glib::spawn_command_line_sync("xdotool " + arguments); }

    // The toggle's centre on the screen (the window stands at the screen's origin).
    std::string toggleCentre() {
        double x = 0, y = 0;
        auto& toggle = container_->toggle();
        toggle.translate_coordinates(*window_, toggle.get_width() / 2.0, toggle.get_height() / 2.0, x, y);
        double shiftX = 0, shiftY = 0;
        gtk_native_get_surface_transform(GTK_NATIVE(window_->gobj()), &shiftX, &shiftY);
        return std::to_string(static_cast<int>(x + shiftX)) + " " + std::to_string(static_cast<int>(y + shiftY));
    }

    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<PaneContainer> container_;
};

TEST_F(SidebarButtonPointerWindowTests, TheToggleLightsAndActsExceptUnderTheFloatingList) {
    int presses = 0;
    container_->setOnToggle([&] { ++presses; });
    auto& toggle = container_->toggle();

    xdotool("mousemove " + toggleCentre());
    ASSERT_TRUE(spinUntil([&] { return toggle.isHovered(); }, 2s));
    xdotool("click 1");
    ASSERT_TRUE(spinUntil([&] { return presses == 1; }, 2s));

    // The floating list now covers the toggle: no light, no click.
    container_->setCoveredByTheList({0, 0, 200, 400});
    EXPECT_FALSE(toggle.isHovered());
    xdotool("click 1");
    spinFor(300ms);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(toggle.isHovered());

    // Uncovered again, it answers the pointer where it stands.
    container_->setCoveredByTheList({});
    EXPECT_TRUE(toggle.isHovered());
    EXPECT_EQ(toggle.accessibleLabel().rfind("Toggle sidebar", 0), 0u);
}

TEST_F(SidebarButtonPointerWindowTests, AViewCoveringTheToggleKeepsItUnlit) {
    auto& toggle = container_->toggle();
    xdotool("mousemove " + toggleCentre());
    ASSERT_TRUE(spinUntil([&] { return toggle.isHovered(); }, 2s));
    xdotool("mousemove 600 300");
    ASSERT_TRUE(spinUntil([&] { return !toggle.isHovered(); }, 2s));

    // A view over the toggle takes the pointer: the toggle under it is not lit.
    Gtk::Box cover;
    cover.set_size_request(60, 60);
    auto& overlay = WindowBackdrop::of(window_.get())->overlay();
    overlay.add(cover);
    overlay.onLayout = [&](double, double) { ManualLayout::place(cover, {0, 0, 60, 60}); };
    overlay.queue_allocate();
    ASSERT_TRUE(spinUntil([&] { return cover.get_width() > 0; }));
    xdotool("mousemove " + toggleCentre());
    spinFor(300ms);
    EXPECT_FALSE(toggle.isHovered());
    toggle.pointerAnswerChanged();
    EXPECT_FALSE(toggle.isHovered());
    overlay.remove(cover);
}

} // namespace
} // namespace lumvane
