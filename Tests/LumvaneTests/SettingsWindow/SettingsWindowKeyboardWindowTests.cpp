// The settings window in the running program, driven by the keyboard alone (xdotool): the walk
// through its three pages, what each key reports to the model, Escape, and the pause before a
// browsed font family reaches the panes (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glibmm/spawn.h>
#include <nlohmann/json.hpp>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/LocalControlPress.h"
#include "LumvaneCore/State/StateFile.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/HomeWithOneSession.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
using Clock = std::chrono::steady_clock;
using Section = SettingsWalk::Section;
using Stop = SettingsWalk::Stop;

class SettingsWindowKeyboardWindowTests : public HomeWithOneSession {
protected:
    static void SetUpTestSuite() {
        // The input method GTK always has, whatever the machine's desktop offers.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
        HomeWithOneSession::SetUpTestSuite();
    }

    void TearDown() override {
        Glib::spawn_command_line_sync("setxkbmap us");
        HomeWithOneSession::TearDown();
    }

    static void keys(const std::string& keys) {
        Glib::spawn_command_line_sync("xdotool key --delay 60 " + keys);
        spinFor(150ms);
    }

    // Opens the settings with the command's key and answers the window once it is active.
    static SettingsWindow* opened(AppDelegate& delegate, const std::string& chord = "super+comma") {
        EXPECT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
        keys(chord);
        SettingsWindow* window = delegate.settingsWindow();
        return window && spinUntil([&] { return window->is_active(); }, 3s) ? window : nullptr;
    }

    static const AppSettings& stored(AppDelegate& delegate) { return delegate.model().settings().settings(); }

    static std::string settingsFile() { return contents(std::filesystem::path(StateFile::folder()) / "settings.json"); }

    // Runs the program through the steps, then ends it as a quit does, also when a step failed.
    static int run(const std::function<void(AppDelegate&)>& steps) {
        return testing::runDelegate([&](AppDelegate& delegate, Gtk::Application& application) {
            steps(delegate);
            delegate.willTerminate();
            application.quit();
        });
    }
};

TEST_F(SettingsWindowKeyboardWindowTests, TheAppearancePageIsWalkedAndSetByKeysAlone) {
    const int status = run([&](AppDelegate& delegate) {
        SettingsWindow* window = opened(delegate);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->walk().stop, Stop::font);
        EXPECT_TRUE(window->picker().holdsKeyboard());

        // Text size: 27 to 28, nothing past 28; nothing below 9.
        delegate.model().setTextSize(TerminalTextSize(27));
        keys("Tab");
        EXPECT_EQ(window->walk().stop, Stop::textSize);
        EXPECT_TRUE(window->stepper().has_focus());
        keys("Right");
        EXPECT_EQ(stored(delegate).textSize.points(), 28);
        keys("Right");
        EXPECT_EQ(stored(delegate).textSize.points(), 28);
        EXPECT_EQ(window->stepper().value().points(), 28) << "the stepper shows the model's size";
        delegate.model().setTextSize(TerminalTextSize(9));
        keys("Left");
        EXPECT_EQ(stored(delegate).textSize.points(), 9);
        delegate.model().setTextSize(TerminalTextSize(13));

        // At the default appearance reset is unreachable: Tab goes from the scale to the list.
        keys("Tab");
        EXPECT_EQ(window->walk().stop, Stop::interfaceScale);
        for (const auto& hint : window->drawnFoot())
            EXPECT_NE(hint.word, "Reset") << "no hint for a control that is not there";
        keys("Tab");
        EXPECT_EQ(window->walk().stop, Stop::list);
        keys("shift+Tab");
        EXPECT_EQ(window->walk().stop, Stop::interfaceScale) << "Shift-Tab wraps back through the list";

        // Interface scale: 150 % is the top, 90 % the bottom; a held key steps once.
        keys("Left");
        EXPECT_EQ(stored(delegate).interfaceScale.percent, 90);
        keys("Left");
        EXPECT_EQ(stored(delegate).interfaceScale.percent, 90);
        EXPECT_TRUE(spinUntil([&] { return window->root().get_width() == 504; })) << "the window follows the scale";
        Glib::spawn_command_line_sync("xdotool keydown Right");
        spinFor(1s);
        Glib::spawn_command_line_sync("xdotool keyup Right");
        spinFor(150ms);
        EXPECT_EQ(stored(delegate).interfaceScale.percent, 100) << "repeats of a held key are swallowed";
        for (int step = 0; step < 4; ++step)
            keys("Right");
        EXPECT_EQ(stored(delegate).interfaceScale.percent, 150);
        EXPECT_EQ(InterfaceSize::shared().scale().percent, 150);
        EXPECT_TRUE(spinUntil([&] { return window->root().get_width() == 840 && window->root().get_height() == 780; }));
        EXPECT_TRUE(spinUntil([&] { return delegate.window()->get_width() > 0; }));

        // Off its defaults the appearance can be reset: Tab reaches reset, Space resets it all.
        keys("Tab");
        EXPECT_EQ(window->walk().stop, Stop::reset);
        keys("space");
        EXPECT_TRUE(stored(delegate).appearanceIsDefault());
        EXPECT_EQ(window->walk().stop, Stop::interfaceScale) << "reset is gone, the walk stands on its neighbour";
    });
    EXPECT_EQ(status, 0);
}

