// The shortcut map of the running program in a session window and at the quit question, with
// xdotool over real shells (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <string>

#include <glibmm/spawn.h>
#include <gtkmm/settings.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/ProcessEnvironment.h"
#include "Support/DetachingHome.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class ShortcutMapGlueKeyboardWindowTests : public DetachingHome {
protected:
    void SetUp() override {
        DetachingHome::SetUp();
        Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    }
    void TearDown() override {
        Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
        DetachingHome::TearDown();
    }

    static void keys(const std::string& keys) {
        Glib::spawn_command_line_sync("xdotool key --delay 60 " + keys);
        spinFor(150ms);
    }

    static bool showing(ShortcutMapGlue& map, bool shown) {
        return spinUntil([&] { return map.help().isVisible() == shown && (!shown || map.help().card().get_width() > 0); }, 3s);
    }

    // The card's centre lies on the window's, and the backdrop covers the window.
    static void expectCentredOver(ShortcutMapGlue& map, Gtk::Window& window) {
        graphene_rect_t area;
        ASSERT_TRUE(gtk_widget_compute_bounds(map.help().card().gobj(), GTK_WIDGET(window.gobj()), &area));
        EXPECT_NEAR(area.origin.x + area.size.width / 2, window.get_width() / 2.0, 1);
        EXPECT_NEAR(area.origin.y + area.size.height / 2, window.get_height() / 2.0, 1);
        EXPECT_EQ(map.help().backdrop().get_width(), window.get_width());
        EXPECT_EQ(map.help().backdrop().get_height(), window.get_height());
    }
};

// Shown from a session window the map moves into it, centred on it; shown again from the main
// window it moves back.
TEST_F(ShortcutMapGlueKeyboardWindowTests, TheMapMovesIntoTheWindowItIsShownFrom) {
    store({terminal(1, app()), terminal(2, app())});
    run([&](AppDelegate& delegate) {
        ShortcutMapGlue& map = *delegate.shortcutMap();
        SessionWindow* detached = detachFromMain(delegate, id(1));
        ASSERT_TRUE(detached);
        Gtk::Window& own = detached->window();
        ASSERT_NE(own.get_width(), delegate.window()->get_width()) << "the two windows tell the map's room apart";

        keys("super+slash");
        ASSERT_TRUE(showing(map, true));
        EXPECT_EQ(map.help().host(), &own);
        EXPECT_EQ(map.help().card().get_root(), &own);
        expectCentredOver(map, own);
        keys("Escape");
        ASSERT_TRUE(showing(map, false));

        ASSERT_TRUE(activates(*delegate.window()));
        keys("super+slash");
        ASSERT_TRUE(showing(map, true));
        EXPECT_EQ(map.help().host(), delegate.window());
        expectCentredOver(map, *delegate.window());
        keys("Escape");
        ASSERT_TRUE(showing(map, false));
    });
}

// Asking the quit question hides the map at once, before the sheet takes the keyboard; a no
// leaves it hidden.
TEST_F(ShortcutMapGlueKeyboardWindowTests, TheQuitQuestionHidesTheMap) {
    store({terminal(1, app()), terminal(2, app())});
    run([&](AppDelegate& delegate) {
        for (const auto& each : delegate.model().sessions())
            if (!each->tenure().started)
                each->start(std::nullopt, ProcessEnvironment::own());
        ShortcutMapGlue& map = *delegate.shortcutMap();
        keys("super+slash");
        ASSERT_TRUE(showing(map, true));

        ASSERT_EQ(perform(delegate, Action::quit), Performed::done);
        EXPECT_FALSE(map.help().isVisible()) << "hidden as the question is asked";
        EXPECT_FALSE(delegate.window()->sidebar().teachingTheChord());
        ASSERT_TRUE(spinUntil([&] {
            QuitSheet* sheet = delegate.quitFlow()->sheet();
            return sheet != nullptr && sheet->host().window()->is_active();
        }, 5s));
        keys("Escape");
        ASSERT_TRUE(spinUntil([&] { return delegate.quitFlow()->sheet() == nullptr; }));
        spinFor(600ms);
        EXPECT_FALSE(map.help().isVisible());
        EXPECT_EQ(delegate.model().sessions().size(), 2u);
    });
}

} // namespace
} // namespace lumvane
