// The settings window as a real window: where its views stand at each interface size, how the
// notes move what follows them, the foot's hints, the Updates page with and without an updater,
// the permission reads and what assistive tools read.

#include <gtest/gtest.h>

#include <memory>

#include <cstdlib>
#include <string>

#include "Lumvane/SettingsWindow/SettingsWindow.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "Support/AccessibleChecks.h"
#include "Support/GtkLoop.h"
#include "Support/SettingsWindowOwner.h"
#include "Support/TestUpdater.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::SettingsWindowOwner;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::TestUpdater;
using Section = SettingsWalk::Section;
using Stop = SettingsWalk::Stop;

// Opens the settings window through a SettingsWindowOwner, changes it by calling its own methods,
// and compares the frames, texts and walk stop that result. What a test sets on the window's
// fields is drawn at the next redraw, while landing on a section, a new shared interface size or a
// change in the updater shows without one. Frames mean something only after GTK has laid the page
// out, so tests spin the main loop where they have to wait for that. The interface size is shared
// by the whole process, not held by one window.
class SettingsWindowWindowTests : public ::testing::Test {
protected:
    // Runs once for each suite built on this class, the focus suite further down included, before
    // any test makes a widget.
    static void SetUpTestSuite() { lumvane::testing::startGtkForAccessibilityChecks(); }

    // A frame in the window's content, y growing downward.
    static Rect inContent(SettingsWindow& window, Gtk::Widget& view) {
        // The view's own origin is carried into the root's coordinates, so views nested at
        // different depths can be compared with the window's edges.
        double x = 0, y = 0;
        view.translate_coordinates(window.root(), 0, 0, x, y);
        return {x, y, static_cast<double>(view.get_width()), static_cast<double>(view.get_height())};
    }

    // Where the next screenshot goes, when the environment names a folder.
    static void screenshot(const std::string& name) {
        // With the variable unset nothing happens, not even the wait. With it set, the main loop
        // runs for 300 ms first so that the picture shows a drawn window.
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS")) {
            spinFor(300ms);
            lumvane::testing::screenshot(std::string(folder) + "/" + name + ".png");
        }
    }
};

TEST_F(SettingsWindowWindowTests, TheWindowsPartsStandWhereTheInterfaceSizePutsThem) {
    struct Case {
        int percent;
        double width, height, column, foot;
    };
    // Each row is the 100 row times the scale: at 125, 560 becomes 700, 520 becomes 650, the 160
    // column becomes 200 and the 40 foot becomes 50.
    for (const Case& scale :
         {Case{100, 560, 520, 160, 40}, Case{125, 700, 650, 200, 50}, Case{150, 840, 780, 240, 60}}) {
        SCOPED_TRACE(scale.percent);
        AppSettings settings;
        settings.interfaceScale = InterfaceScale{scale.percent};
        // The scale goes both into the settings and into the shared interface size before the
        // owner exists, so the window is built at that scale instead of being resized to it.
        InterfaceSize::shared().set(settings.interfaceScale);
        SettingsWindowOwner owner(settings);
        ASSERT_TRUE(owner.open());
        SettingsWindow& window = *owner.window;
        // The root has its real width only after layout, and the frames read below depend on it.
        ASSERT_TRUE(spinUntil([&] { return window.root().get_width() == scale.width; }));
        EXPECT_EQ(window.root().get_height(), scale.height);
        EXPECT_EQ(std::string(window.get_title()), "Settings");
        EXPECT_FALSE(window.get_resizable());

        const Rect list = inContent(window, window.list());
        EXPECT_EQ(list.y, 58) << "the title band does not grow";
        EXPECT_EQ(list.width, scale.column);
        const Rect scroll = inContent(window, window.scroll());
        EXPECT_EQ(scroll.x, scale.column);
        EXPECT_EQ(scroll.y, 52);
        // The scrolled area fills what lies between the fixed band of 52 and the foot. At 125 it
        // ends at 650 - 50 = 600, so it is 548 high.
        EXPECT_EQ(scroll.y + scroll.height, scale.height - scale.foot);
        EXPECT_EQ(inContent(window, window.footLine()).y, scale.height - scale.foot);
        const Rect foot = inContent(window, window.foot());
        // A foot that was not laid out would have no width, and the two checks on its place would
        // measure nothing.
        ASSERT_GT(foot.width, 0);
        // The hints are centred in the foot, at 520 - 20 = 500 for scale 100. The tolerance of 1
        // is for whole-pixel heights, as an odd height puts the middle on a half pixel.
        EXPECT_NEAR(foot.y + foot.height / 2, scale.height - scale.foot / 2, 1);
        EXPECT_EQ(foot.x + foot.width, scale.width - scale.foot / 2) << "hints end s(20) from the right";
        EXPECT_EQ(std::string(window.heading().get_text()), "Appearance");
        screenshot("settings-appearance-" + std::to_string(scale.percent));
    }
}

