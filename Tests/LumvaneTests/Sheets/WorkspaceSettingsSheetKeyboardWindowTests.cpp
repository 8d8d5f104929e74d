// The workspace settings sheet over a real window, driven by the real keyboard and pointer
// (xdotool), its facts read from a stand-in for the model that the tests change between beats.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/WorkspaceSettingsSheet.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Support/AccessibleChecks.h"
#include "Support/GtkLoop.h"
#include "Support/ScreenPointer.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::xdotool;
using Field = WorkspaceSettings::Field;

// The model as the sheet reads it: the workspace with one project of its own, and how many of its
// sessions run; gone when the workspace is removed elsewhere.
struct Facts {
    // Holds one project id, which is what the row's note counts as "Its 1 project".
    Workspace workspace{Uuid::random(), "Work", {Uuid::random()}};
    std::size_t running = 0;
    bool only = false;
    bool gone = false;

    std::optional<WorkspaceSettings> read() const {
        // An empty reading stands for a workspace removed elsewhere, and the sheet then keeps what
        // it shows.
        if (gone)
            return std::nullopt;
        return WorkspaceSettings(workspace, workspace.name, running, only, 0);
    }
};

// Opens the sheet on a first reading of facts_ and gives it a callback for later ones. A test
// changes facts_, then either calls beat() or presses a key, and looks at the sheet or its answer.
// Input comes from outside the process through xdotool, so the loop must be spun after it before
// anything is checked.
class WorkspaceSettingsSheetKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtkForAccessibilityChecks(); }

    void TearDown() override {
        // Some tests call TearDown themselves to open a second sheet. After such a call the
        // pointer is null, and another one has nothing to do.
        if (covered_ == nullptr)
            return;
        sheet_.reset();
        // Dropping a sheet that is still open answers too; if an answer already came, the wait
        // ends at once.
        EXPECT_TRUE(spinUntil([&] { return answered_ > 0; }, 2s));
        delete covered_;
        covered_ = nullptr;
        answered_ = 0;
        InterfaceSize::shared().set(InterfaceScale{});
    }

    void show(int coveredWidth = 600) {
        covered_ = new Gtk::Window();
        covered_->set_default_size(coveredWidth, 400);
        covered_->present();
        ASSERT_TRUE(spinUntil([&] { return covered_->get_width() == coveredWidth; }));
        // The first reading is dereferenced, so facts_.gone must be false when show() is called.
        // Later readings may be empty.
        sheet_ = WorkspaceSettingsSheet::make(*facts_.read(), [this] { return facts_.read(); });
        sheet_->show(*covered_, [this](std::optional<WorkspaceSettingsSheet::Answer> answer) {
            ++answered_;
            answer_ = std::move(answer);
        });
        // The window must be active, not just laid out, because xdotool sends its keys to
        // whichever window has the keyboard.
        ASSERT_TRUE(spinUntil([&] {
            Gtk::Window* window = sheet_->frame().host().window();
            return window != nullptr && window->is_active() && sheet_->frame().content().get_height() > 0;
        }));
        spinFor(100ms);
    }

    void key(const std::string& keys) {
        xdotool("key --delay 40 " + keys);
        spinFor(150ms);
    }
    void beat() {
        sheet_->reconsider();
        spinFor(100ms);
    }
    int height() { return sheet_->frame().host().window()->get_height(); }
    bool titleIsDimmed() {
        // Pango writes alpha on a scale up to 65535: 0.45 of it is 29490.75, rounded to 29491, so
        // the search is for "foreground-alpha 29491".
        const long alpha = std::lround(0.45 * 65535);
        return sheet_->removal()->title().get_attributes().to_string().find("foreground-alpha " +
                                                                             std::to_string(alpha)) != std::string::npos;
    }
    // Counts from zero, so a second sheet in the same test needs TearDown in between to reset
    // answered_.
    void awaitAnswer() { ASSERT_TRUE(spinUntil([&] { return answered_ == 1; }, 2s)); }

    Facts facts_;
    Gtk::Window* covered_ = nullptr;
    std::shared_ptr<WorkspaceSettingsSheet> sheet_;
    int answered_ = 0;
    // Empty when the sheet was left without a choice; otherwise it holds the saved settings or the
    // removed workspace.
    std::optional<WorkspaceSettingsSheet::Answer> answer_;
};

