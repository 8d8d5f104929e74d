// The settings font picker as a real widget in a window, over a test font set, with a small owner
// that applies what it reports to its font list as the settings window does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <gdkmm/clipboard.h>
#include <gdkmm/display.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Support/AccessibleChecks.h"
#include "Support/FontPickerOwner.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::FontPickerOwner;
using lumvane::testing::hasRole;
using lumvane::testing::WidgetPicture;
using lumvane::testing::propertyMismatch;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::stateMismatch;
using lumvane::testing::testFonts;
using Tag = FontList::Row::Tag;

// Numbers start at 1000, so up to 9000 names have four digits and sort as text in numeric order: a
// count of 3 gives Family 1000, Family 1001 and Family 1002.
std::vector<std::string> numberedFamilies(int count) {
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index)
        names.push_back("Family " + std::to_string(1000 + index));
    return names;
}

// Holds one picker, its owner and its window at a time: show builds the three and TearDown takes
// them apart.
class SettingsFontPickerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtkForAccessibilityChecks(); }

    // Some tests call this themselves and gtest then calls it once more, so it has to work when
    // the pointers are already null. The window goes first because the picker is its child, and
    // the owner goes before the picker it was built on. The interface scale is shared by the whole
    // process, so it is put back for the next test.
    void TearDown() override {
        if (window_)
            window_->destroy();
        window_.reset();
        owner_.reset();
        picker_.reset();
        InterfaceSize::shared().set(InterfaceScale{});
    }

    // The scale is set before the picker is built, so its first layout is already at that scale.
    // Call TearDown before showing again: assigning picker_ deletes the old picker while the old
    // owner and window still refer to it. The returned owner lives until TearDown.
    FontPickerOwner& show(FontList fonts, int percent = 100) {
        InterfaceSize::shared().set(InterfaceScale{percent});
        picker_ = std::make_unique<SettingsFontPicker>();
        owner_ = std::make_unique<FontPickerOwner>(*picker_, std::move(fonts));
        picker_->relayout(300);
        // Without START the 400 by 300 window would stretch its child, and the tests could not
        // read the picker's own size.
        picker_->set_halign(Gtk::Align::START);
        picker_->set_valign(Gtk::Align::START);
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(400, 300);
        window_->set_child(*picker_);
        window_->present();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // reference.
        EXPECT_TRUE(spinUntil([&] { return picker_->rows().get_mapped() && picker_->rows().get_height() > 0; }));
        spinFor(50ms);
        return *owner_;
    }

    Gtk::Adjustment& scrolled() { return *picker_->scroller().get_vadjustment(); }

    // Declared in the order they are built: members are destroyed in reverse, which gives the same
    // order as TearDown.
    std::unique_ptr<SettingsFontPicker> picker_;
    std::unique_ptr<FontPickerOwner> owner_;
    std::unique_ptr<Gtk::Window> window_;
};

TEST_F(SettingsFontPickerWindowTests, ThePickerKeepsItsHeightWhateverTheRows) {
    // The list height is 26 a row plus 4, with one row more than the families for the default:
    // none gives 30, two give 82 and 300 give 7830, and the picker is 172 in all three. At 150
    // percent a row is 39 and the extra 6, but the picker is 254 and not 258, so its height is not
    // simply 172 times the scale.
    struct Case { std::vector<std::string> installed; int percent; int height; int list; };
    const Case cases[] = {{{}, 100, 172, 30},
                          {{"DejaVu Sans Mono", "DejaVu Sans"}, 100, 172, 3 * 26 + 4},
                          {numberedFamilies(300), 100, 172, 301 * 26 + 4},
                          {numberedFamilies(300), 150, 254, 301 * 39 + 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.installed.size() << " at " << c.percent);
        show(FontList(c.installed, std::nullopt, {}), c.percent);
        const FontPickerLayout layout{InterfaceScale{c.percent}};
        EXPECT_EQ(picker_->get_width(), 300);
        EXPECT_EQ(picker_->get_height(), c.height);
        EXPECT_EQ(picker_->scroller().get_height(), layout.scrollHeight());
        EXPECT_EQ(picker_->scroller().get_allocation().get_y(), layout.scroll(300).y);
        EXPECT_EQ(picker_->field().get_allocation().get_x(), layout.field(300).x);
        EXPECT_EQ(picker_->rows().get_height(), c.list);
        EXPECT_EQ(picker_->rows().get_width(), 292) << "the list is as wide as its view";
        TearDown();
    }
}

