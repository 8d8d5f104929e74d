// Opening the command palette and carrying out its answer, over a real window with the real
// keyboard (xdotool), against a place the test decides is still valid or not.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <glibmm/spawn.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/CommandPaletteGlue.h"
#include "Support/GtkLoop.h"
#include "Support/PaletteFixture.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

// Opens the palette through CommandPaletteGlue over a real window and answers it with real key
// presses, while the test plays the rest of the program through the hooks. The hooks read the
// fixture's members each time they are called, so changing valid_, title_ or offered_ while the
// palette is up is how a test makes its place change or go stale. What the palette decides comes
// back in arrivals_ and performed_. Keys go to whichever window has the keyboard, so each test
// waits in openedWithTheKeyboard() before it types.
class CommandPaletteGlueKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        window_.set_default_size(1000, 700);
        window_.set_child(terminal_);
        window_.present();
        terminal_.grab_focus();
        ASSERT_TRUE(spinUntil([&] { return terminal_.get_width() > 0; }));
        glue_ = std::make_unique<CommandPaletteGlue>(hooks());
    }

    void TearDown() override {
        glue_.reset();
        // Gives the main loop time to finish what closing left pending while the window and the
        // members used by the hooks still exist.
        spinFor(100ms);
    }

    CommandPaletteGlue::Hooks hooks() {
        CommandPaletteGlue::Hooks made;
        made.capture = [this]() -> std::optional<CommandInvocation> {
            // Counted before the check, so refused attempts count too. A test can then show that a
            // second show() does not even ask for the place.
            ++captures_;
            if (!capturable_)
                return std::nullopt;
            CommandInvocation invocation{CommandContext(WindowRound::Window::main(), workspace_, std::nullopt,
                                                        std::nullopt, std::nullopt),
                                         WeakWidget<Gtk::Window>(window_), WeakWidget<Gtk::Widget>(terminal_), false};
            return invocation;
        };
        made.isValid = [this](const CommandInvocation&) { return valid_; };
        made.mayOpen = [this] { return mayOpen_; };
        made.dismissFind = [this](const CommandInvocation&) { ++findsDismissed_; };
        made.entries = [this](const CommandInvocation&) { return offered_; };
        made.contextTitle = [this](const CommandInvocation&) { return title_; };
        made.arrive = [this](const CommandPalette::Destination& destination, const CommandInvocation&) {
            arrivals_.push_back(destination);
        };
        made.perform = [this](Action action, const CommandInvocation&) { performed_.push_back(action); };
        return made;
    }

    static void xdotool(const std::string& arguments) {
        Glib::spawn_command_line_sync("xdotool " + arguments);
        // The command returns once the keys are sent, not once they are handled; running the loop
        // lets GTK take them before the next line looks.
        spinFor(80ms);
    }

    bool openedWithTheKeyboard() {
        glue_->show();
        // If the palette did not open, the result is false before sheet() is touched. Otherwise
        // both conditions count: an active window without focus in the field would lose the typed
        // query.
        return glue_->isUp() && spinUntil([&] {
                   Gtk::Window* sheet = glue_->sheet()->host().window();
                   return sheet->is_active() && glue_->sheet()->field().has_focus();
               }, 3s);
    }

    Gtk::Window window_;
    Gtk::Entry terminal_;
    std::unique_ptr<CommandPaletteGlue> glue_;
    Uuid workspace_ = Uuid::random();
    PaletteEntry place_ = sessionEntry("zsh");
    // The order matters to the tests: index 0 is the place, which Return picks with an empty
    // query, and index 1 is newSession, whose reason one test changes. The last entry carries a
    // reason and so is shown as refused.
    std::vector<PaletteEntry> offered_{place_, actionEntry(Action::newSession),
                                       actionEntry(Action::closeSession, "No session is selected.")};
    std::string title_ = "Commands for Workspace 1";
    bool capturable_ = true;
    bool valid_ = true;
    bool mayOpen_ = true;
    int captures_ = 0;
    int findsDismissed_ = 0;
    std::vector<CommandPalette::Destination> arrivals_;
    std::vector<Action> performed_;
};

TEST_F(CommandPaletteGlueKeyboardWindowTests, OpensOnlyForAPlaceThatHoldsAndOnlyOnce) {
    struct Case {
        const char* name;
        bool capturable, valid, mayOpen;
    };
    // Each case turns off one condition and leaves the other two on, so each is shown to be enough
    // to keep the palette closed.
    for (const Case& c : {Case{"nothing in front", false, true, true}, Case{"a stale place", true, false, true},
                          Case{"a panel in front", true, true, false}}) {
        SCOPED_TRACE(c.name);
        capturable_ = c.capturable;
        valid_ = c.valid;
        mayOpen_ = c.mayOpen;
        glue_->show();
        EXPECT_FALSE(glue_->isUp());
    }
    capturable_ = valid_ = mayOpen_ = true;
    ASSERT_TRUE(openedWithTheKeyboard());
    // Exactly one, although show() was called four times: the three refused attempts must leave an
    // open find alone.
    EXPECT_EQ(findsDismissed_, 1);
    EXPECT_EQ(glue_->sheet()->contextLabel().get_text(), "Commands for Workspace 1");
    CommandPaletteSheet* first = glue_->sheet();
    const int captured = captures_;
    glue_->show();
    EXPECT_EQ(glue_->sheet(), first) << "a second request while one is up does nothing";
    EXPECT_EQ(captures_, captured);
}

