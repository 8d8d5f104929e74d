// The quit sheet over a real window: its rows, its re-ask, its working marks, its size and its end.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/QuitSheet.h"
#include "Lumvane/Sidebar/SessionStateMark.h"
#include "Support/AccessibleChecks.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

// Checks the quit sheet against questions the tests make up: its rows, words, size, moving marks
// and final answer. The fixture keeps the current question and hands the sheet a function that
// returns a copy of it, so assigning question_ is all it takes to change what the sheet is told
// when it next asks. show() sets the question, opens a window and puts the sheet over it; each yes
// or no the sheet gives is appended to answers_. Tests that go through several cases call close()
// after each, which awaits the answer and clears the fixture for the next show().
QuitQuestion::Row row(std::uint8_t number, SessionState state = SessionState::idle, std::string project = "api") {
    return {id(number), state, "Session " + std::to_string(number), std::move(project)};
}

// Numbers the rows from 1, so their ids and titles all differ; a count of 0 gives an empty list.
std::vector<QuitQuestion::Row> rows(std::uint8_t count, SessionState state = SessionState::idle) {
    std::vector<QuitQuestion::Row> all;
    for (std::uint8_t number = 1; number <= count; ++number)
        all.push_back(row(number, state));
    return all;
}

// Lists direct children only, in sibling order, so tests can pick a part by position or compare
// two lists to see whether the widgets are still the same ones.
std::vector<Gtk::Widget*> children(Gtk::Widget& parent) {
    std::vector<Gtk::Widget*> found;
    for (Gtk::Widget* child = parent.get_first_child(); child != nullptr; child = child->get_next_sibling())
        found.push_back(child);
    return found;
}

// Gives the left edge of one widget in the coordinates of another, so edges of widgets with
// different parents can be compared.
double leftIn(Gtk::Widget& view, Gtk::Widget& within) {
    graphene_rect_t bounds;
    EXPECT_TRUE(gtk_widget_compute_bounds(view.gobj(), within.gobj(), &bounds));
    return bounds.origin.x;
}

class QuitSheetWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtkForAccessibilityChecks(); }

    // Animations are a process-wide setting that decides whether working marks step, so every test
    // starts with them on.
    void SetUp() override { Gtk::Settings::get_default()->property_gtk_enable_animations() = true; }

    void TearDown() override {
        // A sheet still up is ended and its answer awaited before anything is destroyed, because
        // the callback writes to this fixture. A sheet that has already ended skips this.
        if (sheet_ && sheet_->host().isUp()) {
            sheet_->end();
            spinUntil([&] { return !answers_.empty(); }, 2s);
        }
        sheet_.reset();
        delete covered_;
        Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
    }

    void cover(int width = 900) {
        covered_ = new Gtk::Window();
        covered_->set_default_size(width, 600);
        covered_->present();
        ASSERT_TRUE(spinUntil([&] { return covered_->get_width() > 0; }));
    }

    void show(std::vector<QuitQuestion::Row> all, int width = 900) {
        // The question has to be in place before the sheet is made, since the sheet reads it
        // through the function it is given.
        question_ = QuitQuestion(std::move(all), "Quitting");
        cover(width);
        sheet_ = QuitSheet::make([this] { return question_; });
        sheet_->show(*covered_, [this](bool yes) { answers_.push_back(yes); });
        ASSERT_TRUE(spinUntil([&] { return sheet_->content().get_width() > 0; }));
    }

    std::vector<Gtk::Widget*> listed() { return children(sheet_->list()); }

    // Ends the sheet, awaits its answer and drops it with its window, stopped.
    void close() {
        sheet_->end();
        // The answer comes on a later turn of the loop, so the sheet and window must stay until it
        // is in.
        ASSERT_TRUE(spinUntil([&] { return answers_.size() == 1; }));
        EXPECT_FALSE(sheet_->moving());
        answers_.clear();
        sheet_.reset();
        // Leaves the pointer null, so the delete in TearDown() does nothing if no other window is
        // opened.
        delete std::exchange(covered_, nullptr);
    }

    QuitQuestion question_{{}, "Quitting"};
    Gtk::Window* covered_ = nullptr;
    std::shared_ptr<QuitSheet> sheet_;
    // Keeps every answer in order, so a second call would show as a second entry.
    std::vector<bool> answers_;
};