TEST_F(SettingsFontPickerWindowTests, RowsTagsFacesAndWhatAssistiveToolsRead) {
    show(testFonts());
    auto& rows = picker_->rows();
    // The chosen family is not installed but still has a row, between the default and the
    // installed ones, so the lit index is 1.
    const std::vector<FontList::Row> wanted{{std::nullopt, Tag::defaultFont},
                                            {"Nowhere Mono", Tag::notInstalled},
                                            {"DejaVu Sans", std::nullopt},
                                            {"DejaVu Sans Mono", std::nullopt}};
    EXPECT_EQ(rows.rows(), wanted);
    EXPECT_EQ(rows.lit(), 1u) << "the chosen family is lit";
    EXPECT_EQ(rows.face("DejaVu Sans").get_family(), "DejaVu Sans");
    EXPECT_EQ(rows.face("DejaVu Sans Mono").get_family(), "DejaVu Sans Mono");
    EXPECT_EQ(rows.face("Nowhere Mono").get_family(), "Monospace") << "Pango cannot load it";
    EXPECT_EQ(rows.face("DejaVu Sans").get_size(), 13 * PANGO_SCALE);
    EXPECT_TRUE(rows.face("DejaVu Sans").get_size_is_absolute());

    EXPECT_TRUE(hasRole(rows, GTK_ACCESSIBLE_ROLE_RADIO_GROUP));
    EXPECT_EQ(propertyMismatch(rows, GTK_ACCESSIBLE_PROPERTY_LABEL, "Font"), "");
    EXPECT_EQ(propertyMismatch(rows, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "Nowhere Mono"), "");
    const char* spoken[] = {"System monospaced, Default", "Nowhere Mono, Not installed", "DejaVu Sans",
                            "DejaVu Sans Mono"};
    for (std::size_t index = 0; index < 4; ++index) {
        auto& element = *rows.elements()[index];
        EXPECT_TRUE(hasRole(element, GTK_ACCESSIBLE_ROLE_RADIO)) << index;
        EXPECT_EQ(propertyMismatch(element, GTK_ACCESSIBLE_PROPERTY_LABEL, spoken[index]), "");
        EXPECT_EQ(stateMismatch(element, GTK_ACCESSIBLE_STATE_CHECKED,
                                index == 1 ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE),
                  "")
            << index;
        // GTK passes over a widget with this off when it looks for the one under the pointer, so
        // the elements take no clicks from what lies beneath them.
        EXPECT_FALSE(element.get_can_target());
    }
    EXPECT_EQ(propertyMismatch(picker_->field(), GTK_ACCESSIBLE_PROPERTY_LABEL, "Filter fonts"), "");
    EXPECT_EQ(picker_->field().get_placeholder_text(), "Filter fonts");
    EXPECT_TRUE(dynamic_cast<LocalKeyboardSurface*>(&picker_->field()) != nullptr);

    // Choosing an installed family removes the Nowhere Mono row, so the pressed row moves up from
    // index 3 to 2.
    EXPECT_TRUE(rows.elements()[3]->performPress());
    ASSERT_EQ(owner_->picks.size(), 1u);
    EXPECT_EQ(owner_->picks.back().family, "DejaVu Sans Mono");
    EXPECT_EQ(rows.rows().size(), 3u) << "the chosen family is installed now";
    EXPECT_EQ(rows.lit(), 2u) << "the owner lit the used row";

    // The lit band is drawn on its row only.
    spinFor(100ms);
    const auto selection = Surfaces::colour(DisplaySettings::shared().palette().selectionFill);
    const WidgetPicture drawn = WidgetPicture::of(rows);
    // At 26 a row, y 56 falls in row 2 and y 30 in row 1. The tolerance of 2 leaves room for
    // rounding the alpha to 8 bits.
    EXPECT_NEAR(drawn.alpha(10, 2 * 26 + 4), std::lround(selection.get_alpha() * 255), 2);
    EXPECT_EQ(drawn.alpha(10, 1 * 26 + 4), 0);
    EXPECT_EQ(drawn.alpha(2, 2 * 26 + 13), 0) << "inside the row's sides";
}

// The clipboard is the display's: the paste test runs alone (with the focus tests), so no other
// test's copy replaces what it put there.
class SettingsFontPickerFocusWindowTests : public SettingsFontPickerWindowTests {};