// Two windows that differ only in what makes a note show are measured side by side, so the
// difference between their frames is the room the note takes, whatever height the font gives it.
TEST_F(SettingsWindowWindowTests, EachNoteMovesWhatFollowsItByItsHeightAndGaps) {
    // The chosen family is not installed: the note stands between the picker and the size row.
    AppSettings missing;
    missing.fontFamily = "Nowhere Mono";
    SettingsWindowOwner plain, noted(missing);
    ASSERT_TRUE(noted.open());
    ASSERT_TRUE(plain.open());
    ASSERT_TRUE(noted.window->fontNote().get_visible());
    EXPECT_FALSE(plain.window->fontNote().get_visible());
    const double note = ManualLayout::frameOf(noted.window->fontNote()).height;
    ASSERT_GT(note, 0);
    // A note 20 high would move the stepper down by 24. The reset button below moves by the same
    // amount, so the gap of 4 is added once and not again for each row.
    EXPECT_EQ(ManualLayout::frameOf(noted.window->stepper()).y,
              ManualLayout::frameOf(plain.window->stepper()).y + note + 4);
    EXPECT_EQ(ManualLayout::frameOf(noted.window->reset()).y, ManualLayout::frameOf(plain.window->reset()).y + note + 4);
    // Both windows are open, so the plain one is hidden while the picture is taken. It is opened
    // again because its notifications page is measured next.
    plain.window->hide();
    screenshot("settings-appearance-not-installed");
    ASSERT_TRUE(plain.open());

    // The refused permission: its rule and note follow the banners note; hidden, they take no room.
    for (SettingsWindowOwner* owner : {&plain, &noted})
        owner->window->land(Section::notifications, nullptr);
    // Set after landing, because landing on this page reads the permission. The field alone
    // changes nothing on screen until the redraw.
    noted.window->permission = WaitingNotice::Permission::refused;
    noted.window->redraw();
    // Being mapped is not enough: the noted page must also have grown taller than the plain one,
    // which shows that the layout already counts the new note.
    ASSERT_TRUE(spinUntil([&] {
        return noted.window->permissionNote().get_mapped() && plain.window->bannersNote().get_mapped() &&
               plain.window->notificationsPage().get_height() > 0 &&
               noted.window->notificationsPage().get_height() > plain.window->notificationsPage().get_height();
    }));
    // The lower edge of the banners note, which stands at the same place in both windows and so
    // serves for both pages. If it were 100, the rule would be at 114, the permission note at 126,
    // and the noted page would end at 126 plus the note's height.
    const double banners = ManualLayout::frameOf(noted.window->bannersNote()).y +
                           ManualLayout::frameOf(noted.window->bannersNote()).height;
    EXPECT_EQ(ManualLayout::frameOf(noted.window->permissionLine()).y, banners + 14);
    EXPECT_EQ(ManualLayout::frameOf(noted.window->permissionNote()).y, banners + 14 + 12);
    EXPECT_FALSE(plain.window->permissionNote().get_visible());
    EXPECT_FALSE(plain.window->permissionLine().get_visible());
    // With the rule and note hidden the page ends right at the banners note, without the gaps of
    // 14 and 12.
    EXPECT_EQ(plain.window->notificationsPage().get_height(), banners);
    EXPECT_EQ(noted.window->notificationsPage().get_height(),
              banners + 26 + ManualLayout::frameOf(noted.window->permissionNote()).height);
    plain.window->hide();
    screenshot("settings-notifications-refused");
}

