// The settings window's drawn controls as real widgets in a window: their allocations at every
// interface size, the focus GTK's Tab chain never gives them, what they draw and what assistive
// tools read of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>
#include <gtkmm/switch.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Support/AccessibleChecks.h"
#include "Support/GtkLoop.h"
#include "Support/SettingsControlGallery.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::hasRole;
using lumvane::testing::hasState;
using lumvane::testing::WidgetPicture;
using lumvane::testing::propertyMismatch;
using lumvane::testing::SettingsControlGallery;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::stateMismatch;
using Section = SettingsWalk::Section;

// A colour as the pictures hold it: premultiplied blue, green, red, alpha.
std::array<int, 4> premultiplied(const Gdk::RGBA& colour) {
    // Each colour channel is multiplied by alpha before it is rounded: a full channel at alpha 0.5
    // becomes 127.5 and rounds to 128. A fully transparent colour gives four zeros whatever its
    // hue, so such pixels can't be told apart by colour.
    const auto channel = [&](double value) { return static_cast<int>(std::lround(value * colour.get_alpha() * 255)); };
    return {channel(colour.get_blue()), channel(colour.get_green()), channel(colour.get_red()),
            static_cast<int>(std::lround(colour.get_alpha() * 255))};
}

// The tolerance holds for each channel by itself and not for their sum. The default of 2 takes up
// rounding in the drawing; callers pass more where a thin outline may blend with what lies beside
// it.
bool near(const std::array<int, 4>& seen, const std::array<int, 4>& wanted, int tolerance = 2) {
    for (std::size_t channel = 0; channel < 4; ++channel)
        if (std::abs(seen[channel] - wanted[channel]) > tolerance)
            return false;
    return true;
}

// For failure messages, in the pictures' own order: blue, green, red, alpha.
std::string text(const std::array<int, 4>& pixel) {
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]) + "," +
           std::to_string(pixel[3]);
}

// The most opaque pixel of a region of a picture.
int strongestAlpha(const WidgetPicture& picture, Rect region) {
    // The far edges are left out, so a region at 8 that is 18 wide covers the pixels 8 to 25. An
    // empty region gives 0, the same as a fully transparent one.
    int strongest = 0;
    for (int y = static_cast<int>(region.y); y < static_cast<int>(region.maxY()); ++y)
        for (int x = static_cast<int>(region.x); x < static_cast<int>(region.maxX()); ++x)
            strongest = std::max(strongest, picture.alpha(x, y));
    return strongest;
}

// Has no SetUp, because the tests need different interface sizes: they call show() or build the
// gallery themselves. Tests that go through several sizes call TearDown themselves between them,
// and the framework calls it once more at the end.
class SettingsControlsWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtkForAccessibilityChecks(); }

    void TearDown() override {
        // There may be no window here: a test can have torn down already, or been skipped before
        // it made one.
        if (window_)
            window_->destroy();
        window_.reset();
        gallery_.reset();
        // Only once the views and their painters are gone.
        InterfaceSize::shared().set(InterfaceScale{});
    }

    // Builds a fresh gallery and window at one interface size. The reference it returns is good
    // only until the next TearDown, which destroys the gallery. The default width of 308 leaves
    // 300 pixels between the margins, so each of the five scale cells is exactly 60 wide.
    SettingsControlGallery& show(int percent, double scaleWidth = 308) {
        // The size is set before the controls exist, so they are built at it and don't have to
        // change over.
        InterfaceSize::shared().set(InterfaceScale{percent});
        gallery_ = std::make_unique<SettingsControlGallery>(scaleWidth);
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(420, 420);
        window_->set_child(gallery_->column);
        window_->present();
        // An EXPECT, since a fatal assertion can't be used in a function that returns a value. The
        // test goes on after a failure here.
        EXPECT_TRUE(spinUntil([&] { return gallery_->toggle.get_width() > 0 && gallery_->list.get_mapped(); }));
        spinFor(50ms);
        return *gallery_;
    }

    std::unique_ptr<SettingsControlGallery> gallery_;
    std::unique_ptr<Gtk::Window> window_;
};

