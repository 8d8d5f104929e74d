// The project settings sheet over a real window, driven by the real keyboard and pointer
// (xdotool): what it shows, how the keys walk its rows while the caret stays in the name, a click
// on a cell, and what it answers.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/ProjectMark.h"
#include "Lumvane/Sheets/ProjectSettingsSheet.h"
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
using ProjectField = ProjectSettings::Field;

// The tests count their key presses from this state: star is the last icon, so Right leaves it
// alone and one Left gives bolt. The id is random on each call, so nothing can depend on it.
Project starProject() {
    return Project(Uuid::random(), "/tmp/lumvane-sheet/api", "api", Project::Icon::star, Project::Colour::blue);
}

// Holds one sheet over one covered window, and records what the sheet answers through the callback
// given in `show`. Every key press goes through the display, so a test must let the main loop run
// before it reads the sheet.
class ProjectSettingsSheetKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtkForAccessibilityChecks(); }

    // Also closes whatever a test left open: dropping the sheet has to bring an answer if none
    // came before. The wait ends at once when the test already had its answer. The callback writes
    // to this fixture and the sheet stands over `covered_`, so the window goes last.
    void TearDown() override {
        if (covered_ != nullptr) {
            sheet_.reset();
            EXPECT_TRUE(spinUntil([&] { return answered_ > 0; }, 2s));
            delete covered_;
        }
        // The size is shared by the whole process, so a test that scaled it would otherwise change
        // the next one.
        InterfaceSize::shared().set(InterfaceScale{});
    }

    // A failed wait here returns from this helper only; the calling test runs on.
    void show(const Project& project, int coveredWidth = 600) {
        covered_ = new Gtk::Window();
        covered_->set_default_size(coveredWidth, 400);
        covered_->present();
        ASSERT_TRUE(spinUntil([&] { return covered_->get_width() == coveredWidth; }));
        sheet_ = ProjectSettingsSheet::make(project);
        // Counting as well as storing tells an answer of nothing from no answer yet, since
        // `answer_` is empty in both cases.
        sheet_->show(*covered_, [this](std::optional<ProjectSettings> answer) {
            ++answered_;
            answer_ = std::move(answer);
        });
        // xdotool's keys go to whichever window has the keyboard, so the sheet must be active
        // before any are sent. A height above zero means it has been laid out and can be measured.
        ASSERT_TRUE(spinUntil([&] {
            Gtk::Window* window = sheet_->frame().host().window();
            return window != nullptr && window->is_active() && sheet_->frame().content().get_height() > 0;
        }));
        spinFor(100ms);
    }

    // `keys` may name several keys split by spaces, pressed in turn 40 ms apart. The main loop
    // then runs so that the sheet has handled them before the caller looks.
    void key(const std::string& keys) {
        xdotool("key --delay 40 " + keys);
        spinFor(150ms);
    }

    // Uses the enum's value as the index, so the cells must stand in the order of the enum, from
    // 0. The same holds for `colour`.
    const MarkCell& icon(Project::Icon icon) const {
        return *sheet_->icons()[static_cast<std::size_t>(icon)];
    }
    const MarkCell& colour(Project::Colour colour) const {
        return *sheet_->colours()[static_cast<std::size_t>(colour)];
    }
    // The focused row's label is drawn in the primary text colour, the others in the secondary.
    static bool labelIsBright(const Gtk::Label& label) {
        // Pango keeps alpha as a 16-bit number and writes it out in the attributes' text: an alpha
        // of 0.5 is 32767.5, rounded to 32768.
        const long alpha = std::lround(Surfaces::label(0).get_alpha() * 65535);
        return label.get_attributes().to_string().find("foreground-alpha " + std::to_string(alpha)) !=
               std::string::npos;
    }

    // Owned by the fixture and deleted in `TearDown`; null means that no sheet was shown.
    Gtk::Window* covered_ = nullptr;
    std::shared_ptr<ProjectSettingsSheet> sheet_;
    int answered_ = 0;
    std::optional<ProjectSettings> answer_;
};