TEST_F(SettingsWindowKeyboardWindowTests, TheListChangesPagesAndTheSwitchesAnswerLeftRightAndSpace) {
    const int status = run([&](AppDelegate& delegate) {
        SettingsWindow* window = opened(delegate, "ctrl+shift+comma");
        ASSERT_NE(window, nullptr);
        keys("shift+Tab");
        ASSERT_EQ(window->walk().stop, Stop::list);
        keys("Down");
        EXPECT_EQ(window->walk().section, Section::notifications);
        EXPECT_EQ(std::string(window->heading().get_text()), "Notifications");
        keys("Down Down");
        EXPECT_EQ(window->walk().section, Section::updates) << "the list does not wrap";
        keys("Up Return");
        EXPECT_EQ(window->walk().stop, Stop::banners);
        keys("Left");
        EXPECT_FALSE(stored(delegate).waitingBanners);
        keys("Right");
        EXPECT_TRUE(stored(delegate).waitingBanners);
        keys("space");
        EXPECT_FALSE(stored(delegate).waitingBanners);
        EXPECT_FALSE(window->bannersSwitch().isOn());
        keys("Tab Tab");
        EXPECT_EQ(window->walk().stop, Stop::banners) << "Tab wraps through the list";

        // Without an updater the Updates page holds no stop.
        keys("shift+Tab Down Return");
        EXPECT_EQ(window->walk().section, Section::updates);
        EXPECT_EQ(window->walk().stop, Stop::list);
        keys("Tab");
        EXPECT_EQ(window->walk().stop, Stop::list);

        // Another layout: the keys of the size commands are written in its caps.
        const std::string usKeys = window->chords().get_text();
        Glib::spawn_command_line_sync("setxkbmap de");
        keys("z"); // a key the new layout prints otherwise tells it apart
        EXPECT_TRUE(spinUntil([&] { return std::string(window->chords().get_text()) != usKeys; }, 3s)) << usKeys;
        const auto waiting = Keymap::standard()[Action::goToWaitingSession];
        ASSERT_TRUE(waiting);
        EXPECT_EQ(std::string(window->bannersNote().get_text()),
                  WaitingNotice::eitherWay(KeyboardLabels::current().text(*waiting)));
    });
    EXPECT_EQ(status, 0);
    const auto kept = AppSettings::decoded(nlohmann::json::parse(settingsFile(), nullptr, false));
    ASSERT_TRUE(kept.has_value()) << settingsFile();
    EXPECT_FALSE(kept->waitingBanners) << "the switch reached the settings file";
}

TEST_F(SettingsWindowKeyboardWindowTests, EscapeClearsTheFilterThenClosesButAHeldEscapeNeverCloses) {
    const int status = run([&](AppDelegate& delegate) {
        SettingsWindow* window = opened(delegate);
        ASSERT_NE(window, nullptr);
        keys("d e j");
        EXPECT_EQ(window->fonts().filter(), "dej");
        keys("Escape");
        EXPECT_EQ(window->fonts().filter(), "");
        EXPECT_TRUE(window->get_visible());
        keys("Escape");
        EXPECT_TRUE(spinUntil([&] { return !window->get_visible(); }));
        EXPECT_TRUE(spinUntil([&] { return delegate.window()->is_active(); })) << "the keyboard goes back";

        // Open again: the same walk; hold Escape over a filter.
        window = opened(delegate);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->walk().stop, Stop::font);
        keys("m");
        Glib::spawn_command_line_sync("xdotool keydown Escape");
        spinFor(1s);
        Glib::spawn_command_line_sync("xdotool keyup Escape");
        spinFor(200ms);
        EXPECT_TRUE(window->get_visible()) << "holding Escape clears the filter and no more";
        EXPECT_EQ(window->fonts().filter(), "");
    });
    EXPECT_EQ(status, 0);
}