TEST_F(SettingsControlsWindowTests, EveryControlIsAllocatedAtEachInterfaceSize) {
    // The expected geometry in whole pixels. The second entry of rows is the top of the second row
    // and so also the height of a row, which is how the loop below uses it.
    struct Case {
        int percent;
        Size list;
        double rows[3];
        Section shown;
        Rect pill;
        Size stepper;
    };
    // A row is 26 pixels at 100%. At 90% that is 23.4, rounded to 23, and at 125% it is 32.5,
    // rounded to 33. The tops are multiples of the rounded height, so no gaps open between rows:
    // 0, 33, 66 and not 0, 32.5, 65. The pill keeps 8 pixels free on either side at each size (200
    // - 16 = 184), and the stepper is a row's height plus 8, the two 4 pixel margins, which don't
    // grow.
    const Case cases[] = {
        {90, {144, 69}, {0, 23, 46}, Section::updates, {8, 46, 128, 23}, {111, 31}},
        {100, {160, 78}, {0, 26, 52}, Section::appearance, {8, 0, 144, 26}, {122, 34}},
        {125, {200, 99}, {0, 33, 66}, Section::notifications, {8, 33, 184, 33}, {152, 41}},
        {150, {240, 117}, {0, 39, 78}, Section::notifications, {8, 39, 224, 39}, {179, 47}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        auto& gallery = show(c.percent);
        const InterfaceScale scale{c.percent};
        // A different section is shown at most sizes, so that the ring is checked on the first,
        // the middle and the last row.
        gallery.list.show(c.shown);
        EXPECT_EQ(gallery.list.get_width(), c.list.width);
        EXPECT_EQ(gallery.list.get_height(), c.list.height);
        for (std::size_t index = 0; index < 3; ++index) {
            const auto& row = *gallery.list.rows()[index];
            EXPECT_EQ(row.get_allocation().get_y(), c.rows[index]) << index;
            // The height is the second row's top, as the first row starts at 0.
            EXPECT_EQ(row.get_height(), c.rows[1]) << index;
            EXPECT_EQ(row.get_width(), c.list.width) << index;
        }
        EXPECT_EQ(gallery.list.ring(), c.pill) << "the ring follows the pill";
        EXPECT_EQ(gallery.stepper.get_width(), c.stepper.width);
        EXPECT_EQ(gallery.stepper.get_height(), c.stepper.height);
        // The width is the one the gallery was given and doesn't follow the interface size; the
        // height does, in step with the stepper.
        EXPECT_EQ(gallery.scale.get_width(), 308);
        EXPECT_EQ(gallery.scale.get_height(), c.stepper.height);

        // The button fits its title at the interface size; the switch is the system one grown.
        Gtk::Label probe;
        // The title is measured with a layout made here, because its width depends on the fonts of
        // the machine and can't be written down as a number.
        auto title = probe.create_pango_layout("Reset appearance");
        title->set_font_description(Surfaces::systemFont(scale.scaled(13)));
        int titleWidth = 0, titleHeight = 0;
        title->get_size(titleWidth, titleHeight);
        // Pango measures in units of 1/PANGO_SCALE pixel, so the width is divided and then rounded
        // up, or the last letter could be cut. To it come 12 scaled pixels of padding on each side
        // and the two fixed margins of 4.
        EXPECT_EQ(gallery.button.get_width(),
                  std::ceil(static_cast<double>(titleWidth) / PANGO_SCALE) + 2 * scale.scaled(12) + 8);
        EXPECT_EQ(gallery.button.get_height(), c.stepper.height);
        // An untouched switch gives the theme's natural size, which the wrapped one must match
        // once scaled. The baselines aren't needed, so both go into the same variable.
        Gtk::Switch plain;
        int minimum = 0, width = 0, height = 0, baseline = 0;
        plain.measure(Gtk::Orientation::HORIZONTAL, -1, minimum, width, baseline, baseline);
        plain.measure(Gtk::Orientation::VERTICAL, -1, minimum, height, baseline, baseline);
        EXPECT_EQ(gallery.toggle.get_width(), scale.scaled(width) + 8);
        EXPECT_EQ(gallery.toggle.get_height(), scale.scaled(height) + 8);
        graphene_rect_t shown;
        // Asks for the inner switch's bounds in the coordinates of the control around it, which
        // take in any transform on the way; the inner widget's own width would not. The const_cast
        // is there because control() hands out a const reference and the C call wants a plain
        // pointer.
        ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(const_cast<Gtk::Switch&>(gallery.toggle.control()).gobj()),
                                              GTK_WIDGET(gallery.toggle.gobj()), &shown));
        // The inner switch starts right after the 4 pixel margin, and its size is the scaled one
        // without the 8 that the outer control adds.
        EXPECT_FLOAT_EQ(shown.origin.x, 4);
        EXPECT_FLOAT_EQ(shown.size.width, static_cast<float>(scale.scaled(width)));
        EXPECT_FLOAT_EQ(shown.size.height, static_cast<float>(scale.scaled(height)));
        // Called by hand so that this size's views are gone before the next show() changes the
        // shared interface size. The gallery reference above must not be used after it.
        TearDown();
    }
}