TEST_F(SettingsFontPickerFocusWindowTests, APasteWithLineBreaksLeavesOneSpaceForEach) {
    show(testFonts());
    picker_->field().grab_focus();
    Gdk::Display::get_default()->get_clipboard()->set_text("a\r\nb\nc");
    spinFor(50ms);
    picker_->field().activate_action("clipboard.paste");
    // The clipboard is read asynchronously, so the text is not there yet when the action returns.
    // A single edit in the list shows that the breaks were replaced before the owner heard of the
    // text; CR LF counts as one break, which makes five characters.
    ASSERT_TRUE(spinUntil([&] { return !owner_->edits.empty(); }, 3s));
    EXPECT_EQ(picker_->field().get_text(), "a b c");
    EXPECT_EQ(owner_->edits, std::vector<std::string>{"a b c"});
    EXPECT_EQ(owner_->list.filter(), "a b c");
    EXPECT_EQ(picker_->field().get_position(), 5) << "the caret stays after what came in";
}

TEST_F(SettingsFontPickerWindowTests, TheFieldAnswersTheKeyRoadsUndoRedoAndCut) {
    show(testFonts());
    auto& field = picker_->field();
    field.grab_focus();
    field.set_text("mono");
    EXPECT_TRUE(field.activate_action("text.undo"));
    EXPECT_EQ(field.get_text(), "");
    EXPECT_TRUE(field.activate_action("text.redo"));
    EXPECT_EQ(field.get_text(), "mono");
    field.select_region(0, 2);
    EXPECT_TRUE(field.activate_action("clipboard.cut"));
    EXPECT_EQ(field.get_text(), "no");
    // One entry for each of the four changes, in order: a change that went unreported or was
    // reported twice would show here.
    EXPECT_EQ(owner_->edits, (std::vector<std::string>{"mono", "", "mono", "no"}));
    // Stays without a value until the callback runs, which tells a text that is empty from one
    // that has not arrived.
    std::optional<std::string> cut;
    Gdk::Display::get_default()->get_clipboard()->read_text_async([&](const Glib::RefPtr<Gio::AsyncResult>& result) {
        cut = Gdk::Display::get_default()->get_clipboard()->read_text_finish(result);
    });
    ASSERT_TRUE(spinUntil([&] { return cut.has_value(); }, 3s));
    EXPECT_EQ(*cut, "mo");
}

TEST_F(SettingsFontPickerWindowTests, TheSameRowsAndLitRowChangeNothingAndANewLitRowKeepsTheElements) {
    show(testFonts());
    auto& rows = picker_->rows();
    std::vector<const void*> before;
    for (const auto& element : rows.elements())
        before.push_back(element.get());
    const auto same = [&] {
        std::vector<const void*> now;
        for (const auto& element : rows.elements())
            now.push_back(element.get());
        return now == before;
    };
    picker_->show(owner_->list);
    EXPECT_TRUE(same());
    // This goes to the rows directly, past the owner's list, and differs from what is shown only
    // in the lit index. The checked state has to move from element 1 to element 2 without either
    // being rebuilt.
    rows.show(rows.rows(), 2);
    EXPECT_TRUE(same()) << "a new lit row only redraws";
    EXPECT_EQ(propertyMismatch(rows, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "DejaVu Sans"), "");
    EXPECT_EQ(stateMismatch(*rows.elements()[1], GTK_ACCESSIBLE_STATE_CHECKED, GTK_ACCESSIBLE_TRISTATE_FALSE), "");
    EXPECT_EQ(stateMismatch(*rows.elements()[2], GTK_ACCESSIBLE_STATE_CHECKED, GTK_ACCESSIBLE_TRISTATE_TRUE), "");
    owner_->list.setFilter("mono");
    picker_->show(owner_->list);
    EXPECT_FALSE(same()) << "new rows, new elements";
    EXPECT_EQ(rows.elements().size(), rows.rows().size());
}

