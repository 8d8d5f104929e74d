// The session kind sheet typed on and clicked with xdotool over a real window, under the
// display's real keyboard layouts (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glibmm/spawn.h>
#include <gtkmm/window.h>

#include "Lumvane/Sheets/SessionKindSheet.h"
#include "Support/GtkLoop.h"
#include "Support/ScreenPointer.h"

#include <gdk/x11/gdkx.h>

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class SessionKindSheetKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        covered_ = std::make_unique<Gtk::Window>();
        covered_->set_default_size(800, 500);
        covered_->present();
        ASSERT_TRUE(spinUntil([&] { return covered_->is_active(); }));
    }

    void TearDown() override {
        if (sheet_ && sheet_->host().isUp())
            keys("key Escape");
        spinUntil([&] { return answers_ > 0; }, 2s);
        sheet_.reset();
        covered_.reset();
        layout("us");
    }

    static void layout(const std::string& name) { Glib::spawn_command_line_sync("setxkbmap " + name); }

    static void keys(const std::string& arguments) {
        xdotool(arguments);
        spinFor(80ms);
    }

    // Opens a sheet at `kind` and waits until it has the keyboard.
    void open(SessionKind kind) {
        answers_ = 0;
        answer_.reset();
        sheet_ = SessionKindSheet::make(kind, "What runs in the next session");
        sheet_->show(*covered_, [this](std::optional<SessionKind> kind) {
            ++answers_;
            answer_ = kind;
        });
        Gtk::Window& sheet = *sheet_->host().window();
        ASSERT_TRUE(spinUntil([&] { return sheet.is_active() && sheet.get_focus() == &sheet_->content(); }, 3s));
    }

    // The answer the sheet gave, once it gave one.
    std::optional<SessionKind> answered() {
        EXPECT_TRUE(spinUntil([&] { return answers_ == 1; }, 3s));
        return answer_;
    }

    SessionKind highlighted() const { return sheet_->choice().kind; }

    std::unique_ptr<Gtk::Window> covered_;
    std::shared_ptr<SessionKindSheet> sheet_;
    int answers_ = 0;
    std::optional<SessionKind> answer_;
};

// The arrows move the highlight and stop at the ends; Return answers the highlighted kind and
// Escape nothing.
TEST_F(SessionKindSheetKeyboardWindowTests, TheArrowsStopAtTheEndsAndReturnAnswers) {
    open(SessionKind::claude);
    EXPECT_TRUE(sheet_->rows()[1]->isChosen());
    keys("key Down");
    EXPECT_EQ(highlighted(), SessionKind::codex);
    keys("key Down Down Down");
    EXPECT_EQ(highlighted(), SessionKind::vorel);
    EXPECT_TRUE(sheet_->rows().back()->isChosen());
    EXPECT_FALSE(sheet_->rows()[1]->isChosen());
    keys("key Return");
    EXPECT_EQ(answered(), SessionKind::vorel);

    open(SessionKind::terminal);
    keys("key Up");
    EXPECT_EQ(highlighted(), SessionKind::terminal);
    keys("key KP_Enter");
    EXPECT_EQ(answered(), SessionKind::terminal);

    open(SessionKind::fx);
    keys("key Escape");
    EXPECT_EQ(answered(), std::nullopt);
}

// A digit picks by the key's place, whatever the layout prints on it; with a modifier held, or
// past the last kind, a digit picks nothing.
TEST_F(SessionKindSheetKeyboardWindowTests, TheDigitKeysPickByTheirPlaceInEveryLayout) {
    struct Case {
        std::string layout;
        std::string keys; // as xdotool names what the layout prints
        std::optional<SessionKind> picked;
    };
    const std::vector<Case> cases{
        {"us", "3", SessionKind::codex},
        {"de", "3", SessionKind::codex},
        {"fr", "quotedbl", SessionKind::codex},
        {"us", "1", SessionKind::terminal},
        {"us", "shift+3", std::nullopt},
        {"us", "ctrl+3", std::nullopt},
        {"us", "6", std::nullopt},
        {"us", "9", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout + " " + c.keys);
        layout(c.layout);
        open(SessionKind::vorel);
        keys("key " + c.keys);
        if (c.picked) {
            EXPECT_EQ(answered(), c.picked);
            EXPECT_EQ(highlighted(), *c.picked);
        } else {
            spinFor(150ms);
            EXPECT_EQ(answers_, 0);
            EXPECT_EQ(highlighted(), SessionKind::vorel);
            keys("key Escape");
            EXPECT_EQ(answered(), std::nullopt);
        }
    }
}

// A click on a row answers its kind at once.
TEST_F(SessionKindSheetKeyboardWindowTests, AClickPicksTheRowsKind) {
    open(SessionKind::terminal);
    Gtk::Window& sheet = *sheet_->host().window();
    const std::string window = std::to_string(gdk_x11_surface_get_xid(sheet.get_surface()->gobj()));
    // Without a window manager the display's first press in a new window only brings the pointer
    // in; it lands on the band, which takes nothing.
    keys("mousemove --window " + window + " " + onScreen(sheet, sheet, 10, sheet.get_height() - 10.0) + " click 1");
    ASSERT_EQ(answers_, 0);
    SessionKindRow& fx = *sheet_->rows()[3];
    keys("mousemove --window " + window + " " + onScreen(sheet, fx, fx.get_width() / 2.0, fx.get_height() / 2.0));
    EXPECT_TRUE(spinUntil([&] { return fx.isHovered(); }, 2s));
    keys("click 1");
    EXPECT_EQ(answered(), SessionKind::fx);
}

} // namespace
} // namespace lumvane
