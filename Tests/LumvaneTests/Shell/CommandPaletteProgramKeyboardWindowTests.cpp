// The command palette of the running program, opened and answered with xdotool over the main
// window and its session's shell (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include <giomm/application.h>
#include <glibmm/spawn.h>
#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Support/HomeWithOneSession.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class CommandPaletteProgramKeyboardWindowTests : public HomeWithOneSession {
protected:
    void TearDown() override {
        Glib::spawn_command_line_sync("setxkbmap us");
        HomeWithOneSession::TearDown();
    }

    static void xdotool(const std::string& arguments) {
        Glib::spawn_command_line_sync("xdotool " + arguments);
        spinFor(100ms);
    }

    static bool paletteHasTheKeyboard(AppDelegate& delegate) {
        return spinUntil([&] {
            CommandPaletteSheet* sheet = delegate.palette()->sheet();
            return sheet != nullptr && sheet->host().window()->is_active() && sheet->field().has_focus();
        }, 3s);
    }
};

TEST_F(CommandPaletteProgramKeyboardWindowTests, SuperPAndCtrlShiftPOpenItAndItsAnswersAreCarriedOut) {
    bool quitting = false;
    const int status = runDelegate([&](AppDelegate& delegate) {
        // A step that fails returns early: the program then ends here instead of running on.
        struct EndUnlessChosen {
            const bool& chosen;
            ~EndUnlessChosen() {
                if (!chosen)
                    Gio::Application::get_default()->quit();
            }
        } end{quitting};
        const auto current = delegate.model().current();
        ASSERT_TRUE(current);
        ASSERT_TRUE(spinUntil([&] { return current->tenure().started.has_value(); }));
        current->terminal()->focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return current->terminal()->hasTerminalFocus() && delegate.window()->is_active(); }));

        xdotool("mousemove 200 200 key super+p");
        ASSERT_TRUE(paletteHasTheKeyboard(delegate));
        CommandPaletteSheet* sheet = delegate.palette()->sheet();
        EXPECT_EQ(sheet->contextLabel().get_text().raw().rfind("Commands for ", 0), 0u) << sheet->contextLabel().get_text();
        EXPECT_EQ(sheet->host().covered(), delegate.window());
        xdotool("key super+p");
        EXPECT_EQ(delegate.palette()->sheet(), sheet) << "again while one is up: nothing";
        xdotool("type --delay 40 zzqx");
        // A slow build may still be taking the last keys when xdotool returns.
        ASSERT_TRUE(spinUntil([&] { return sheet->rows().size() == 1; }, 2s))
            << sheet->rows().size() << " rows for \"" << sheet->field().get_text() << "\"";
        xdotool("key Escape");
        ASSERT_TRUE(spinUntil([&] { return !delegate.palette()->isUp(); }));
        EXPECT_TRUE(spinUntil([&] { return current->terminal()->hasTerminalFocus() && delegate.window()->is_active(); }))
            << "the keyboard is back in the terminal";

        // A shell that starts waiting shows its dot at once, not at the palette's next re-ask; the
        // query and the selection stay.
        xdotool("key ctrl+shift+p");
        ASSERT_TRUE(paletteHasTheKeyboard(delegate));
        sheet = delegate.palette()->sheet();
        xdotool("type --delay 40 se");
        xdotool("key Down");
        const auto selected = sheet->selectedEntry();
        ASSERT_TRUE(selected);
        current->terminal()->send("printf '\\033]7501;state=blocked:kind=question\\007'\n");
        const auto sent = std::chrono::steady_clock::now();
        const auto waiting = [&] {
            for (const auto& entry : sheet->palette().entries())
                if (entry.destination && entry.isWaiting)
                    return true;
            return false;
        };
        EXPECT_TRUE(spinUntil(waiting, 3s));
        EXPECT_LE(std::chrono::steady_clock::now() - sent, 600ms);
        EXPECT_EQ(sheet->field().get_text(), "se");
        EXPECT_EQ(sheet->selectedEntry() ? std::optional{sheet->selectedEntry()->id()} : std::nullopt,
                  std::optional{selected->id()});

        // Another keyboard layout, noticed at the next key: the rows are built again with its caps,
        // keeping the query and the selection.
        const long rebuilds = sheet->rebuilds();
        Glib::spawn_command_line_sync("setxkbmap de");
        xdotool("key ctrl+y"); // a key whose cap differs; nothing to redo in the field
        EXPECT_TRUE(spinUntil([&] { return sheet->rebuilds() > rebuilds; }, 2s));
        EXPECT_EQ(sheet->field().get_text(), "se");
        EXPECT_EQ(sheet->selectedEntry() ? std::optional{sheet->selectedEntry()->id()} : std::nullopt,
                  std::optional{selected->id()});
        Glib::spawn_command_line_sync("setxkbmap us");
        xdotool("key Escape");
        ASSERT_TRUE(spinUntil([&] { return !delegate.palette()->isUp(); }));

        // A command chosen in the palette runs: quitting, once answered, ends the program.
        xdotool("key ctrl+shift+p");
        ASSERT_TRUE(paletteHasTheKeyboard(delegate));
        sheet = delegate.palette()->sheet();
        xdotool("type --delay 40 'quit lum'");
        ASSERT_TRUE(spinUntil(
            [&] {
                const auto chosen = sheet->selectedEntry();
                return sheet->field().get_text() == "quit lum" && chosen && chosen->action == Action::quit;
            },
            10s));
        quitting = true;
        xdotool("key Return");
        // The shell still runs, so Quit asks first; its key answers.
        ASSERT_TRUE(spinUntil([&] {
            QuitSheet* asked = delegate.quitFlow()->sheet();
            return asked != nullptr && asked->host().window()->is_active();
        }, 5s));
        Glib::spawn_command_line_async("xdotool key super+q");
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(quitting) << "the program ended before the palette chose";
}

} // namespace
} // namespace lumvane