// No one, one and six running sessions: the question's words, at most four rows with a line that
// counts the others, indented like the row titles, and no list or rule with nothing to list.
TEST_F(QuitSheetWindowTests, TheRowsAndWordsFollowTheQuestion) {
    struct Case {
        std::uint8_t running;
        const char* heading;
        const char* line;
        std::size_t shownRows;
        std::optional<std::string> remainder;
    };
    // With six sessions the list holds five widgets: four rows and the line "and 2 more". Zero
    // sessions leave it empty and hidden, together with its rule.
    const Case cases[] = {
        {0, "Nothing is running now.", "Quitting ends no work.", 0, std::nullopt},
        {1, "1 session is still running.", "Quitting ends it.", 1, std::nullopt},
        {6, "6 sessions are still running.", "Quitting ends them.", 4, "and 2 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        show(rows(c.running));
        EXPECT_EQ(sheet_->heading().get_text(), c.heading);
        EXPECT_EQ(sheet_->line().get_text(), c.line);
        EXPECT_EQ(sheet_->marks().size(), c.shownRows);
        EXPECT_EQ(sheet_->list().get_visible(), c.shownRows > 0);
        EXPECT_EQ(sheet_->listRule().get_visible(), c.shownRows > 0);
        EXPECT_FALSE(sheet_->moving());
        const auto views = listed();
        // Stops the test on a wrong count, since the lines below index into the list.
        ASSERT_EQ(views.size(), c.shownRows + (c.remainder ? 1 : 0));
        for (std::size_t index = 0; index < c.shownRows; ++index)
            EXPECT_EQ(views[index]->get_height(), QuitSheet::rowHeight);
        if (c.remainder) {
            auto* more = dynamic_cast<Gtk::Label*>(views.back());
            ASSERT_NE(more, nullptr);
            EXPECT_EQ(more->get_text().raw(), *c.remainder);
            // The first row's title is its second part, after the mark.
            Gtk::Widget* title = children(*views.front())[1];
            EXPECT_EQ(leftIn(*more, sheet_->list()), leftIn(*title, sheet_->list()));
            // The title starts 9 past the mark's width, and the remainder line was just found to
            // start at the same place.
            EXPECT_EQ(leftIn(*title, *views.front()), SessionStateMark::side() + 9);
        }
        close();
    }
}

TEST_F(QuitSheetWindowTests, ARowIsOneLabelOfTheStateTitleAndProject) {
    show({{id(1), SessionState::waiting, "Build", "api"}});
    Gtk::Widget& shown = *listed().front();
    EXPECT_TRUE(hasRole(shown, GTK_ACCESSIBLE_ROLE_LABEL));
    // The row speaks as a single label, with the state in words first. Its parts are hidden from
    // assistive software so that nothing is read twice.
    EXPECT_EQ(propertyMismatch(shown, GTK_ACCESSIBLE_PROPERTY_LABEL, "Waiting for you, Build, api"), "");
    for (Gtk::Widget* part : children(shown))
        EXPECT_TRUE(hasState(*part, GTK_ACCESSIBLE_STATE_HIDDEN));
}

// The beat keeps rows, marks and phases while the question stays; any change builds every row
// again with marks from the first phase, and the sheet's height follows the rows.
TEST_F(QuitSheetWindowTests, TheReAskRebuildsOnlyAChangedQuestionAndTheHeightFollows) {
    show(rows(4, SessionState::working));
    // Holds the widgets themselves, so the later comparison fails if the rows were rebuilt, even
    // with the same text.
    const auto before = listed();
    const long built = sheet_->rebuilds();
    const int tall = sheet_->content().get_height();
    ASSERT_TRUE(sheet_->moving());
    // Twice the 600 ms allowed for one beat below, so the sheet has asked again at least once by
    // then.
    spinFor(1200ms);
    EXPECT_EQ(listed(), before);
    EXPECT_EQ(sheet_->rebuilds(), built);
    EXPECT_GT(sheet_->marks().front()->phase(), 0);

    // Only the question changes here and nothing tells the sheet, so it has to notice on its own
    // beat.
    question_ = QuitQuestion({row(1, SessionState::idle)}, "Quitting");
    ASSERT_TRUE(spinUntil([&] { return sheet_->marks().size() == 1; }, 600ms)) << "within one beat";
    EXPECT_EQ(sheet_->rebuilds(), built + 1);
    EXPECT_EQ(sheet_->marks().front()->phase(), 0);
    EXPECT_FALSE(sheet_->moving()) << "no row works";
    // Going from four rows to one takes off three row heights. The height may settle after the
    // rows are rebuilt, hence the wait.
    EXPECT_TRUE(spinUntil([&] { return sheet_->content().get_height() == tall - 3 * QuitSheet::rowHeight; }, 2s))
        << sheet_->content().get_height() << " from " << tall;

    // A change of the verb alone is a change too.
    question_ = QuitQuestion({row(1, SessionState::idle)}, "Updating");
    // Asks again at once instead of on the next beat, so the new words and the count can be
    // checked without waiting.
    sheet_->reconsider();
    EXPECT_EQ(sheet_->line().get_text(), "Updating ends it.");
    EXPECT_EQ(sheet_->rebuilds(), built + 2);
}

TEST_F(QuitSheetWindowTests, WorkingMarksStepOnlyWhileSomeRowWorksAndAnimationsAreOn) {
    struct Case {
        SessionState state;
        bool animations;
        bool moves;
    };
    // Each of the two conditions is taken away in turn: a working row with animations off, then
    // animations on with no row working.
    const Case cases[] = {
        {SessionState::working, true, true},
        {SessionState::working, false, false},
        {SessionState::waiting, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(said(c.state)) + (c.animations ? ", animated" : ", still"));
        Gtk::Settings::get_default()->property_gtk_enable_animations() = c.animations;
        // The second row is idle, yet its mark must be in the same phase as the first one's: marks
        // step together, not row by row.
        show({row(1, c.state), row(2)});
        EXPECT_EQ(sheet_->moving(), c.moves);
        spinFor(400ms);
        EXPECT_EQ(sheet_->marks().front()->phase() > 0, c.moves);
        EXPECT_EQ(sheet_->marks().back()->phase(), sheet_->marks().front()->phase()) << "every mark steps alike";
        close();
    }
}

TEST_F(QuitSheetWindowTests, TheWidthIsHeldInsideANarrowWindow) {
    // In a 300 wide window the sheet is held to 268, which is 32 less than the window; 900 leaves
    // room for the full 420.
    for (const auto& [window, sheet] : {std::pair{300, 268}, std::pair{900, 420}}) {
        SCOPED_TRACE(window);
        show(rows(2), window);
        EXPECT_EQ(sheet_->content().get_width(), sheet);
        close();
    }
}

// The application answers by setting the answer and ending the sheet; a sheet gone by the time its
// window ended answers no, and the covered window hiding ends it too.
TEST_F(QuitSheetWindowTests, EndingCallsBackOnceWithTheAnswer) {
    show(rows(2, SessionState::working));
    sheet_->answer = true;
    sheet_->end();
    // end() must return before the callback runs, so nothing may have been recorded yet.
    EXPECT_TRUE(answers_.empty()) << "on a later turn";
    ASSERT_TRUE(spinUntil([&] { return answers_.size() == 1; }));
    EXPECT_TRUE(answers_.front());
    EXPECT_FALSE(sheet_->moving());
    // Leaves time for a second callback to show up, which the count below would catch.
    spinFor(600ms);
    EXPECT_EQ(answers_.size(), 1u);

    answers_.clear();
    sheet_ = QuitSheet::make([this] { return question_; });
    sheet_->show(*covered_, [this](bool yes) { answers_.push_back(yes); });
    sheet_->answer = true;
    sheet_->end();
    // Drops the sheet before the loop has turned, so the yes set above is gone when the callback
    // runs and the answer is no.
    sheet_.reset();
    ASSERT_TRUE(spinUntil([&] { return answers_.size() == 1; }));
    EXPECT_FALSE(answers_.front());

    answers_.clear();
    sheet_ = QuitSheet::make([this] { return question_; });
    sheet_->show(*covered_, [this](bool yes) { answers_.push_back(yes); });
    // Nobody calls end() or sets an answer here: hiding the covered window alone must end the
    // sheet, with a no.
    covered_->set_visible(false);
    ASSERT_TRUE(spinUntil([&] { return answers_.size() == 1; }));
    EXPECT_FALSE(answers_.front());
}

// At 150 % the sheet, its rows and the title's indent grow with the interface; the screen goes
// where LUMVANE_QUIT_SCREENSHOT says, for a person to look at.
TEST_F(QuitSheetWindowTests, ALargerInterfaceSizeGrowsTheSheetAndItsRows) {
    // Set before show(), so the sheet is built at this size from the start.
    InterfaceSize::shared().set(InterfaceScale{150});
    show(rows(6, SessionState::waiting));
    // One and a half times the 420 it has at 100 %.
    EXPECT_EQ(sheet_->content().get_width(), 630);
    const auto views = listed();
    // Four rows and the line that counts the other two.
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(views.front()->get_height(), 39);
    Gtk::Widget* title = children(*views.front())[1];
    // The gap of 9 after the mark becomes 13.5, which is rounded up to 14.
    EXPECT_EQ(leftIn(*title, *views.front()), SessionStateMark::side() + 14);
    EXPECT_NEAR(sheet_->host().window()->get_height(), sheet_->content().get_height(), 0.5);
    if (const char* file = std::getenv("LUMVANE_QUIT_SCREENSHOT")) {
        // Gives the sheet time to finish drawing before the picture is taken.
        spinFor(300ms);
        screenshot(file);
    }
    close();
    // The size is shared by the whole process, so it goes back to the default once the sheet is
    // closed.
    InterfaceSize::shared().set(InterfaceScale{});
}

TEST_F(QuitSheetWindowTests, TheFootNamesTheQuitKey) {
    show(rows(1));
    EXPECT_EQ(sheet_->quitKey().drawn, "⌘Q");
}

} // namespace
} // namespace lumvane