TEST_F(SettingsControlsWindowTests, GtksTabChainPassesOverTheStopsWhichStillTakeTheFocusWhenGivenIt) {
    // Built here and not through show(), because the two plain buttons have to be in the column
    // before the window is presented.
    InterfaceSize::shared().set(InterfaceScale{});
    gallery_ = std::make_unique<SettingsControlGallery>();
    Gtk::Button before("before");
    Gtk::Button after("after");
    gallery_->column.prepend(before);
    gallery_->column.append(after);
    // Both are made available, so that Tab passing over them can't be put down to their being
    // disabled.
    gallery_->button.setAvailable(true);
    gallery_->toggle.setAvailable(true);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_child(gallery_->column);
    window_->present();
    ASSERT_TRUE(spinUntil([&] { return after.get_mapped(); }));
    before.grab_focus();
    // Moves the focus as a Tab key would. From the first button it must land on the last, past all
    // five controls between them, and the same on the way back.
    window_->child_focus(Gtk::DirectionType::TAB_FORWARD);
    EXPECT_EQ(window_->get_focus(), &after);
    window_->child_focus(Gtk::DirectionType::TAB_BACKWARD);
    EXPECT_EQ(window_->get_focus(), &before);

    // Being left out of the Tab chain must not make a control unfocusable: the focus can still be
    // handed to each of them directly.
    for (Gtk::Widget* stop : std::initializer_list<Gtk::Widget*>{&gallery_->list, &gallery_->stepper, &gallery_->scale,
                                                                 &gallery_->button, &gallery_->toggle}) {
        EXPECT_TRUE(stop->grab_focus());
        EXPECT_EQ(window_->get_focus(), stop);
    }
    gallery_->button.setAvailable(false);
    gallery_->toggle.setAvailable(false);
    // The focus is moved away first, as the switch was the last to be given it. The refused grabs
    // must then leave it where it is.
    before.grab_focus();
    EXPECT_FALSE(gallery_->button.grab_focus()) << "an unavailable button takes no focus";
    EXPECT_FALSE(gallery_->toggle.grab_focus());
    EXPECT_EQ(window_->get_focus(), &before);
}

