// The command palette driven by the real keyboard (xdotool) over a real window: typing, the arrows,
// Return held down, Escape, refused entries, and refreshes under a typed query.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <glibmm/spawn.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Support/PaletteFixture.h"

// After every gtkmm header, as Xlib asks.
#include <gdk/x11/gdkx.h>

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class CommandPaletteSheetKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    static void xdotool(const std::string& arguments) {
        Glib::spawn_command_line_sync("xdotool " + arguments);
        spinFor(80ms);
    }

    // Opens the palette and waits until its field has the keyboard.
    void open(PaletteStage& stage, std::vector<PaletteEntry> entries) {
        stage.open(std::move(entries));
        ASSERT_TRUE(spinUntil([&] { return stage.sheet->field().has_focus() && stage.sheet->host().window()->is_active(); },
                              3s));
    }

    static std::optional<std::string> selectedTitle(PaletteStage& stage) {
        const auto entry = stage.sheet->selectedEntry();
        return entry ? std::optional{entry->title} : std::nullopt;
    }
};

TEST_F(CommandPaletteSheetKeyboardWindowTests, TypingNarrowsAndReturnChoosesTheSelectedEntry) {
    PaletteStage stage(1200, 800);
    std::vector<PaletteEntry> entries = sessionEntries(3);
    entries.push_back(actionEntry(Action::newSession));
    entries.push_back(actionEntry(Action::quit));
    open(stage, entries);
    xdotool("type --delay 30 'new se'");
    EXPECT_EQ(stage.sheet->field().get_text(), "new se");
    EXPECT_EQ(selectedTitle(stage), "New session");
    EXPECT_EQ(stage.sheet->list().offset(), 0);
    xdotool("key Return");
    ASSERT_TRUE(spinUntil([&] { return stage.answered(); }));
    ASSERT_EQ(stage.answers.size(), 1u);
    EXPECT_EQ(stage.answers[0], actionEntry(Action::newSession));
    Gtk::Widget* focus = stage.covered.get_focus();
    EXPECT_TRUE(focus != nullptr && (focus == &stage.terminal || focus->is_ancestor(stage.terminal)))
        << "the covered window's focus is back";
}

// A held Return is one press: when the check before choosing says no at first, the repeats that
// follow do not choose; a fresh press does.
TEST_F(CommandPaletteSheetKeyboardWindowTests, AHeldReturnIsOnePress) {
    PaletteStage stage(1200, 800);
    open(stage, sessionEntries(3));
    int asked = 0;
    stage.sheet->permits = [&](const PaletteEntry&) { return ++asked > 1; };
    xdotool("keydown Return");
    xdotool("keydown Return keydown Return keydown Return");
    xdotool("keyup Return");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(stage.sheet->host().isUp());
    EXPECT_EQ(selectedTitle(stage), "session 1") << "a refused choice leaves the selection";
    xdotool("key KP_Enter");
    ASSERT_TRUE(spinUntil([&] { return stage.answered(); }));
    EXPECT_EQ(stage.answers[0]->title, "session 1");
}

TEST_F(CommandPaletteSheetKeyboardWindowTests, EscapeAnswersNothingEvenWithASelection) {
    PaletteStage stage(1200, 800);
    open(stage, sessionEntries(3));
    xdotool("key Down");
    EXPECT_EQ(selectedTitle(stage), "session 2");
    xdotool("key Escape");
    ASSERT_TRUE(spinUntil([&] { return stage.answered(); }));
    EXPECT_EQ(stage.answers, std::vector<std::optional<PaletteEntry>>{std::nullopt});
}

TEST_F(CommandPaletteSheetKeyboardWindowTests, ARefusedEntryIsSelectedButNeverChosen) {
    PaletteStage stage(1200, 800);
    open(stage, {actionEntry(Action::closeSession, "No session is selected."), actionEntry(Action::newSession)});
    EXPECT_EQ(selectedTitle(stage), "Close session");
    xdotool("key Return");
    xdotool("keydown Return keydown Return keyup Return");
    spinFor(100ms);
    EXPECT_TRUE(stage.sheet->host().isUp());
    EXPECT_FALSE(stage.answered());
    xdotool("key Down Return");
    ASSERT_TRUE(spinUntil([&] { return stage.answered(); }));
    EXPECT_EQ(stage.answers[0], actionEntry(Action::newSession));
}

