// The column's width edited from the keyboard in the running program's main window, with login
// shells on real pseudo-terminals: the command hands the keyboard to the divider and the keys are
// typed with xdotool (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Lumvane/Windows/JoinedPaneViewGutter.h"
#include "Support/ScreenPointer.h"
#include "Support/TwoProjectsHome.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class MainSplitWidthEditingKeyboardWindowTests : public TwoProjectsHome {
protected:
    // Two sessions of one project, the list shown at 298 points.
    void storeTwoSessions() {
        store({terminal(1, app()), terminal(2, app())});
        std::ofstream(memory()) << R"({"showing": true, "width": 298})";
    }
    static std::filesystem::path memory() { return SidebarMemory::defaultPath(); }
    static std::optional<double> rememberedWidth() {
        if (!std::filesystem::exists(memory()))
            return std::nullopt;
        std::ifstream in(memory());
        return nlohmann::json::parse(in).at("width").get<double>();
    }
    static void type(const std::string& keys) {
        xdotool("key --delay 40 " + keys);
        spinFor(150ms);
    }
    // The command begins an edit with the keyboard on the divider.
    static void beginEditing(AppDelegate& delegate) {
        MainSplit& split = delegate.window()->split();
        ASSERT_EQ(perform(delegate, Action::adjustSidebarWidth), Performed::done);
        ASSERT_TRUE(split.sidebarWidthEditor().has_value());
        ASSERT_TRUE(spinUntil([&] { return split.divider().has_focus(); }));
    }
    static bool terminalHasTheKeys(AppDelegate& delegate) {
        return session(delegate, id(1))->terminal()->hasTerminalFocus();
    }
};

// The arrows step by 1 % of the split's width, 5 % with Shift, and Up and Down do nothing; Return
// writes a new width once and an unchanged one not at all, Escape puts the old width back and
// writes nothing. Either way the keyboard goes back to the terminal it came from.
TEST_F(MainSplitWidthEditingKeyboardWindowTests, StepsCommitAndCancel) {
    storeTwoSessions();
    run([&](AppDelegate& delegate) {
        MainSplit& split = delegate.window()->split();
        const pid_t shell = started(session(delegate, id(1)));
        ASSERT_TRUE(spinUntil([&] { return terminalHasTheKeys(delegate); }));
        const double room = split.get_width();
        struct Case {
            const char* keys;
            const char* ending;
            double steps; // of 1 % of the room, previewed
        };
        const std::vector<Case> cases{
            {"Right", "Return", 1},
            {"shift+Right", "Return", 5},
            {"Left Up Down Up", "Return", -1},
            {"Right Left", "Return", 0},
            {"shift+Left Left", "Escape", -6},
        };
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.keys) + " " + row.ending);
            const double before = split.shownWidth();
            std::filesystem::remove(memory());
            beginEditing(delegate);
            type(row.keys);
            ASSERT_TRUE(split.sidebarWidthEditor().has_value()) << "the steps keep the edit";
            EXPECT_NEAR(split.sidebarWidthEditor()->preview(), before + row.steps * room / 100, 1e-9);
            EXPECT_FALSE(std::filesystem::exists(memory())) << "nothing is written before the edit ends";
            type(row.ending);
            EXPECT_FALSE(split.sidebarWidthEditor().has_value());
            const bool kept = std::string(row.ending) == "Return" && row.steps != 0;
            const double now = kept ? before + row.steps * room / 100 : before;
            EXPECT_TRUE(spinUntil([&] { return std::abs(split.shownWidth() - now) < 1e-9; })) << split.shownWidth();
            const auto written = rememberedWidth();
            ASSERT_EQ(written.has_value(), kept);
            if (kept) {
                EXPECT_NEAR(*written, now, 1e-9);
            }
            EXPECT_TRUE(spinUntil([&] { return terminalHasTheKeys(delegate); })) << "the keys go back";
            EXPECT_FALSE(delegate.window()->pane().roomHint().get_visible());
        }
        EXPECT_EQ(session(delegate, id(1))->tenure().started->pid, shell);
    });
}

// Tab ends the edit without keeping it and walks the keyboard on from the divider, not back to the
// terminal; a resize of the window ends it and gives the keyboard back; a hidden list refuses the
// command with its words.
TEST_F(MainSplitWidthEditingKeyboardWindowTests, TabAResizeAndAHiddenListEndIt) {
    storeTwoSessions();
    run([&](AppDelegate& delegate) {
        MainWindow& window = *delegate.window();
        MainSplit& split = window.split();
        static_cast<void>(started(session(delegate, id(1))));
        ASSERT_TRUE(spinUntil([&] { return terminalHasTheKeys(delegate); }));
        std::filesystem::remove(memory());

        beginEditing(delegate);
        type("Right Tab");
        EXPECT_FALSE(split.sidebarWidthEditor().has_value());
        EXPECT_EQ(split.shownWidth(), 298);
        EXPECT_NE(window.get_focus(), nullptr);
        EXPECT_NE(window.get_focus(), &split.divider()) << "the keyboard walks on";
        EXPECT_FALSE(terminalHasTheKeys(delegate));
        EXPECT_FALSE(std::filesystem::exists(memory()));

        session(delegate, id(1))->terminal()->focusTerminal();
        beginEditing(delegate);
        type("shift+Right");
        int width = 0, height = 0;
        window.get_default_size(width, height);
        window.set_default_size(width + 60, height);
        ASSERT_TRUE(spinUntil([&] { return !split.sidebarWidthEditor().has_value(); }));
        EXPECT_TRUE(spinUntil([&] { return split.shownWidth() == 298; }));
        EXPECT_TRUE(spinUntil([&] { return terminalHasTheKeys(delegate); }));
        EXPECT_FALSE(std::filesystem::exists(memory()));

        split.toggleSessionList();
        ASSERT_TRUE(spinUntil([&] { return split.isCollapsed() && !split.isWalking(); }));
        EXPECT_EQ(answer(delegate, Action::adjustSidebarWidth).reason(), "Show the sidebar to adjust its width.");
        EXPECT_EQ(perform(delegate, Action::adjustSidebarWidth), Performed::refused);
        EXPECT_FALSE(split.sidebarWidthEditor().has_value());
    });
}

