// The display hub against the real sources of the options: GTK's settings and the desktop's
// accessibility settings on a memory backend, in a real window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <giomm/settings.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Support/CountingBox.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::CountingBox;

// Five nested boxes that count their draws stand in a window while the tests switch display
// options and look at what was painted and drawn again. SetUp registers a painter on the innermost
// box that adds the current palette to seen_, so every test begins with one entry there. Draw
// counts taken before a switch tell whether a redraw followed. The hub and GTK's settings are
// shared by the whole process, so each test puts back the options it changed.
class DisplaySettingsWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This must come before GTK starts, since the settings backend is chosen once, at first
        // use. The memory backend leaves the user's own settings alone.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        testing::startGtk();
    }

    void SetUp() override {
        boxes_ = testing::nestedBoxes(5);
        window_.set_child(*boxes_.front());
        window_.present();
        ASSERT_TRUE(testing::spinUntil([&] { return boxes_.back()->drawn > 0; }));
        DisplaySettings::shared().paint(*boxes_.back(), [this](CountingBox&) {
            seen_.push_back(DisplaySettings::shared().palette());
        });
        // Lets the first frames finish, so that late draws are not counted as an answer to a
        // switch.
        testing::spinFor(100ms);
    }

    void TearDown() override { window_.destroy(); }

    static Glib::RefPtr<Gio::Settings> accessibility() {
        // Creating settings for a schema that is not installed ends the whole process, so it is
        // looked up first and the test can fail with a message instead.
        GSettingsSchema* schema = g_settings_schema_source_lookup(g_settings_schema_source_get_default(),
                                                                  "org.gnome.desktop.a11y.interface", TRUE);
        if (schema == nullptr)
            return {};
        // The lookup returned a reference of its own, needed only for the check.
        g_settings_schema_unref(schema);
        return Gio::Settings::create("org.gnome.desktop.a11y.interface");
    }

    Gtk::Window window_;
    std::vector<std::unique_ptr<CountingBox>> boxes_;
    std::vector<SurfacePalette> seen_;
};

TEST_F(DisplaySettingsWindowTests, IncreasedContrastRepaintsThenRedrawsEveryLevelFromEitherSource) {
    const auto desktop = accessibility();
    ASSERT_TRUE(desktop) << "the desktop's accessibility schema is not installed";
    const auto settings = Gtk::Settings::get_default();
    struct Source {
        const char* name;
        std::function<void(bool)> set;
    };
    // Each source is switched on and off while the other is off, so either one alone must raise
    // the contrast.
    const Source sources[] = {
        {"desktop switch", [&](bool on) { desktop->set_boolean("high-contrast", on); }},
        {"theme name", [&](bool on) { settings->property_gtk_theme_name() = on ? "HighContrast" : "Adwaita"; }},
    };
    ASSERT_EQ(seen_, std::vector{SurfacePalette::standard()}); // painted once on registration
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        for (const bool on : {true, false}) {
            const auto& expected = on ? SurfacePalette::increasedContrast() : SurfacePalette::standard();
            const auto before = testing::drawCounts(boxes_);
            seen_.clear();
            source.set(on);
            EXPECT_TRUE(testing::spinUntil([&] { return testing::everyBoxDrawnSince(boxes_, before); }, 2s));
            // Exactly one entry: a switch runs the painter once, already with the new palette,
            // however many boxes redraw.
            EXPECT_EQ(seen_, std::vector{expected});
            EXPECT_EQ(DisplaySettings::shared().repaint().options().increaseContrast, on);
        }
    }
}

TEST_F(DisplaySettingsWindowTests, ReduceMotionAloneKeepsTheOptionAndRepaintsNothing) {
    const auto settings = Gtk::Settings::get_default();
    const auto before = testing::drawCounts(boxes_);
    settings->property_gtk_enable_animations() = false;
    testing::spinFor(300ms);
    EXPECT_TRUE(DisplaySettings::shared().repaint().options().reduceMotion);
    EXPECT_FALSE(DisplaySettings::shared().repaint().options().reduceTransparency);
    // The one entry is from the registration in SetUp.
    EXPECT_EQ(seen_.size(), 1u);
    EXPECT_EQ(testing::drawCounts(boxes_), before);
    settings->property_gtk_enable_animations() = true;
    EXPECT_FALSE(DisplaySettings::shared().repaint().options().reduceMotion);
}

TEST_F(DisplaySettingsWindowTests, AViewThatIsGoneIsNeverPaintedAndItsPainterIsDropped) {
    int painted = 0;
    auto view = std::make_unique<CountingBox>();
    DisplaySettings::shared().paint(*view, [&](CountingBox&) { ++painted; });
    DisplaySettings::shared().redraws(*view);
    // Counted while the view is alive, so it includes both of its registrations, the painter and
    // the redraw.
    const auto live = DisplaySettings::shared().repaint().liveOwners();
    view.reset();
    EXPECT_EQ(DisplaySettings::shared().repaint().liveOwners(), live - 2); // both registrations
    Gtk::Settings::get_default()->property_gtk_theme_name() = "HighContrast";
    Gtk::Settings::get_default()->property_gtk_theme_name() = "Adwaita";
    // The one call came at registration; neither theme change reached the painter.
    EXPECT_EQ(painted, 1);
    // After the changes the entries kept match the owners still alive, so the dead view's two are
    // gone.
    EXPECT_EQ(DisplaySettings::shared().repaint().entries(), live - 2);
}

} // namespace
} // namespace lumvane