// 420 points at 100 %, scaled, and held to a narrow covered window; a picture of each when asked.
TEST_F(WorkspaceSettingsSheetKeyboardWindowTests, IsAsWideAsTheScaledBaseHeldToTheCoveredWindow) {
    facts_.running = 1;
    struct Case {
        int percent;
        int covered;
        int width;
    };
    // 420 at 100 % becomes 630 at 150 %. Over a window 300 wide the sheet keeps 32 back and gets
    // 268, less than its base.
    for (const Case& c : {Case{100, 600, 420}, Case{150, 900, 630}, Case{100, 300, 268}}) {
        InterfaceSize::shared().set(InterfaceScale(c.percent));
        show(c.covered);
        EXPECT_EQ(sheet_->frame().content().get_width(), c.width) << c.percent << " " << c.covered;
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
            lumvane::testing::screenshot(std::string(folder) + "/workspace-sheet-" + std::to_string(c.percent) + "-" +
                                         std::to_string(c.covered) + ".png");
        TearDown();
    }
}

TEST_F(WorkspaceSettingsSheetKeyboardWindowTests, TheOnlyWorkspaceHasNoRowAndReturnSavesTheTypedName) {
    facts_.only = true;
    show();
    EXPECT_EQ(sheet_->removal(), nullptr);
    // With no row to move to, neither key may take the keyboard away from the name.
    key("Down Tab");
    EXPECT_EQ(sheet_->settings().field, Field::name);
    // The name expected below is "Home" and not "WorkHome": typing replaces the name the sheet
    // opened with.
    xdotool("type --delay 40 'Home'");
    key("Return");
    awaitAnswer();
    ASSERT_TRUE(answer_ && std::holds_alternative<WorkspaceSettings>(*answer_));
    EXPECT_EQ(std::get<WorkspaceSettings>(*answer_).name, "Home");
}

TEST_F(WorkspaceSettingsSheetKeyboardWindowTests, ARunningSessionHoldsTheRowUntilItEndsThenReturnRemoves) {
    facts_.running = 1;
    show();
    // The reference is used across the beats below, so the row has to be updated in place and not
    // made anew.
    RemovalRow& row = *sheet_->removal();
    EXPECT_FALSE(row.isAvailable());
    EXPECT_TRUE(titleIsDimmed());
    EXPECT_EQ(std::string(row.note().get_text()), "1 session is still running here. Close it with ⌘W.");
    EXPECT_EQ(lumvane::testing::stateMismatch(row, GTK_ACCESSIBLE_STATE_DISABLED, TRUE), "");
    EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(row.gobj()), GTK_ACCESSIBLE_ROLE_BUTTON));
    key("Down");
    EXPECT_EQ(sheet_->settings().field, Field::name);
    EXPECT_FALSE(row.isLit());
    // A click on the held row does nothing.
    Gtk::Window& window = *sheet_->frame().host().window();
    xdotool("mousemove " + lumvane::testing::onScreen(window, row, 20, 6) + " click 1");
    // Long enough for an answer that comes on a later turn to be counted, so the zero below means
    // something.
    spinFor(200ms);
    EXPECT_EQ(answered_, 0);

    facts_.running = 0;
    beat();
    EXPECT_TRUE(row.isAvailable());
    EXPECT_FALSE(titleIsDimmed());
    EXPECT_EQ(std::string(row.note().get_text()), "Its 1 project goes with it. No folder is deleted.");
    EXPECT_EQ(lumvane::testing::stateMismatch(row, GTK_ACCESSIBLE_STATE_DISABLED, FALSE), "");
    // Without projects there is nothing to say: the note goes and the sheet's height follows.
    const int before = height();
    facts_.workspace.projects.clear();
    beat();
    EXPECT_FALSE(row.note().get_visible());
    // The window shrinks on a later turn than the beat, so the height is waited for.
    EXPECT_TRUE(spinUntil([&] { return height() < before; }, 1s)) << before;
    key("Down");
    EXPECT_EQ(sheet_->settings().field, Field::remove);
    EXPECT_TRUE(row.isLit());
    key("Return");
    awaitAnswer();
    ASSERT_TRUE(answer_ && std::holds_alternative<WorkspaceSettingsSheet::Removed>(*answer_));
    EXPECT_EQ(std::get<WorkspaceSettingsSheet::Removed>(*answer_).workspace, facts_.workspace.id);
}

