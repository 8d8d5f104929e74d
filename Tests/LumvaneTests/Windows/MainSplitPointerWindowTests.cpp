// The main split under the real pointer (xdotool), in a real window with a stand-in for the list
// column: drags of the divider, and presses around the floating list's panel.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <glibmm/spawn.h>
#include <gtkmm/box.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/window.h>
#include <nlohmann/json.hpp>

#include "Lumvane/Windows/MainSplit.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

class MainSplitPointerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        std::ofstream(memory()) << R"({"showing": true, "width": 298})";
        pane_ = std::make_unique<PaneContainer>(Keymap::standard(), false);
        split_ = std::make_unique<MainSplit>(*pane_, 400, memory());
        split_->setColumn(column_);
        window_ = std::make_unique<Gtk::Window>();
        backdrop_ = &WindowBackdrop::install(*window_, *split_);
        window_->set_default_size(1200, 700);
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return split_->get_width() > 0 && window_->is_active(); }, 3s));
        spinFor(50ms);
    }

    void TearDown() override {
        xdotool("mousemove 1250 780");
        window_->destroy();
        window_.reset();
        split_.reset();
        pane_.reset();
    }

    static void xdotool(const std::string& arguments) { Glib::spawn_command_line_sync("xdotool " + arguments); }
    std::string memory() const { return (folder_.path() / "sidebar.json").string(); }
    std::string remembered() const { return lumvane::testing::contents(memory()); }
    nlohmann::json rememberedJson() const { return nlohmann::json::parse(remembered()); }

    // A point of the split on the screen (the window stands at the screen's origin).
    std::string at(double x, double y) const {
        double shiftX = 0, shiftY = 0;
        gtk_native_get_surface_transform(GTK_NATIVE(window_->gobj()), &shiftX, &shiftY);
        double inWindowX = 0, inWindowY = 0;
        split_->translate_coordinates(*window_, x, y, inWindowX, inWindowY);
        return std::to_string(static_cast<int>(inWindowX + shiftX)) + " " +
               std::to_string(static_cast<int>(inWindowY + shiftY));
    }
    // Presses at `from` in the split, moves the pointer to each x in turn and checks `held` before
    // letting go.
    void drag(double from, std::initializer_list<double> through, const std::function<void()>& held = {}) {
        xdotool("mousemove " + at(from, 300) + " mousedown 1");
        spinFor(30ms);
        for (const double x : through) {
            xdotool("mousemove " + at(x, 300));
            spinFor(30ms);
        }
        if (held)
            held();
        xdotool("mouseup 1");
        spinFor(50ms);
    }

    lumvane::testing::TemporaryFolder folder_;
    Gtk::Box column_;
    std::unique_ptr<PaneContainer> pane_;
    std::unique_ptr<MainSplit> split_;
    std::unique_ptr<Gtk::Window> window_;
    WindowBackdrop* backdrop_ = nullptr;
};

// A drag of the grip moves the column's edge within 180 to 400 points and writes the width once,
// when it lets go; a drag that ends where it began writes nothing, and a drag shut keeps the width.
TEST_F(MainSplitPointerWindowTests, DraggingTheDividerClampsTheColumnAndRemembersItOnRelease) {
    auto& split = *split_;
    const std::string before = remembered();
    drag(298 + 8, {500, 900}, [&] {
        EXPECT_TRUE(split.handOnTheDivider());
        EXPECT_EQ(split.shownWidth(), 400);
        EXPECT_EQ(remembered(), before);
    });
    EXPECT_FALSE(split.handOnTheDivider());
    EXPECT_EQ(split.shownWidth(), 400);
    EXPECT_EQ(rememberedJson(), nlohmann::json::parse(R"({"showing": true, "width": 400})"));

    drag(400 + 8, {300, 100}, [&] { EXPECT_EQ(split.shownWidth(), 180); });
    EXPECT_EQ(rememberedJson(), nlohmann::json::parse(R"({"showing": true, "width": 180})"));

    // The grip runs from 5 through 11 points right of the edge, both ends taken in: a press on
    // either end takes the divider; one a point outside it is the panes', and the column stays.
    for (const auto& [offset, takes] : {std::pair{4.0, false}, {5.0, true}, {11.0, true}, {12.0, false}}) {
        SCOPED_TRACE(offset);
        drag(180 + offset, {180 + offset + 20}, [&] { EXPECT_EQ(split.shownWidth(), takes ? 200 : 180); });
        if (takes)
            drag(200 + offset, {180 + offset});
        EXPECT_EQ(split.shownWidth(), 180);
    }

    std::filesystem::remove(memory());
    drag(180 + 8, {300, 180 + 8});
    EXPECT_FALSE(std::filesystem::exists(memory()));

    drag(180 + 8, {250, 40}, [&] { EXPECT_EQ(split.shownWidth(), 0); });
    EXPECT_TRUE(split.isCollapsed());
    EXPECT_EQ(rememberedJson(), nlohmann::json::parse(R"({"showing": false, "width": 180})"));
    split.showTheList(true, false);
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 180);
}

// A press in the panel's corner, outside its rounded outline, reaches the pane beneath it; one
// inside reaches the list.
TEST_F(MainSplitPointerWindowTests, APressInTheFloatingPanelsCornerReachesThePaneBeneath) {
    split_->showTheList(false, false);
    auto& panel = split_->floatView();
    Gtk::Box ground;
    panel.clip().add(ground);
    panel.clip().onLayout = [&](double width, double height) { ManualLayout::place(ground, {0, 0, width, height}); };
    auto& overlay = backdrop_->overlay();
    overlay.add(panel);
    const auto placeButtons = overlay.onLayout;
    overlay.onLayout = [&, placeButtons](double width, double height) {
        placeButtons(width, height);
        ManualLayout::place(panel, {20, 60, 280, 500});
    };
    overlay.queue_allocate();
    int panes = 0, list = 0;
    auto paneClicks = Gtk::GestureClick::create();
    paneClicks->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    paneClicks->signal_pressed().connect([&](int, double, double) { ++panes; });
    pane_->add_controller(paneClicks);
    auto listClicks = Gtk::GestureClick::create();
    listClicks->signal_pressed().connect([&](int, double, double) { ++list; });
    ground.add_controller(listClicks);
    spinFor(50ms);

    xdotool("mousemove " + at(20 + 2, 60 + 2) + " click 1");
    ASSERT_TRUE(spinUntil([&] { return panes == 1; }, 2s));
    EXPECT_EQ(list, 0);
    xdotool("mousemove " + at(20 + 140, 60 + 250) + " click 1");
    ASSERT_TRUE(spinUntil([&] { return list == 1; }, 2s));
    EXPECT_EQ(panes, 1);
    xdotool("mousemove " + at(20 + 278, 60 + 498) + " click 1");
    ASSERT_TRUE(spinUntil([&] { return panes == 2; }, 2s));
    EXPECT_EQ(list, 1);
    overlay.onLayout = placeButtons;
    overlay.remove(panel);
}

} // namespace
} // namespace lumvane