// Begun while the row's dividers are edited, it ends that edit where it stands, and with no
// terminal holding the keyboard at its start it gives the keyboard to the current session's.
TEST_F(MainSplitWidthEditingKeyboardWindowTests, ItEndsThePaneDividersEditAndReturnsToTheCurrentTerminal) {
    const PaneTree pair(id(50), right(0.5, pane(1), pane(2)), id(1));
    store({terminal(1, app()), terminal(2, app())}, JoinedRows({pair}));
    std::ofstream(memory()) << R"({"showing": true, "width": 298})";
    run([&](AppDelegate& delegate) {
        MainSplit& split = delegate.window()->split();
        JoinedPaneView* joined = delegate.window()->pane().joined();
        ASSERT_TRUE(joined);
        ASSERT_TRUE(spinUntil([&] { return !joined->gutters().empty() && joined->gutters().front()->get_mapped(); }));
        ASSERT_EQ(perform(delegate, Action::adjustPaneDividers), Performed::done);
        ASSERT_TRUE(spinUntil([&] { return joined->gutters().front()->has_focus(); }));
        type("Right");
        beginEditing(delegate);
        EXPECT_FALSE(joined->editing().has_value());
        EXPECT_FALSE(joined->preview().has_value());
        type("Escape");
        EXPECT_FALSE(split.sidebarWidthEditor().has_value());
        EXPECT_TRUE(spinUntil([&] { return terminalHasTheKeys(delegate); }));
        EXPECT_EQ(delegate.model().joined().tree(id(1))->root, pair.root) << "the dividers kept their place";
    });
}

// The keyboard taken elsewhere, another session chosen, a new text size or another window in
// front ends the edit without keeping it; the keyboard stays where it was taken, goes with the
// chosen session, or goes back to the terminal.
TEST_F(MainSplitWidthEditingKeyboardWindowTests, TheKeyboardElsewhereAnotherSessionTheTextSizeOrAnotherWindowEndIt) {
    storeTwoSessions();
    run([&](AppDelegate& delegate) {
        MainWindow& window = *delegate.window();
        MainSplit& split = window.split();
        TimestampedTerminalView& terminal = *session(delegate, id(1))->terminal();
        static_cast<void>(started(session(delegate, id(1))));
        ASSERT_TRUE(spinUntil([&] { return terminalHasTheKeys(delegate); }));
        std::filesystem::remove(memory());
        Gtk::Window other;
        other.set_default_size(200, 100);
        const auto keyboardIn = [&window](Gtk::Widget& holder) -> std::function<bool()> {
            return [&window, holder = &holder] {
                Gtk::Widget* focus = window.get_focus();
                return focus != nullptr && (focus == holder || focus->is_ancestor(*holder));
            };
        };
        struct Case {
            const char* name;
            std::function<void()> end;
            std::function<bool()> keyboard;
        };
        const std::vector<Case> cases{
            {"the keyboard taken by the terminal", [&] { terminal.focusTerminal(); }, keyboardIn(terminal)},
            // The second line's session becomes current and its terminal takes the keyboard.
            {"a click on another line", [&] { xdotool("mousemove " + onScreen(window, split, 100, 123) + " click 1"); },
             keyboardIn(*session(delegate, id(2))->terminal())},
            {"a bigger text",
             [&] { delegate.model().setTextSize(delegate.model().settings().settings().textSize.bigger()); },
             keyboardIn(terminal)},
            {"another window in front", [&] { other.present(); }, keyboardIn(terminal)},
        };
        for (const Case& row : cases) {
            SCOPED_TRACE(row.name);
            beginEditing(delegate);
            type("shift+Right");
            row.end();
            ASSERT_TRUE(spinUntil([&] { return !split.sidebarWidthEditor().has_value(); }, 3s));
            EXPECT_TRUE(spinUntil([&] { return split.shownWidth() == 298; }));
            EXPECT_FALSE(std::filesystem::exists(memory()));
            EXPECT_TRUE(spinUntil(row.keyboard, 3s));
            static_cast<void>(delegate.model().select(id(1)));
            delegate.actions()->routines.refresh();
            ASSERT_TRUE(spinUntil([&] { return terminalHasTheKeys(delegate); }));
        }
        other.destroy();
    });
}

} // namespace
} // namespace lumvane