TEST_F(SettingsControlsWindowTests, WellsGlyphsCellsAndSwitchesDrawTheirState) {
    auto& gallery = show(100);
    const auto& palette = DisplaySettings::shared().palette();
    const auto chip = premultiplied(Surfaces::colour(palette.paletteChipFill));

    // 13 points: both wells live, filled and outlined in the selection's border.
    WidgetPicture live = WidgetPicture::of(gallery.stepper);
    EXPECT_TRUE(near(live.at(17, 7), chip)) << text(live.at(17, 7));
    EXPECT_TRUE(near(live.at(105, 7), chip)) << text(live.at(105, 7));
    EXPECT_TRUE(near(live.at(17, 4), premultiplied(Surfaces::colour(palette.selectionBorder)), 12))
        << text(live.at(17, 4));

    // 9 points: the minus well is only outlined, in the separator's grey, and its glyph is faint.
    gallery.stepper.show(TerminalTextSize(9));
    // Gives the window time to draw the new value before the picture is taken. The waits below are
    // there for the same reason.
    spinFor(50ms);
    WidgetPicture smallest = WidgetPicture::of(gallery.stepper);
    // Alpha and not colour is checked, since a well without fill has to be fully transparent at
    // this point.
    EXPECT_EQ(smallest.alpha(17, 7), 0) << "no fill";
    EXPECT_TRUE(near(smallest.at(17, 4), premultiplied(Surfaces::separator()), 12)) << text(smallest.at(17, 4));
    // The region stays 4 pixels inside the well on each side, so the outline is not counted. With
    // no fill behind it, whatever is opaque here belongs to the glyph.
    const int glyph = strongestAlpha(smallest, {8, 8, 18, 18});
    EXPECT_GT(glyph, 20) << "the minus is drawn";
    // The strongest pixel of a glyph drawn in this colour can't be more opaque than the colour
    // itself. The 1 added is for rounding.
    EXPECT_LE(glyph, std::lround(Surfaces::label(2).get_alpha() * 255) + 1) << "in the tertiary colour";
    EXPECT_TRUE(near(smallest.at(105, 7), chip)) << "the plus well stays live";

    // The chosen scale cell is filled over the well; the others show the well only.
    WidgetPicture cells = WidgetPicture::of(gallery.scale);
    EXPECT_TRUE(near(cells.at(10, 9), chip)) << text(cells.at(10, 9));
    EXPECT_TRUE(near(cells.at(130, 9), chip));
    EXPECT_FALSE(near(cells.at(70, 9), chip, 4)) << text(cells.at(70, 9));
    // With 90% chosen the two swap: the well's colour is back at 70 and covered at 10.
    gallery.scale.show(InterfaceScale{90});
    spinFor(50ms);
    cells = WidgetPicture::of(gallery.scale);
    EXPECT_TRUE(near(cells.at(70, 9), chip)) << "the fill moved with the value";
    EXPECT_FALSE(near(cells.at(10, 9), chip, 4));

    // An unavailable switch is drawn at the tertiary colour's strength, an available one fully.
    const Rect inside = Rect(0, 0, gallery.toggle.get_width(), gallery.toggle.get_height()).insetBy(4);
    const int faint = strongestAlpha(WidgetPicture::of(gallery.toggle), inside);
    EXPECT_NEAR(gallery.toggle.control().get_opacity(), Surfaces::label(2).get_alpha(), 1.0 / 255) << "GTK keeps it in 8 bits";
    gallery.toggle.setAvailable(true);
    spinFor(300ms);
    const int full = strongestAlpha(WidgetPicture::of(gallery.toggle), inside);
    EXPECT_DOUBLE_EQ(gallery.toggle.control().get_opacity(), 1);
    EXPECT_LE(faint, std::lround(Surfaces::label(2).get_alpha() * 255) + 1);
    // Compares the two pictures with each other, so the test needs no fixed figure for how opaque
    // the theme draws a switch.
    EXPECT_GT(full, 2 * faint);
}