TEST_F(ProjectSettingsSheetKeyboardWindowTests, OpensOnTheProjectsIconAndColourAtItsFixedHeight) {
    for (const int percent : {100, 150}) {
        // Set before `show`, so that the sheet is built at this size.
        InterfaceSize::shared().set(InterfaceScale(percent));
        show(starProject());
        // At 150 % the height asked for is 391.5, which no whole number of pixels meets, so 390 to
        // 393 pass.
        EXPECT_NEAR(sheet_->frame().content().get_height(), 261 * percent / 100.0, 2) << percent;
        for (const auto& cell : sheet_->icons()) {
            EXPECT_EQ(cell->isChosen(), cell->icon() == Project::Icon::star);
            EXPECT_TRUE(*cell->tint() == ProjectMark::colour(Project::Colour::blue));
        }
        for (const auto& cell : sheet_->colours())
            EXPECT_EQ(cell->isChosen(), cell->colour() == Project::Colour::blue);
        EXPECT_EQ(sheet_->folder().get_text(), "/tmp/lumvane-sheet/api");
        EXPECT_EQ(sheet_->frame().field().get_text(), "api");
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
            lumvane::testing::screenshot(std::string(folder) + "/project-sheet-" + std::to_string(percent) + ".png");
        // Each pass needs a sheet of its own, so this one is ended by hand. Clearing the pointer
        // keeps gtest's own `TearDown` from deleting the window a second time, and clearing the
        // count makes the next pass wait for its own answer.
        TearDown();
        covered_ = nullptr;
        answered_ = 0;
    }
}

TEST_F(ProjectSettingsSheetKeyboardWindowTests, CellsAreRadiosNamedAfterTheirIconOrColour) {
    show(starProject());
    using lumvane::testing::propertyMismatch;
    using lumvane::testing::stateMismatch;
    // Walks both rows through pointers, so the lists of cells are not copied.
    for (const auto& row : {&sheet_->icons(), &sheet_->colours()})
        for (const auto& cell : *row) {
            auto& view = const_cast<MarkCell&>(*cell);
            EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(view.gobj()), GTK_ACCESSIBLE_ROLE_RADIO));
            // A cell without an icon is taken to be a colour cell.
            const std::string name(cell->icon() ? rawValue(*cell->icon()) : rawValue(*cell->colour()));
            EXPECT_EQ(propertyMismatch(view, GTK_ACCESSIBLE_PROPERTY_LABEL, name.c_str()), "");
            EXPECT_EQ(stateMismatch(view, GTK_ACCESSIBLE_STATE_CHECKED,
                                    cell->isChosen() ? GTK_ACCESSIBLE_TRISTATE_TRUE : GTK_ACCESSIBLE_TRISTATE_FALSE),
                      "");
        }
}

// Each step: the keys pressed, then the row that has the keyboard, the icon and colour chosen, and
// where the caret stands in "api" (3 = its end, where typing left it after select-all and End).
TEST_F(ProjectSettingsSheetKeyboardWindowTests, TheKeysWalkTheRowsWhileTheCaretStaysInTheName) {
    show(starProject());
    key("End");
    struct Step {
        const char* keys;
        ProjectField field;
        Project::Icon icon;
        Project::Colour colour;
        int caret;
    };
    // The steps build on each other, with no reset between them. Left moves the caret from 3 to 2
    // while the name has the keyboard, but in the icon row it moves the choice from star to globe
    // and the caret stays at 3.
    const Step steps[] = {
        {"Up", ProjectField::name, Project::Icon::star, Project::Colour::blue, 3},
        {"Left", ProjectField::name, Project::Icon::star, Project::Colour::blue, 2},
        {"Right", ProjectField::name, Project::Icon::star, Project::Colour::blue, 3},
        {"Down", ProjectField::icon, Project::Icon::star, Project::Colour::blue, 3},
        {"Right", ProjectField::icon, Project::Icon::star, Project::Colour::blue, 3},
        {"Left Left", ProjectField::icon, Project::Icon::globe, Project::Colour::blue, 3},
        {"Tab", ProjectField::colour, Project::Icon::globe, Project::Colour::blue, 3},
        {"Down", ProjectField::colour, Project::Icon::globe, Project::Colour::blue, 3},
        {"Right Right Right", ProjectField::colour, Project::Icon::globe, Project::Colour::pink, 3},
        {"shift+Tab", ProjectField::icon, Project::Icon::globe, Project::Colour::pink, 3},
        {"Left Left Left Left Left Left", ProjectField::icon, Project::Icon::folder, Project::Colour::pink, 3},
        // A key the rows do not take moves the caret, which gives the keyboard back to the name.
        {"Home", ProjectField::name, Project::Icon::folder, Project::Colour::pink, 0},
    };
    for (const auto& step : steps) {
        key(step.keys);
        const auto& settings = sheet_->settings();
        EXPECT_EQ(settings.field, step.field) << step.keys;
        EXPECT_EQ(settings.icon, step.icon) << step.keys;
        EXPECT_EQ(settings.colour, step.colour) << step.keys;
        EXPECT_EQ(sheet_->frame().field().get_position(), step.caret) << step.keys;
        // Both labels must be dim while the name has the keyboard.
        EXPECT_EQ(labelIsBright(sheet_->iconLabel()), step.field == ProjectField::icon) << step.keys;
        EXPECT_EQ(labelIsBright(sheet_->colourLabel()), step.field == ProjectField::colour) << step.keys;
    }
}