TEST_F(SettingsWindowWindowTests, ThePermissionNoteFollowsThePermissionAndTheBanners) {
    struct Case {
        // Empty stands for a permission that is not known, which shows no note, just as an allowed
        // one does.
        std::optional<WaitingNotice::Permission> permission;
        bool banners;
        bool shown;
        // Looked at only in rows where the note is shown.
        bool strong;
    };
    using Permission = WaitingNotice::Permission;
    SettingsWindowOwner owner;
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    window.land(Section::notifications, nullptr);
    // A refusal shows whether banners are on or off, a permission not yet asked for shows only
    // while they are on, and the other two show nothing. One window goes through all the rows, so
    // the note also has to disappear again after it was shown.
    for (const Case& row : {Case{Permission::refused, true, true, true}, Case{Permission::refused, false, true, true},
                            Case{Permission::notAsked, true, true, false}, Case{Permission::notAsked, false, false, false},
                            Case{Permission::allowed, true, false, false}, Case{std::nullopt, true, false, false}}) {
        SCOPED_TRACE(std::to_string(row.permission ? static_cast<int>(*row.permission) : -1) +
                     (row.banners ? " banners on" : " banners off"));
        window.permission = row.permission;
        window.settings.waitingBanners = row.banners;
        window.redraw();
        EXPECT_EQ(window.permissionNote().get_visible(), row.shown);
        EXPECT_EQ(window.permissionLine().get_visible(), row.shown);
        // The expected text comes from WaitingNotice itself, so this checks that the window shows
        // that text and not how it is worded. A row without a note expects an empty label, not
        // just a hidden one.
        const auto note = row.permission ? WaitingNotice::note(*row.permission, row.banners) : std::nullopt;
        EXPECT_EQ(std::string(window.permissionNote().get_text()), note.value_or(""));
        if (row.shown) {
            const auto* attributes = gtk_label_get_attributes(window.permissionNote().gobj());
            ASSERT_NE(attributes, nullptr);
            // The attributes still belong to the label; the cast is there only because Pango takes
            // a list that is not const. The iterator is this test's own and has to be destroyed.
            // It starts at the first range, so the alpha read is the one at the start of the text.
            PangoAttrIterator* each = pango_attr_list_get_iterator(const_cast<PangoAttrList*>(attributes));
            const auto* alpha = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(each, PANGO_ATTR_FOREGROUND_ALPHA));
            ASSERT_NE(alpha, nullptr);
            // Pango's alpha runs from 0 to 65535, so the limit is about 45874: above it the text
            // counts as strong, below it as dimmed.
            EXPECT_EQ(alpha->value > 0.7 * 65535, row.strong) << "a refusal is drawn in the label colour";
            pango_attr_iterator_destroy(each);
        }
    }
}

TEST_F(SettingsWindowWindowTests, ShowingNotificationsReadsThePermissionOnceEachTimeItComesIntoView) {
    SettingsWindowOwner owner;
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    // The window opens on Appearance, so opening alone must not read the permission.
    EXPECT_EQ(owner.permissionReads, 0);
    window.land(Section::notifications, nullptr);
    EXPECT_EQ(owner.permissionReads, 1);
    for (int redraw = 0; redraw < 3; ++redraw)
        window.redraw();
    // Even a changed permission is only drawn by the redraw; it does not cause another read.
    window.permission = WaitingNotice::Permission::allowed;
    window.redraw();
    EXPECT_EQ(owner.permissionReads, 1) << "redraws while the page stays in view read nothing";
    window.land(Section::appearance, nullptr);
    window.land(Section::notifications, nullptr);
    EXPECT_EQ(owner.permissionReads, 2);
    // Closing takes the page out of view but keeps it as the chosen section, so showing the window
    // again brings it back without landing on it.
    window.close();
    EXPECT_FALSE(window.notificationsShowing());
    window.show(nullptr);
    EXPECT_EQ(owner.permissionReads, 3) << "shown again on the page, it reads again";
}