TEST_F(WorkspaceSettingsSheetKeyboardWindowTests, AStaleRowRemovesNothingAndASessionStartingTakesTheKeyboardBack) {
    show();
    key("Down");
    ASSERT_EQ(sheet_->settings().field, Field::remove);
    // A session starts before the next beat: the press reads the model first and removes nothing.
    facts_.running = 1;
    // No beat() comes before this, so the row still looks available when Return is pressed.
    key("Return");
    EXPECT_EQ(answered_, 0);
    EXPECT_FALSE(sheet_->removal()->isAvailable());
    EXPECT_EQ(sheet_->settings().field, Field::name);
    // The keyboard is back on the name, so the same key now saves instead of removing.
    key("Return");
    awaitAnswer();
    EXPECT_TRUE(answer_ && std::holds_alternative<WorkspaceSettings>(*answer_));
}

TEST_F(WorkspaceSettingsSheetKeyboardWindowTests, TypedNamesSurviveBeatsAndAnIdleBeatDrawsNothing) {
    show();
    xdotool("type --delay 40 'Side'");
    spinFor(150ms);
    // Counted after the typing has settled, since only draws caused by the beats should show up as
    // a difference.
    const int draws = sheet_->draws();
    // The counter hides the method of the same name, which is why the call goes through this.
    for (int beat = 0; beat < 3; ++beat)
        this->beat();
    EXPECT_EQ(sheet_->draws(), draws);
    EXPECT_EQ(sheet_->frame().field().get_text(), "Side");
    EXPECT_EQ(sheet_->settings().name, "Side");
    // Removed elsewhere: the beats leave the sheet as it was, and Return still saves.
    facts_.gone = true;
    beat();
    EXPECT_EQ(sheet_->draws(), draws);
    key("Return");
    awaitAnswer();
    ASSERT_TRUE(answer_ && std::holds_alternative<WorkspaceSettings>(*answer_));
    EXPECT_EQ(std::get<WorkspaceSettings>(*answer_).name, "Side");
}

TEST_F(WorkspaceSettingsSheetKeyboardWindowTests, APressOnTheAvailableRowRemovesAndEscapeAnswersNothing) {
    show();
    RemovalRow& row = *sheet_->removal();
    Gtk::Window& window = *sheet_->frame().host().window();
    xdotool("mousemove " + lumvane::testing::onScreen(window, row, 20, 6) + " click 1");
    awaitAnswer();
    EXPECT_TRUE(answer_ && std::holds_alternative<WorkspaceSettingsSheet::Removed>(*answer_));
    // Brings answered_ back to 0, which awaitAnswer() needs to recognise the second sheet's
    // answer.
    TearDown();
    show();
    key("Escape");
    awaitAnswer();
    // answer_ still held the removal from the first sheet, so finding it empty shows that Escape
    // delivered an empty answer.
    EXPECT_FALSE(answer_);
}

} // namespace
} // namespace lumvane