// An Escape while the filter composes is the input method's: it ends the composition and neither
// clears the filter nor closes the window.
TEST_F(SettingsWindowKeyboardWindowTests, EscapeDuringACompositionGoesToTheInputMethod) {
    const int status = run([&](AppDelegate& delegate) {
        SettingsWindow* window = opened(delegate);
        ASSERT_NE(window, nullptr);
        keys("d e ctrl+shift+u");
        ASSERT_TRUE(window->picker().holdsMarkedText()) << "the input method composes";
        keys("Escape");
        EXPECT_FALSE(window->picker().holdsMarkedText()) << "the composition ended";
        EXPECT_EQ(window->fonts().filter(), "de");
        EXPECT_TRUE(window->get_visible());
        keys("Escape");
        EXPECT_EQ(window->fonts().filter(), "");
        keys("Escape");
        EXPECT_TRUE(spinUntil([&] { return !window->get_visible(); }));
    });
    EXPECT_EQ(status, 0);
}

// Closing ends a sheet of ours over the window unanswered first; the palette is one.
TEST_F(SettingsWindowKeyboardWindowTests, ClosingEndsThePaletteOverTheWindowUnanswered) {
    const int status = run([&](AppDelegate& delegate) {
        SettingsWindow* window = opened(delegate);
        ASSERT_NE(window, nullptr);
        keys("super+p");
        ASSERT_TRUE(spinUntil([&] { return delegate.palette()->isUp(); }, 3s));
        ASSERT_EQ(delegate.palette()->sheet()->host().covered(), window);
        EXPECT_TRUE(window->pressedEscape(KeyPress{LocalControlPress::Code::escape, Modifiers{}, false, 0, 0}));
        EXPECT_TRUE(spinUntil([&] { return !delegate.palette()->isUp() && !window->get_visible(); }, 3s));
    });
    EXPECT_EQ(status, 0);
}

TEST_F(SettingsWindowKeyboardWindowTests, BrowsedFamiliesReachTheModelOnlyOnceTheKeysRest) {
    const int status = run([&](AppDelegate& delegate) {
        SettingsWindow* window = opened(delegate);
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->fonts().installed().empty()) << "the test needs a fixed-pitch family";
        std::vector<std::pair<Clock::time_point, std::optional<std::string>>> reported;
        window->setFontFamily = [&, model = window->setFontFamily](std::optional<std::string> family) {
            reported.emplace_back(Clock::now(), family);
            model(family);
        };

        // Five arrows 30 ms apart, between the first rows: the sample follows each at once, and
        // one report comes about 200 ms after the last.
        const std::string before = window->sampleFace().get_family();
        std::vector<std::string> faces;
        for (const char* arrow : {"Down", "Up", "Down", "Up", "Down"}) {
            Glib::spawn_command_line_sync(std::string("xdotool key ") + arrow);
            spinFor(30ms);
            faces.push_back(window->sampleFace().get_family());
        }
        const Clock::time_point last = Clock::now();
        EXPECT_TRUE(reported.empty()) << "nothing while the keys move";
        EXPECT_NE(faces[0], before) << "the sample follows the lit family at once";
        EXPECT_EQ(faces[1], before);
        EXPECT_EQ(faces[4], faces[0]);
        ASSERT_TRUE(spinUntil([&] { return !reported.empty(); }, 2s));
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(reported.front().first - last);
        EXPECT_GE(waited.count(), 120);
        EXPECT_LE(waited.count(), 1000) << "the pause, and no more than a slow build adds";
        spinFor(400ms);
        EXPECT_EQ(reported.size(), 1u);
        EXPECT_EQ(stored(delegate).fontFamily, window->fonts().chosen());

        // Typing reports nothing; closing within the pause reports at once.
        keys("z z");
        EXPECT_EQ(reported.size(), 1u);
        keys("Escape");
        EXPECT_TRUE(window->get_visible());
        Glib::spawn_command_line_sync("xdotool key Up Escape");
        EXPECT_TRUE(spinUntil([&] { return !window->get_visible(); }, 2s));
        ASSERT_EQ(reported.size(), 2u) << "closing commits the browsed family";
        EXPECT_EQ(reported.back().second, std::nullopt);

        // The text-size command in the main window shows in the settings.
        ASSERT_TRUE(spinUntil([&] { return delegate.window()->is_active(); }));
        keys("super+equal");
        EXPECT_EQ(window->stepper().value().points(), 14);
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace lumvane