TEST_F(SettingsWindowWindowTests, TheSameHintsKeepTheFootsWidgetsAndANewSizeRebuildsThem) {
    SettingsWindowOwner owner;
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    // A copy, so it still holds the first hints after the window has drawn others.
    const auto hints = window.drawnFoot();
    ASSERT_FALSE(hints.empty());
    // The foot's first widget, held so that a rebuilt one cannot take its freed address.
    std::unique_ptr<GObject, decltype(&g_object_unref)> first(nullptr, g_object_unref);
    const auto holdFirst = [&] { first.reset(G_OBJECT(g_object_ref(window.foot().get_first_child()->gobj()))); };
    const auto isFirst = [&] { return G_OBJECT(window.foot().get_first_child()->gobj()) == first.get(); };
    holdFirst();
    window.redraw();
    window.redraw();
    EXPECT_TRUE(isFirst());
    // The open window follows the shared size by itself, with no redraw asked for here. The hints
    // are equal before and after, so comparing them alone would not be enough to decide on a
    // rebuild.
    InterfaceSize::shared().set(InterfaceScale{110});
    EXPECT_EQ(window.drawnFoot(), hints);
    EXPECT_FALSE(isFirst()) << "a new interface size rebuilds the same hints";
    // The widget held so far has already left the foot. Without holding the new first one, the
    // last check would pass even if landing rebuilt nothing.
    holdFirst();
    window.land(Section::notifications, nullptr);
    EXPECT_NE(window.drawnFoot(), hints);
    EXPECT_FALSE(isFirst());
}

// A window moved to another monitor is fitted to it again: the size it was left at gives way to
// the interface size's.
TEST_F(SettingsWindowWindowTests, MovingToAnotherMonitorFitsTheWindowAgain) {
    SettingsWindowOwner owner;
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    ASSERT_TRUE(spinUntil([&] { return window.get_surface() != nullptr; }));
    // A size unlike the fitted one, so that the check at the end can tell whether the window was
    // fitted again.
    window.set_default_size(300, 200);
    // The list model hands over a reference of its own, which is released once the signal has been
    // sent.
    GdkMonitor* monitor = GDK_MONITOR(g_list_model_get_item(gdk_display_get_monitors(gdk_display_get_default()), 0));
    ASSERT_NE(monitor, nullptr);
    // Sent by hand, so the test needs neither a second monitor nor a real move. The handlers have
    // run when the call returns, and the default size can be read at once.
    g_signal_emit_by_name(window.get_surface()->gobj(), "enter-monitor", monitor);
    g_object_unref(monitor);
    int width = 0, height = 0;
    window.get_default_size(width, height);
    EXPECT_EQ(width, 560);
    EXPECT_EQ(height, 520);
}

// Landing on a window that already has the keyboard only switches its section, so this one waits
// for its window to be active and runs alone (see CMakeLists.txt): another test's window would take
// the keyboard from it.
class SettingsWindowFocusWindowTests : public SettingsWindowWindowTests {};

TEST_F(SettingsWindowFocusWindowTests, WithoutAnUpdaterTheUpdatesPageSaysWhyAndOffersNoStop) {
    SettingsWindowOwner owner;
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    ASSERT_TRUE(spinUntil([&] { return window.is_active(); }));
    window.land(Section::updates, nullptr);
    EXPECT_EQ(window.walk().section, Section::updates) << "landing switches the section of an active window";
    EXPECT_EQ(window.walk().stop, Stop::list) << "no control of the page can hold the keyboard";
    EXPECT_EQ(std::string(window.heading().get_text()), "Updates");
    EXPECT_EQ(std::string(window.unavailableNote().get_text()), "Updates are checked in the installed app.");
    EXPECT_TRUE(window.unavailableNote().get_visible());
    EXPECT_FALSE(window.automaticSwitch().isOn());
    EXPECT_FALSE(window.automaticSwitch().available());
    EXPECT_FALSE(window.checkNow().available());
    EXPECT_FALSE(window.checkingNote().get_visible());
    // The note has no height until the page is laid out, and both frames below are taken after
    // that.
    ASSERT_TRUE(spinUntil([&] { return window.unavailableNote().get_height() > 0; }));
    const Rect note = ManualLayout::frameOf(window.unavailableNote());
    const Rect button = ManualLayout::frameOf(window.checkNow());
    // The note starts 16 + 18 = 34 below the button: a button ending at 60 puts it at 94. The page
    // then ends with the note.
    EXPECT_EQ(note.y, button.y + button.height + 16 + 18);
    EXPECT_EQ(window.updatesPage().get_height(), note.y + note.height);
    screenshot("settings-updates-unavailable");
}