// The selection stops at both ends, and stepping onto a group's first entry brings its heading into
// view with it.
TEST_F(CommandPaletteSheetKeyboardWindowTests, TheArrowsStopAtTheEndsAndRevealHeadings) {
    PaletteStage stage(1200, 300); // a heading and two entries at a time
    std::vector<PaletteEntry> entries = sessionEntries(4);
    entries.push_back(actionEntry(Action::newSession));
    entries.push_back(actionEntry(Action::quit));
    open(stage, entries);
    PaletteList& list = stage.sheet->list();
    ASSERT_EQ(stage.sheet->listHeight(), 32 + 2 * 38);
    xdotool("key Up");
    EXPECT_EQ(list.selected(), 1);
    xdotool("key Down Down Down Down");
    EXPECT_EQ(selectedTitle(stage), "New session");
    const int heading = 5;
    ASSERT_EQ(stage.sheet->rows()[heading], CommandPaletteSheet::Row::heading("Commands"));
    EXPECT_LE(list.offset(), list.top(heading)) << "the heading is in view";
    EXPECT_GE(list.offset() + stage.sheet->listHeight(), list.top(heading + 1) + list.height(heading + 1));
    xdotool("key Down Down Down");
    EXPECT_EQ(selectedTitle(stage), "Quit Lumvane");
    EXPECT_EQ(list.offset() + stage.sheet->listHeight(), list.totalHeight());
    xdotool("key Up Up Up Up Up Up Up Up");
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(list.offset(), 0) << "the first group's heading shows again";
}

// A refresh keeps the query and the selected entry, shows a session that starts waiting within a
// beat, and rebuilds nothing when nothing changed; once the selected entry is no longer offered no
// row stays selected, and Return does nothing until an entry is selected again.
TEST_F(CommandPaletteSheetKeyboardWindowTests, RefreshesKeepTheQueryAndTheSelectedEntry) {
    PaletteStage stage(1200, 800);
    std::vector<PaletteEntry> offered = sessionEntries(4);
    offered.push_back(actionEntry(Action::newSession));
    open(stage, offered);
    stage.sheet->refreshedEntries = [&] { return offered; };
    xdotool("type --delay 30 'session'");
    xdotool("key Down Down");
    ASSERT_EQ(selectedTitle(stage), "session 3");
    const long rebuilds = stage.sheet->rebuilds();
    spinFor(1100ms);
    EXPECT_EQ(stage.sheet->rebuilds(), rebuilds) << "two beats that brought nothing new";

    offered[2].isWaiting = true;
    const auto changed = std::chrono::steady_clock::now();
    ASSERT_TRUE(spinUntil([&] { return stage.sheet->rebuilds() > rebuilds; }, 1s));
    EXPECT_LE(std::chrono::steady_clock::now() - changed, 600ms);
    stage.settle();
    EXPECT_EQ(stage.sheet->field().get_text(), "session");
    EXPECT_EQ(selectedTitle(stage), "session 3");
    auto* cell = dynamic_cast<PaletteRowCell*>(&stage.sheet->list().viewOf(3)->cell());
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->mark().get_visible());

    offered.erase(offered.begin() + 2);
    ASSERT_TRUE(spinUntil([&] { return stage.sheet->rows().size() == 6; }, 1s)); // "New session" matches too
    EXPECT_EQ(stage.sheet->list().selected(), std::nullopt);
    EXPECT_EQ(stage.sheet->runKey().ink, Surfaces::label(2));
    xdotool("key Return");
    EXPECT_TRUE(stage.sheet->host().isUp());
    EXPECT_FALSE(stage.answered());
    xdotool("key Down Return");
    ASSERT_TRUE(spinUntil([&] { return stage.answered(); }));
    EXPECT_EQ(stage.answers[0]->title, "session 1");
}

// A click selects an entry and leaves the keyboard in the field; a heading takes no selection; a
// double click chooses.
TEST_F(CommandPaletteSheetKeyboardWindowTests, AClickSelectsAndADoubleClickChooses) {
    PaletteStage stage(1200, 800);
    open(stage, sessionEntries(4));
    PaletteList& list = stage.sheet->list();
    const auto clickOn = [&](int row, int times) {
        Gtk::Window& sheet = *stage.sheet->host().window();
        double x = 0, y = 0;
        list.translate_coordinates(sheet, 200, list.top(row) - list.offset() + list.height(row) / 2, x, y);
        // The surface holds the window's shadow around its widgets.
        double shiftX = 0, shiftY = 0;
        gtk_native_get_surface_transform(GTK_NATIVE(sheet.gobj()), &shiftX, &shiftY);
        const std::string id = std::to_string(gdk_x11_surface_get_xid(sheet.get_surface()->gobj()));
        xdotool("mousemove --window " + id + " " + std::to_string(static_cast<int>(x + shiftX)) + " " +
                std::to_string(static_cast<int>(y + shiftY)) + " click --repeat " + std::to_string(times) +
                " --delay 60 1");
    };
    clickOn(3, 1);
    EXPECT_EQ(list.selected(), 3);
    EXPECT_TRUE(stage.sheet->field().has_focus());
    clickOn(0, 1);
    EXPECT_EQ(list.selected(), 3) << "a heading is not selected";
    EXPECT_FALSE(stage.answered());
    clickOn(2, 2);
    ASSERT_TRUE(spinUntil([&] { return stage.answered(); }));
    EXPECT_EQ(stage.answers[0]->title, "session 2");
}

} // namespace
} // namespace lumvane
