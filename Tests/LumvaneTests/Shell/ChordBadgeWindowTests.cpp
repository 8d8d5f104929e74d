// Key-cap badges in a real window, at two interface sizes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;

// Lays out one row of key-cap badges in a presented window and compares their allocated sizes with
// what the badges ask for. The set-up waits for a real layout, since sizes read earlier would be
// zero; the size check then runs at 100 and again at 150 percent. The interface size is shared by
// the whole process, so the tear-down puts the default back for later tests.
class ChordBadgeWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::startGtk();
        // The look the program forces.
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
    }

    void SetUp() override {
        // The order matters: the tests pick badges by index, 2 for the single letter, 4 and 5 for
        // the short and the long word.
        for (const char* text : {"⌘", "⇧", "T", "↩", "Esc", "Return"})
            badges_.push_back(std::make_unique<ChordBadge>(text, &SurfacePalette::paletteBadgeFill));
        row_.set_spacing(6);
        row_.set_margin(12);
        for (auto& badge : badges_)
            row_.append(*badge);
        // Wider than the badges ask: none of them may stretch.
        window_.set_default_size(400, 60);
        window_.set_child(row_);
        window_.present();
        ASSERT_TRUE(testing::spinUntil([&] { return badges_.back()->get_width() > 0; }));
    }

    void TearDown() override {
        window_.destroy();
        badges_.clear();
        InterfaceSize::shared().set(InterfaceScale{});
    }

    // Takes the expected height from the scale instead of from a badge, so badges that all kept
    // the old size would still fail.
    void expectSizesAt(int percent) {
        const auto scale = InterfaceScale::stored(percent);
        const int height = static_cast<int>(std::ceil(scale.scaled(ChordBadge::height)));
        for (const auto& badge : badges_) {
            SCOPED_TRACE(badge->drawn + " at " + std::to_string(percent));
            EXPECT_EQ(badge->get_height(), height);
            int minimum = 0;
            int natural = 0;
            int ignored = 0;
            badge->measure(Gtk::Orientation::HORIZONTAL, -1, minimum, natural, ignored, ignored);
            // Equal minimum and natural widths mean a narrow row cannot squeeze a badge below its
            // text.
            EXPECT_EQ(minimum, natural);
            EXPECT_EQ(badge->get_width(), natural) << "allocated its natural width";
            EXPECT_GE(badge->get_width(), height) << "never narrower than tall";
        }
        // A narrow letter is square; a word grows past the height.
        EXPECT_EQ(badges_[2]->get_width(), height);
        EXPECT_GT(badges_[5]->get_width(), badges_[4]->get_width());
    }

    void picture(const std::string& name) {
        testing::spinFor(200ms);
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
            testing::screenshot(std::string(folder) + "/" + name);
    }

    Gtk::Window window_;
    Gtk::Box row_;
    std::vector<std::unique_ptr<ChordBadge>> badges_;
};

TEST_F(ChordBadgeWindowTests, SizedToTheirTextAtEachInterfaceSize) {
    expectSizesAt(100);
    picture("badges-100.png");
    const int wordAt100 = badges_[5]->get_width();

    InterfaceSize::shared().set(InterfaceScale::stored(150));
    // The new size reaches the widgets only with a later layout, so wait for the height at 150
    // percent, 27, before measuring.
    ASSERT_TRUE(testing::spinUntil([&] { return badges_[0]->get_height() == 27; }, 2s));
    expectSizesAt(150);
    EXPECT_GT(badges_[5]->get_width(), wordAt100);
    picture("badges-150.png");
}

TEST_F(ChordBadgeWindowTests, ANewTextTakesEffectAtRedraw) {
    ChordBadge& badge = *badges_[2];
    const int before = badge.get_width();
    badge.drawn = "Page Down";
    testing::spinFor(100ms);
    // Setting the text alone leaves the width as it was, even after the loop has run; the call to
    // redraw brings the new measure.
    EXPECT_EQ(badge.get_width(), before);
    badge.redraw();
    EXPECT_TRUE(testing::spinUntil([&] { return badge.get_width() > before; }, 2s));
}

} // namespace
} // namespace lumvane