TEST_F(SettingsControlsWindowTests, AssistiveToolsReadRolesLabelsValuesAndStates) {
    auto& gallery = show(100);
    auto& list = gallery.list;
    EXPECT_TRUE(hasRole(list, GTK_ACCESSIBLE_ROLE_RADIO_GROUP));
    EXPECT_EQ(propertyMismatch(list, GTK_ACCESSIBLE_PROPERTY_LABEL, "Settings sections"), "");
    const char* titles[] = {"Appearance", "Notifications", "Updates"};
    for (std::size_t index = 0; index < 3; ++index) {
        auto& row = *list.rows()[index];
        EXPECT_TRUE(hasRole(row, GTK_ACCESSIBLE_ROLE_RADIO)) << index;
        EXPECT_EQ(propertyMismatch(row, GTK_ACCESSIBLE_PROPERTY_LABEL, titles[index]), "");
        EXPECT_FALSE(row.get_can_target()) << "rows take no pointer";
    }
    // Until a section is shown, the first row is the checked one and the other two don't carry the
    // state at all, which is not the same as carrying it with the value false. After show() each
    // of the three has it, set to true or false.
    EXPECT_EQ(stateMismatch(*list.rows()[0], GTK_ACCESSIBLE_STATE_CHECKED, GTK_ACCESSIBLE_TRISTATE_TRUE), "");
    EXPECT_FALSE(hasState(*list.rows()[1], GTK_ACCESSIBLE_STATE_CHECKED)) << "before a section is shown";
    EXPECT_FALSE(hasState(*list.rows()[2], GTK_ACCESSIBLE_STATE_CHECKED));
    list.show(Section::updates);
    const int checked[] = {GTK_ACCESSIBLE_TRISTATE_FALSE, GTK_ACCESSIBLE_TRISTATE_FALSE, GTK_ACCESSIBLE_TRISTATE_TRUE};
    for (std::size_t index = 0; index < 3; ++index)
        EXPECT_EQ(stateMismatch(*list.rows()[index], GTK_ACCESSIBLE_STATE_CHECKED, checked[index]), "") << index;
    // The group describes itself by the title of the checked row, so a tool can read the choice
    // from the list alone.
    EXPECT_EQ(propertyMismatch(list, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "Updates"), "");

    // Both controls are read as spin buttons, so one table can check them: the range, the value as
    // a number, and the words a tool speaks for it, with the unit.
    struct Spin { Gtk::Widget& view; const char* label; double lowest; double highest; double now; const char* words; };
    const Spin spins[] = {{gallery.stepper, "Text size", 9, 28, 13, "13 pt"},
                          {gallery.scale, "Interface scale", 90, 150, 100, "100%"}};
    for (const auto& spin : spins) {
        SCOPED_TRACE(spin.label);
        EXPECT_TRUE(hasRole(spin.view, GTK_ACCESSIBLE_ROLE_SPIN_BUTTON));
        EXPECT_EQ(propertyMismatch(spin.view, GTK_ACCESSIBLE_PROPERTY_LABEL, spin.label), "");
        EXPECT_EQ(propertyMismatch(spin.view, GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, spin.lowest), "");
        EXPECT_EQ(propertyMismatch(spin.view, GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, spin.highest), "");
        EXPECT_EQ(propertyMismatch(spin.view, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, spin.now), "");
        EXPECT_EQ(propertyMismatch(spin.view, GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, spin.words), "");
    }
    // The number and the words are separate properties, so both have to follow when a new value is
    // shown.
    gallery.stepper.show(TerminalTextSize(21));
    gallery.scale.show(InterfaceScale{125});
    EXPECT_EQ(propertyMismatch(gallery.stepper, GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, "21 pt"), "");
    EXPECT_EQ(propertyMismatch(gallery.stepper, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 21.0), "");
    EXPECT_EQ(propertyMismatch(gallery.scale, GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, "125%"), "");

    EXPECT_TRUE(hasRole(gallery.button, GTK_ACCESSIBLE_ROLE_BUTTON));
    EXPECT_EQ(propertyMismatch(gallery.button, GTK_ACCESSIBLE_PROPERTY_LABEL, "Reset appearance"), "");
    EXPECT_TRUE(hasRole(gallery.toggle, GTK_ACCESSIBLE_ROLE_SWITCH));
    EXPECT_EQ(propertyMismatch(gallery.toggle, GTK_ACCESSIBLE_PROPERTY_LABEL, "Banners for waiting sessions"), "");
    // The GTK switch inside is hidden from assistive tools. Otherwise they would find two switches
    // here, one of them without the label.
    EXPECT_EQ(stateMismatch(const_cast<Gtk::Switch&>(gallery.toggle.control()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE), "");
    // Starts with the state both controls already have, then goes there and back, so the property
    // is checked after a call that changes nothing and after a change in either direction.
    for (const bool available : {false, true, false}) {
        gallery.button.setAvailable(available);
        gallery.toggle.setAvailable(available);
        EXPECT_EQ(stateMismatch(gallery.button, GTK_ACCESSIBLE_STATE_DISABLED, !available), "") << available;
        EXPECT_EQ(stateMismatch(gallery.toggle, GTK_ACCESSIBLE_STATE_DISABLED, !available), "") << available;
    }
    EXPECT_EQ(stateMismatch(gallery.toggle, GTK_ACCESSIBLE_STATE_CHECKED, GTK_ACCESSIBLE_TRISTATE_FALSE), "");
    // Sets the value from the owner's side, without a press, and the checked state has to follow
    // that too.
    gallery.toggle.show(true);
    EXPECT_EQ(stateMismatch(gallery.toggle, GTK_ACCESSIBLE_STATE_CHECKED, GTK_ACCESSIBLE_TRISTATE_TRUE), "");
}

TEST_F(SettingsControlsWindowTests, AssistivePressesIncrementsAndDecrementsReportAsClicksWould) {
    auto& gallery = show(100);
    auto& updates = *gallery.list.rows()[2];
    // Goes the way of a click: the row asks its list, and the list tells the owner through its
    // choose callback.
    EXPECT_TRUE(updates.performPress());
    EXPECT_EQ(gallery.takeReports(), std::vector<std::string>{"section Updates"});
    // With the callback taken away the press must do no harm. It still counts as handled, so the
    // result doesn't say whether anybody heard it.
    gallery.list.choose = nullptr;
    EXPECT_TRUE(updates.performPress()) << "true also with nobody to tell";
    EXPECT_TRUE(gallery.takeReports().empty());

    // At either end the report is the value already shown.
    struct Step { int shown; bool up; const char* report; };
    const Step sizes[] = {{28, true, "size 28"}, {9, false, "size 9"}, {13, true, "size 14"}, {13, false, "size 12"}};
    for (const auto& step : sizes) {
        // The value is set anew each time, because the owner has applied the report of the step
        // before.
        gallery.stepper.show(TerminalTextSize(step.shown));
        EXPECT_TRUE(step.up ? gallery.stepper.performIncrement() : gallery.stepper.performDecrement());
        EXPECT_EQ(gallery.takeReports(), std::vector<std::string>{step.report}) << step.shown << step.up;
    }
    // The scale moves along its list of steps and not by a fixed amount: up from 110 is 125.
    const Step scales[] = {{150, true, "scale 150"}, {90, false, "scale 90"}, {110, true, "scale 125"}};
    for (const auto& step : scales) {
        gallery.scale.show(InterfaceScale{step.shown});
        EXPECT_TRUE(step.up ? gallery.scale.performIncrement() : gallery.scale.performDecrement());
        EXPECT_EQ(gallery.takeReports(), std::vector<std::string>{step.report}) << step.shown << step.up;
    }
    gallery.stepper.change = nullptr;
    EXPECT_TRUE(gallery.stepper.performIncrement());

    // False here means the press was refused, unlike the true above for a press that nobody
    // listened to.
    EXPECT_FALSE(gallery.button.performPress()) << "unavailable";
    EXPECT_FALSE(gallery.toggle.performPress());
    EXPECT_TRUE(gallery.takeReports().empty());
    gallery.button.setAvailable(true);
    gallery.toggle.setAvailable(true);
    EXPECT_TRUE(gallery.button.performPress());
    EXPECT_TRUE(gallery.toggle.performPress());
    EXPECT_TRUE(gallery.toggle.performPress());
    // The reports of all three presses are taken together. The owner applies the first switch
    // press, which is why the second one asks for off.
    EXPECT_EQ(gallery.takeReports(), (std::vector<std::string>{"reset", "switch on", "switch off"}));
    // The switch is off at this point, so the press asks for on. The owner refuses, and both the
    // value and the GTK switch have to stay off.
    gallery.refuseSwitch = true;
    EXPECT_TRUE(gallery.toggle.performPress());
    EXPECT_FALSE(gallery.toggle.isOn());
    EXPECT_FALSE(gallery.toggle.control().get_active());
}

TEST_F(SettingsControlsWindowTests, EachControlLiveDeadAndFocusedAsTheUserSeesIt) {
    // Runs only when asked for through the environment. It writes pictures for a person to look at
    // and compares nothing itself.
    const char* folder = std::getenv("LUMVANE_SCREENSHOTS");
    if (folder == nullptr)
        GTEST_SKIP() << "LUMVANE_SCREENSHOTS names no folder for the pictures";
    for (const int percent : {100, 150}) {
        auto& gallery = show(percent);
        // These three show the dead looks next to the live ones: a stepper at its lower limit, and
        // a button and a switch left unavailable, as they are when new. They are made after
        // show(), so the interface size already applies to them.
        SettingsSizeStepper smallest;
        SettingsButton dead("Check now");
        SettingsSwitch off("Check automatically");
        smallest.show(TerminalTextSize(9));
        for (Gtk::Widget* more : std::initializer_list<Gtk::Widget*>{&smallest, &dead, &off}) {
            more->set_halign(Gtk::Align::START);
            gallery.column.append(*more);
        }
        gallery.button.setAvailable(true);
        gallery.toggle.setAvailable(true);
        gallery.toggle.show(true);
        gallery.list.show(Section::notifications);
        // Focus given by code does not by itself make GTK show it, so the window is told to.
        // Without this the pictures could lack the focus ring.
        window_->set_focus_visible(true);
        const std::pair<Gtk::Widget*, const char*> stops[] = {{&gallery.list, "list"},
                                                               {&gallery.stepper, "stepper"},
                                                               {&gallery.scale, "scale"},
                                                               {&gallery.button, "button"},
                                                               {&gallery.toggle, "switch"}};
        for (const auto& [stop, name] : stops) {
            stop->grab_focus();
            spinFor(300ms);
            // One picture for each control at each size, ten in all, named like
            // settings-controls-150-switch.png.
            lumvane::testing::screenshot(std::string(folder) + "/settings-controls-" + std::to_string(percent) + "-" +
                                         name + ".png");
        }
        // The extra controls are locals of this round and are destroyed at its end, so they are
        // taken out of the column while both still exist.
        for (Gtk::Widget* more : std::initializer_list<Gtk::Widget*>{&smallest, &dead, &off})
            gallery.column.remove(*more);
        TearDown();
    }
}

} // namespace
} // namespace lumvane
