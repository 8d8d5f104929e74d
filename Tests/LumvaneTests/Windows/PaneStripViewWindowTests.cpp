// The pane strip's layout in a real window.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "Lumvane/Windows/PaneStripView.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

class PaneStripViewWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        ground_.add(strip_);
        // The strip's width comes from width_, not from the window, and its height is fixed, so a
        // test can try widths from 70 to 701 in one window.
        ground_.onLayout = [this](double, double) { ManualLayout::place(strip_, {0, 0, width_, PaneStripView::height}); };
        window_.set_default_size(900, 200);
        window_.set_child(ground_);
        window_.present();
        ASSERT_TRUE(spinUntil([&] { return strip_.get_width() > 0; }));
    }

    void TearDown() override { window_.destroy(); }

    void layOut(double width) {
        width_ = width;
        ground_.queue_allocate();
        // When the strip already has the asked width this wait ends at once, and the spin below is
        // what gives the queued pass time to run. Content changed by show is laid out in that
        // time.
        ASSERT_TRUE(spinUntil([&] { return strip_.get_width() == static_cast<int>(width); }));
        spinFor(30ms);
    }

    // The first flag is the widget's own, the second is set by its parent. Either of them being
    // off keeps the widget from being drawn, so both are needed.
    static bool laidOut(const Gtk::Widget& widget) { return widget.get_visible() && widget.get_child_visible(); }

    Gtk::Window window_;
    ManualLayout ground_;
    PaneStripView strip_;
    double width_ = 600;
};

TEST_F(PaneStripViewWindowTests, TheFolderGivesWayBeforeTheTitle) {
    struct Case {
        double width;
        std::string title, folder;
        bool folderShown;
        std::string folderStart; // how the shown folder begins
        bool titleShown;
    };
    const std::string deep = "/home/ada/Projects/lumvane/Sources/Lumvane/Windows/deeper/and/deeper/still";
    // The two narrow cases sit on either side of the limit: two fifths of 224 is 89.6, under 90,
    // and two fifths of 226 is 90.4.
    const Case cases[] = {
        {600, "build", "/tmp/work", true, "/tmp/work", true},
        {224, "build", "/tmp/work", false, "", true},           // two fifths under 90: no folder
        {226, "build", "/tmp/x", true, "/tmp/x", true},
        {600, "/tmp/work", "/tmp/work", false, "", true},      // the folder is the title
        {600, "build", deep, true, "…/", true},                 // shortened from its start
        {300, std::string(60, 'w'), "/tmp/work", false, "", true}, // no room for both: the folder goes
        {70, "a long title of a session", "/tmp", false, "", false}, // under "W…" and 4: no lone ellipsis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " " << c.title << " in " << c.folder);
        strip_.show(PaneStrip(c.title, c.folder, "/nowhere"));
        layOut(c.width);
        EXPECT_EQ(laidOut(strip_.folder()), c.folderShown);
        if (c.folderShown) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with folderStart. The raw bytes are compared because the
            // ellipsis takes more than one.
            EXPECT_EQ(strip_.folder().get_text().raw().rfind(c.folderStart, 0), 0u) << strip_.folder().get_text();
        }
        EXPECT_EQ(laidOut(strip_.title()), c.titleShown);
        if (c.titleShown) {
            EXPECT_EQ(ManualLayout::frameOf(strip_.title()).x, strip_.leading());
            if (c.folderShown) {
                // At least 16 stay free between the end of the title and the start of the folder.
                EXPECT_LE(ManualLayout::frameOf(strip_.title()).maxX() + 16,
                          ManualLayout::frameOf(strip_.folder()).minX());
            }
        }
    }
}

TEST_F(PaneStripViewWindowTests, AFindBarKeepsTheTitleOnlyFromTerminalsOf520AndFitsBesideTheWindowsControls) {
    Gtk::Box bar;
    strip_.show(PaneStrip("build", "/tmp/work", "/nowhere"));
    strip_.setOffersSplits(true);
    strip_.setFindBar(&bar);
    // The split buttons give way to the find bar even though splits are offered, and come back
    // when it is taken out.
    EXPECT_FALSE(strip_.right().get_visible());
    for (const double terminal : {519.0, 520.0}) {
        SCOPED_TRACE(terminal);
        strip_.setTerminalWidth(terminal);
        // The two widths differ so that layOut really waits for a new pass. Both leave the strip
        // wide enough, so the terminal's width alone decides about the title.
        layOut(terminal == 519 ? 700 : 701);
        // The bar is 320 wide and ends 8 from the right: at 700 it starts at 372, at 701 at 373.
        EXPECT_EQ(ManualLayout::frameOf(bar), (Rect{strip_.get_width() - 320.0 - 8, 0, 320, 50}));
        EXPECT_EQ(laidOut(strip_.title()), terminal >= 520);
    }
    // Beside the main window's controls a narrow pane has less room than the bar's width: the bar
    // narrows and still starts inside the pane.
    strip_.setTerminalWidth(440);
    strip_.setTitleBarRoom(0, 180);
    layOut(450);
    // The bar ends at 450 - 180 - 8 = 262 whatever titleStart is, since its start moves by the
    // same amount as its width shrinks.
    EXPECT_EQ(ManualLayout::frameOf(bar), (Rect{8 + strip_.titleStart(), 0, 450 - 180 - 16 - strip_.titleStart(), 50}));
    strip_.setTitleBarRoom(0, 0);
    // The bar is a local of this test, so it has to leave the strip before it is destroyed.
    strip_.setFindBar(nullptr);
    EXPECT_TRUE(strip_.right().get_visible());
    EXPECT_FALSE(bar.get_parent());
}

TEST_F(PaneStripViewWindowTests, TheSplitButtonsStandFromTheRightEdgeOnTheTextLine) {
    strip_.show(PaneStrip("build", "/tmp/work", "/nowhere"));
    strip_.setOffersSplits(true);
    layOut(600);
    EXPECT_EQ(ManualLayout::frameOf(strip_.right()), (Rect{600 - 56, 18 - 10, 20, 20}));
    EXPECT_EQ(ManualLayout::frameOf(strip_.down()), (Rect{600 - 32, 18 - 10, 20, 20}));
    // A click beside the text is not the strip's.
    EXPECT_EQ(window_.pick(300, 25), &ground_);
}

} // namespace
} // namespace lumvane