TEST_F(ProjectSettingsSheetKeyboardWindowTests, TypingGivesTheKeyboardBackToTheNameAndReturnAnswersIt) {
    show(starProject());
    // End puts the caret after "api", so the text typed later is appended. Right changes nothing,
    // as star is the last icon.
    key("End Down Right");
    EXPECT_EQ(sheet_->settings().field, ProjectField::icon);
    xdotool("type --delay 40 ' v2'");
    spinFor(150ms);
    EXPECT_EQ(sheet_->settings().field, ProjectField::name);
    // Return is pressed from the icon row, after Left took star to bolt, and still answers the
    // name along with the marks.
    key("Down Left Return");
    ASSERT_TRUE(spinUntil([&] { return answered_ == 1; }, 2s));
    ASSERT_TRUE(answer_);
    EXPECT_EQ(answer_->name, "api v2");
    EXPECT_EQ(answer_->icon, Project::Icon::bolt);
    EXPECT_EQ(answer_->colour, Project::Colour::blue);
    EXPECT_TRUE(answer_->isChanged());
}

TEST_F(ProjectSettingsSheetKeyboardWindowTests, EscapeAnswersNothingWhateverWasChosen) {
    show(starProject());
    key("Down Left Escape");
    // The count has to be checked first: `answer_` is empty before any answer too.
    ASSERT_TRUE(spinUntil([&] { return answered_ == 1; }, 2s));
    EXPECT_FALSE(answer_);
}

TEST_F(ProjectSettingsSheetKeyboardWindowTests, AClickOnAColourChoosesItAndTintsEveryIconAndTheMark) {
    show(starProject());
    // This same cell is read again after the click, so choosing a colour must not replace the
    // cells.
    auto& red = const_cast<MarkCell&>(colour(Project::Colour::red));
    Gtk::Window& sheetWindow = *sheet_->frame().host().window();
    xdotool("mousemove " + lumvane::testing::onScreen(sheetWindow, red, red.get_width() / 2.0, red.get_height() / 2.0) +
            " click 1");
    ASSERT_TRUE(spinUntil([&] { return sheet_->settings().colour == Project::Colour::red; }, 2s));
    // The name had the keyboard until now; the click moves it to the colour row as well as
    // choosing.
    EXPECT_EQ(sheet_->settings().field, ProjectField::colour);
    const Gdk::RGBA ink = ProjectMark::colour(Project::Colour::red);
    for (const auto& cell : sheet_->icons())
        EXPECT_TRUE(*cell->tint() == ink);
    EXPECT_TRUE(red.isChosen());
    EXPECT_FALSE(colour(Project::Colour::blue).isChosen());
    EXPECT_TRUE(icon(Project::Icon::star).isChosen());
}

} // namespace
} // namespace lumvane