TEST_F(SettingsWindowWindowTests, TheUpdateControlsFollowTheUpdater) {
    TestUpdater updater;
    // The window and the test hold the same bridge, which lets the test play the updater's answer
    // further down.
    const auto bridge = SettingsUpdates::make(updater);
    SettingsWindowOwner owner({}, bridge);
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    window.land(Section::updates, nullptr);
    EXPECT_EQ(window.walk().stop, Stop::checkAutomatically);
    EXPECT_FALSE(window.unavailableNote().get_visible());
    EXPECT_TRUE(window.automaticSwitch().isOn());
    EXPECT_TRUE(window.checkNow().available());

    // The walk on Check now; a check starts: the walk moves off it and the note shows.
    EXPECT_TRUE(window.checkNow().performPress());
    EXPECT_EQ(updater.checks, 1);
    EXPECT_EQ(window.walk().stop, Stop::checkNow);
    updater.change(Updater::Value::sessionInProgress, true);
    EXPECT_EQ(window.walk().stop, Stop::checkAutomatically);
    EXPECT_TRUE(window.checkingNote().get_visible());
    EXPECT_FALSE(window.checkNow().available());
    screenshot("settings-updates-checking");
    EXPECT_FALSE(window.checkNow().performPress());
    EXPECT_EQ(updater.checks, 1) << "no check from a button that is not live";

    // The updater answers while its session is still open: Check now is live again.
    bridge->session.answer(updater.sessionInProgress());
    bridge->changed();
    EXPECT_TRUE(window.checkNow().available());
    EXPECT_FALSE(window.checkingNote().get_visible());

    // The flag changed by the updater itself, and by the switch.
    updater.change(Updater::Value::automaticallyChecksForUpdates, false);
    EXPECT_FALSE(window.automaticSwitch().isOn());
    // The other direction: the switch writes through to the updater, and its own state agrees
    // afterwards.
    window.automaticSwitch().change(true);
    EXPECT_TRUE(updater.automatic);
    EXPECT_TRUE(window.automaticSwitch().isOn());
}

TEST_F(SettingsWindowWindowTests, AssistiveToolsReadTheControlsAndTheTextsButNotTheirEchoes) {
    using lumvane::testing::hasRole;
    using lumvane::testing::propertyMismatch;
    SettingsWindowOwner owner;
    ASSERT_TRUE(owner.open());
    SettingsWindow& window = *owner.window;
    EXPECT_TRUE(hasRole(window.list(), GTK_ACCESSIBLE_ROLE_RADIO_GROUP));
    EXPECT_TRUE(hasRole(window.stepper(), GTK_ACCESSIBLE_ROLE_SPIN_BUTTON));
    // Labels whose words a control already carries are hidden from assistive tools, so the same
    // words are not read twice.
    for (Gtk::Widget* label : std::initializer_list<Gtk::Widget*>{&window.bannersLabel(), &window.automaticLabel(),
                                                                 &window.versionLabel(), &window.sample()})
        EXPECT_EQ(lumvane::testing::stateMismatch(*label, GTK_ACCESSIBLE_STATE_HIDDEN, TRUE), "");
    EXPECT_TRUE(hasRole(window.versionValue(), GTK_ACCESSIBLE_ROLE_LABEL));
    // The version's value takes the hidden label's word as its name and its own text as the
    // description, so the two are read together as one item.
    EXPECT_EQ(propertyMismatch(window.versionValue(), GTK_ACCESSIBLE_PROPERTY_LABEL, "Version"), "");
    EXPECT_EQ(propertyMismatch(window.versionValue(), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                               window.versionValue().get_text().c_str()),
              "");
    // The notes keep the label role even while they are not on screen, as none of their pages has
    // been landed on here.
    for (Gtk::Widget* note : std::initializer_list<Gtk::Widget*>{&window.bannersNote(), &window.permissionNote(),
                                                                &window.unavailableNote(), &window.checkingNote()})
        EXPECT_TRUE(hasRole(*note, GTK_ACCESSIBLE_ROLE_LABEL));
}

} // namespace
} // namespace lumvane
