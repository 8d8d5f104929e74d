// The one host of every sheet, over a real window.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include "Lumvane/Sheets/SheetHost.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

// Runs a SheetHost over a real covered window and checks how its own window stands, when it
// answers and with what. The fixture shows the covered window and gives the host its content;
// begin() then starts a run whose answer is appended to one list, so a test can count answers over
// several runs. An answer comes on a later turn of the GTK loop, never inside end(), so tests spin
// before they read it. It is the covered window after a plain end, and null once that window has
// hidden or gone.
class SheetHostWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        // Made with new and held by a raw pointer, because one test deletes the covered window in
        // the middle of a run.
        covered_ = new Gtk::Window();
        covered_->set_default_size(900, 700);
        covered_->set_child(field_);
        covered_->present();
        field_.grab_focus();
        ASSERT_TRUE(spinUntil([&] { return field_.get_width() > 0; }));
        host_ = std::make_unique<SheetHost>();
        host_->setContent(content_);
    }

    // A host dropped while up still answers, on a later turn: the answer is awaited here.
    void TearDown() override {
        // Read before the reset, when the host can still be asked. With two answers in and the
        // host up, the wait below is for a third; with the host down it ends at once.
        const bool up = host_ && host_->isUp();
        const std::size_t expected = answers_.size() + (up ? 1 : 0);
        host_.reset();
        spinUntil([&] { return answers_.size() >= expected; }, 2s);
        if (covered_ != nullptr)
            delete covered_;
    }

    void begin() {
        host_->begin(*covered_, [this](Gtk::Window* covered) { answers_.push_back(covered); });
        ASSERT_TRUE(spinUntil([&] { return content_.get_width() > 0; }));
    }

    Gtk::Window* covered_ = nullptr;
    Gtk::Entry field_;
    Gtk::Box content_;
    std::unique_ptr<SheetHost> host_;
    std::vector<Gtk::Window*> answers_;
};

TEST_F(SheetHostWindowTests, StandsModalOverTheCoveredWindowAtExactlyItsSizeShrinkingToo) {
    host_->resize({660, 451});
    begin();
    Gtk::Window& sheet = *host_->window();
    EXPECT_TRUE(sheet.get_visible());
    EXPECT_TRUE(sheet.get_modal());
    EXPECT_FALSE(sheet.get_resizable());
    EXPECT_TRUE(sheet.get_destroy_with_parent());
    EXPECT_EQ(sheet.get_transient_for(), covered_);
    EXPECT_EQ(content_.get_width(), 660);
    EXPECT_EQ(content_.get_height(), 451);

    // A smaller size after a rebuild: the window does not keep the old one.
    host_->resize({368, 267});
    // The new size reaches the content on a later turn, so the height is spun for before the other
    // sizes are compared.
    ASSERT_TRUE(spinUntil([&] { return content_.get_height() == 267; }, 3s)) << content_.get_height();
    EXPECT_EQ(content_.get_width(), 368);
    EXPECT_EQ(sheet.get_width(), 368);
    EXPECT_EQ(sheet.get_height(), 267);
    host_->resize({500, 300});
    ASSERT_TRUE(spinUntil([&] { return content_.get_height() == 300; }, 3s)) << content_.get_height();
    EXPECT_EQ(content_.get_width(), 500);
}

TEST_F(SheetHostWindowTests, EndingHidesItAndAnswersOnceOnALaterTurnWithTheCoveredWindowFocusedAsBefore) {
    host_->resize({400, 200});
    // Asked of the window instead of taking field_, since GTK focuses the text widget inside an
    // entry and not the entry itself.
    Gtk::Widget* focused = covered_->get_focus();
    ASSERT_NE(focused, nullptr);
    begin();
    // Whatever took the covered window's focus meanwhile, the widget focused before gets it back.
    covered_->unset_focus();
    host_->end();
    EXPECT_FALSE(host_->isUp());
    EXPECT_FALSE(host_->window()->get_visible());
    EXPECT_TRUE(answers_.empty()) << "not while the ending is still under way";
    ASSERT_TRUE(spinUntil([&] { return !answers_.empty(); }));
    EXPECT_EQ(answers_, std::vector<Gtk::Window*>{covered_});
    EXPECT_EQ(covered_->get_focus(), focused);

    // A second end, or a later turn, answers nothing more.
    host_->end();
    spinFor(100ms);
    EXPECT_EQ(answers_.size(), 1u);

    // The host serves one sheet at a time: a second begin while up is ignored.
    begin();
    // This callback would append null, so if the ignored begin ever answered, the list below would
    // show it beside or instead of covered_.
    host_->begin(*covered_, [this](Gtk::Window*) { answers_.push_back(nullptr); });
    host_->end();
    ASSERT_TRUE(spinUntil([&] { return answers_.size() == 2; }));
    spinFor(100ms);
    EXPECT_EQ(answers_, (std::vector<Gtk::Window*>{covered_, covered_}));
}

TEST_F(SheetHostWindowTests, TheCoveredWindowHidingOrGoingEndsItUnanswered) {
    host_->resize({400, 200});
    begin();
    covered_->set_visible(false);
    EXPECT_FALSE(host_->isUp());
    ASSERT_TRUE(spinUntil([&] { return !answers_.empty(); }));
    EXPECT_EQ(answers_, std::vector<Gtk::Window*>{nullptr});

    covered_->present();
    begin();
    delete covered_;
    // Keeps TearDown from deleting the window a second time.
    covered_ = nullptr;
    EXPECT_FALSE(host_->isUp());
    ASSERT_TRUE(spinUntil([&] { return answers_.size() == 2; }));
    EXPECT_EQ(answers_[1], nullptr);
    EXPECT_EQ(host_->window(), nullptr) << "destroyed with the window it covered";
    // A host without a window begins nothing.
    Gtk::Window other;
    host_->begin(other, [this](Gtk::Window* covered) { answers_.push_back(covered); });
    EXPECT_FALSE(host_->isUp());
}

TEST_F(SheetHostWindowTests, ClosingTheSheetWindowEndsItAndDroppingTheHostWhileUpStillAnswersOnce) {
    host_->resize({400, 200});
    begin();
    host_->window()->close();
    ASSERT_TRUE(spinUntil([&] { return !answers_.empty(); }));
    EXPECT_FALSE(host_->isUp());

    begin();
    // The callback writes to the fixture and not to the host, so it can still arrive after the
    // host is gone.
    host_.reset();
    ASSERT_TRUE(spinUntil([&] { return answers_.size() == 2; }));
    spinFor(100ms);
    EXPECT_EQ(answers_.size(), 2u);
}

} // namespace
} // namespace lumvane