TEST_F(SettingsFontPickerWindowTests, TheLitRowIsScrolledInAndLosingItScrollsToTheTop) {
    // With the default row this makes 31 rows, 31 * 26 + 4 = 810 high in a view of 134, so the
    // largest scroll value is 676 and index 30 is the last row.
    show(FontList(numberedFamilies(30), std::nullopt, {}));
    auto& rows = picker_->rows();
    const auto all = rows.rows();
    EXPECT_EQ(scrolled().get_value(), 0);
    rows.show(all, 30);
    spinFor(50ms);
    EXPECT_EQ(scrolled().get_value(), 31 * 26 + 4 - 134) << "the last row with its margin";
    // From here the same rows are shown again and the value is read without turning the main loop,
    // so show has to scroll before it returns.
    rows.show(all, std::nullopt);
    EXPECT_EQ(scrolled().get_value(), 0);
    rows.show(all, 10);
    EXPECT_EQ(scrolled().get_value(), 11 * 26 - 134) << "the row's bottom at the view's";
    // The scroll value is 11 * 26 - 134 = 152, so the view covers 152 to 286. Row 8 lies at 208 to
    // 234 and nothing moves; row 2 starts at 52, above the view, so its top is brought to the
    // view's top.
    rows.show(all, 8);
    EXPECT_EQ(scrolled().get_value(), 11 * 26 - 134) << "already in view";
    rows.show(all, 2);
    EXPECT_EQ(scrolled().get_value(), 2 * 26);

    // New rows are scrolled to once the list has its new height.
    owner_->list.setFilter("10");
    rows.show(std::vector<FontList::Row>(all.begin(), all.begin() + 3), std::nullopt);
    // Both calls come before the main loop turns, so the scroll to row 30 has to last until the
    // list is laid out again.
    rows.show(all, 30);
    spinFor(100ms);
    EXPECT_EQ(scrolled().get_value(), 31 * 26 + 4 - 134);
}

TEST_F(SettingsFontPickerWindowTests, OnlyTheRowsInViewAreDrawnAndAScaleChangeMeasuresEveryFaceAgain) {
    show(FontList({"DejaVu Sans Mono", "DejaVu Sans"}, std::nullopt, {}));
    auto& rows = picker_->rows();
    ASSERT_TRUE(spinUntil([&] { return rows.drawnRows() == 3; }));
    // Three rows are drawn but two faces counted. A plain redraw leaves the count at 2, the scale
    // change brings it to 4 and forgetFaces to 6.
    EXPECT_EQ(rows.facesLookedUp(), 2u) << "the default row's face is not kept";
    rows.queue_draw();
    spinFor(100ms);
    EXPECT_EQ(rows.facesLookedUp(), 2u);

    InterfaceSize::shared().set(InterfaceScale{125});
    ASSERT_TRUE(spinUntil([&] { return rows.facesLookedUp() == 4; }));
    // 13 * 1.25 is 16.25, which comes out as 16.
    EXPECT_EQ(rows.face("DejaVu Sans").get_size(), 16 * PANGO_SCALE);
    EXPECT_EQ(picker_->get_height(), FontPickerLayout{InterfaceScale{125}}.height());
    rows.forgetFaces();
    ASSERT_TRUE(spinUntil([&] { return rows.facesLookedUp() == 6; })) << "a new font set looks every face up again";
    TearDown();

    show(FontList(numberedFamilies(300), std::nullopt, {}));
    ASSERT_TRUE(spinUntil([&] { return picker_->rows().drawnRows() > 0; }));
    // Five rows take 130 of the view's 134, which leaves 4 for the sixth. Scrolled to 1000 the
    // view ends at 1134 and touches rows 38 to 43, again six.
    EXPECT_EQ(picker_->rows().drawnRows(), 6u) << "five rows and the edge of the sixth";
    scrolled().set_value(1000);
    spinFor(100ms);
    EXPECT_LE(picker_->rows().drawnRows(), 6u);
}

TEST_F(SettingsFontPickerWindowTests, ThePickerWithBothTagsAndItsRingAsTheUserSeesIt) {
    // Runs only where the variable is set, as it writes pictures and compares nothing.
    const char* folder = std::getenv("LUMVANE_SCREENSHOTS");
    if (folder == nullptr)
        GTEST_SKIP() << "LUMVANE_SCREENSHOTS names no folder for the pictures";
    for (const int percent : {100, 150}) {
        show(testFonts({"DejaVu Sans Mono", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Condensed", "Liberation"}),
             percent);
        picker_->setRinged(true);
        spinFor(300ms);
        lumvane::testing::screenshot(std::string(folder) + "/font-picker-" + std::to_string(percent) + ".png");
        TearDown();
    }
}

} // namespace
} // namespace lumvane