TEST_F(CommandPaletteGlueKeyboardWindowTests, ChoosingAnActionPerformsItAndAPlaceArrivesThere) {
    ASSERT_TRUE(openedWithTheKeyboard());
    xdotool("type --delay 30 'new'");
    xdotool("key Return");
    ASSERT_TRUE(spinUntil([&] { return !performed_.empty(); }));
    EXPECT_EQ(performed_, std::vector{Action::newSession});
    EXPECT_FALSE(glue_->isUp());

    ASSERT_TRUE(openedWithTheKeyboard());
    // Nothing is typed this time, so the first entry is the one chosen, and it leads to a
    // destination and not to an action.
    xdotool("key Return");
    ASSERT_TRUE(spinUntil([&] { return !arrivals_.empty(); }));
    EXPECT_EQ(arrivals_, std::vector{*place_.destination});
    EXPECT_EQ(performed_.size(), 1u);
}

// The refreshes follow the place while it holds; once it is gone nothing is offered, the first title
// stays, and an answer given then is not carried out.
TEST_F(CommandPaletteGlueKeyboardWindowTests, AStalePlaceOffersNothingAndCarriesNothingOut) {
    ASSERT_TRUE(openedWithTheKeyboard());
    CommandPaletteSheet& sheet = *glue_->sheet();
    title_ = "Commands for Workspace 2";
    offered_[0].isWaiting = true;
    // Neither change is announced to the palette; it has to ask the hooks again by itself within
    // the second allowed here.
    ASSERT_TRUE(spinUntil([&] { return sheet.contextLabel().get_text() == "Commands for Workspace 2"; }, 1s));
    ASSERT_TRUE(spinUntil([&] { return sheet.palette().entries() == offered_; }, 1s));

    valid_ = false;
    // Changed after the place went stale, so it must never show. The label goes from 2 back to 1,
    // the title it opened with, and does not keep the latest one it had.
    title_ = "Commands for Workspace 3";
    ASSERT_TRUE(spinUntil([&] { return sheet.palette().entries().empty(); }, 1s));
    EXPECT_EQ(sheet.contextLabel().get_text(), "Commands for Workspace 1");
    xdotool("key Escape");
    ASSERT_TRUE(spinUntil([&] { return !glue_->isUp(); }));

    // Chosen while valid, but stale by the time the answer comes.
    valid_ = true;
    ASSERT_TRUE(openedWithTheKeyboard());
    // Runs at the moment of choosing: it allows the entry and makes the place stale in the same
    // step. The choice passes and the palette closes, which leaves only the check made before
    // carrying out the answer to stop it.
    glue_->sheet()->permits = [this](const PaletteEntry&) {
        valid_ = false;
        return true;
    };
    xdotool("key Return");
    ASSERT_TRUE(spinUntil([&] { return !glue_->isUp(); }));
    // Absence cannot be waited for, so a late arrival gets 100 ms to show itself before both lists
    // are checked.
    spinFor(100ms);
    EXPECT_TRUE(arrivals_.empty());
    EXPECT_TRUE(performed_.empty());
}

// The check before choosing asks the entries of now: an entry refused since it was shown, or gone,
// is not chosen.
TEST_F(CommandPaletteGlueKeyboardWindowTests, TheLastWordIsTheEntriesOfNow) {
    ASSERT_TRUE(openedWithTheKeyboard());
    xdotool("type --delay 30 'new'");
    // Set after typing, when the row was already on offer. Return must still be refused by asking
    // the entries again, and the palette stays up.
    offered_[1].reason = "Not now.";
    xdotool("key Return");
    EXPECT_TRUE(glue_->isUp());
    offered_[1].reason.reset();
    // Waits until the palette's own copy has lost the reason, so the second Return meets an entry
    // that is available both in the list and in the hook.
    ASSERT_TRUE(spinUntil([&] { return !glue_->sheet()->palette().entries()[1].reason; }, 1s));
    xdotool("key Return");
    ASSERT_TRUE(spinUntil([&] { return !performed_.empty(); }));
    EXPECT_EQ(performed_, std::vector{Action::newSession});
}

} // namespace
} // namespace lumvane
