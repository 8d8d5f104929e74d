// The session list's rings in the running main window: a real shell that says it works turns its
// line's ring, and the keyboard's ring stands round a header and round a joined line at each
// interface size. These run alone (see CMakeLists.txt): the keyboard ring needs the active window.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include <glibmm/spawn.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowLaunch.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::id;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
namespace t = lumvane::testing;

class SidebarRingsKeyboardWindowTests : public t::MainWindowLaunch {
protected:
    void TearDown() override {
        InterfaceSize::shared().set(InterfaceScale{});
        MainWindowLaunch::TearDown();
    }

    // One project: sessions 1 and 2 joined on one line (the current row), then session 3. Every
    // shell says it works and stays.
    MainWindow& launchWithTheList() {
        home_.useShell("#!/bin/sh\nprintf '\\033]7501;state=working\\007'\nexec sleep 60\n");
        home_.project("app");
        home_.sessions({{1, "app"}, {2, "app"}, {3, "app"}}, id(1),
                       JoinedRows({PaneTree(id(200), t::right(0.5, t::pane(1), t::pane(2)), id(1))}));
        MainWindow& window = launch();
        window.split().showTheList(true, false);
        EXPECT_TRUE(spinUntil([&] {
            return window.is_active() && window.sidebar().isLoaded() && !window.sidebar().drawn().empty() &&
                   window.sidebar().drawn().front().rows.size() == 2;
        }));
        return window;
    }

    SidebarRowView& joinedLine() { return *window_->sidebar().drawn().front().rows.front(); }

    // For a person to look at: the screen, into the folder LUMVANE_SCREENSHOTS names, when set.
    static void screenshot(const std::string& name) {
        const char* folder = std::getenv("LUMVANE_SCREENSHOTS");
        if (folder == nullptr)
            return;
        spinFor(100ms);
        t::screenshot(std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(SidebarRingsKeyboardWindowTests, ARealShellSayingItWorksTurnsItsRing) {
    launchWithTheList();
    SidebarRowView& line = joinedLine();
    ASSERT_TRUE(spinUntil([&] { return line.mark().state() == SessionState::working; }, 5s))
        << "the shells' working status never reached the line";
    ASSERT_TRUE(spinUntil([&] { return window_->sidebar().refresh().ringsTravel(); }));

    auto& mark = const_cast<SessionStateMark&>(line.mark());
    const auto before = t::WidgetPicture::of(mark);
    const int phase = mark.phase();
    screenshot("working-ring-1");
    spinFor(300ms);
    const auto after = t::WidgetPicture::of(mark);
    screenshot("working-ring-2");
    EXPECT_NE(mark.phase(), phase);
    EXPECT_NE(before.bytes, after.bytes) << "two pictures 0.3 s apart show the same ring";
}

TEST_F(SidebarRingsKeyboardWindowTests, TheKeyboardRingStandsRoundAHeaderAndAJoinedLine) {
    launchWithTheList();
    auto& sidebar = window_->sidebar();
    for (const int percent : {100, 150}) {
        InterfaceSize::shared().set(InterfaceScale::stored(percent));
        spinFor(200ms);
        ASSERT_TRUE(sidebar.focusList()) << percent;
        // Taking the list's focus shows its ring at once: the list is walked from the keyboard.
        EXPECT_TRUE(sidebar.ground().has_visible_focus()) << percent;
        // From the current (joined) line up to its header and down again, as a user walks.
        struct Case { std::string name; std::string key; SessionListFocus::Item item; Gtk::Widget* view; };
        auto& group = sidebar.drawn().front();
        const Case cases[] = {
            {"header", "Up", SessionListFocus::Item::project(*group.project), group.header.get()},
            {"joined-line", "Down", SessionListFocus::Item::row(sidebar.shown().groups.front().lines.front().id()),
             group.rows.front()},
        };
        for (const auto& c : cases) {
            window_->set_focus_visible(false);
            Glib::spawn_command_line_sync("xdotool key " + c.key);
            ASSERT_TRUE(spinUntil([&] { return sidebar.keyboardFocus() && sidebar.keyboardFocus()->item == c.item; }, 2s))
                << c.name << " at " << percent;
            // GTK's window never sees a key the list takes; the list shows the focus itself.
            EXPECT_TRUE(sidebar.ground().has_visible_focus()) << c.name << " at " << percent;
            spinFor(100ms);
            const Rect ring = sidebar.keyboard().ring();
            // The ring is the item's bounds in the ground, inset 4 across and 1 down.
            graphene_rect_t bounds{};
            ASSERT_TRUE(gtk_widget_compute_bounds(c.view->gobj(), sidebar.ground().gobj(), &bounds)) << c.name;
            EXPECT_NEAR(ring.x, bounds.origin.x + 4, 1) << c.name << " at " << percent;
            EXPECT_NEAR(ring.width, bounds.size.width - 8, 1) << c.name << " at " << percent;
            EXPECT_NEAR(ring.y, bounds.origin.y + 1, 1) << c.name << " at " << percent;
            EXPECT_NEAR(ring.height, bounds.size.height - 2, 1) << c.name << " at " << percent;
            screenshot("keyboard-ring-" + c.name + "-" + std::to_string(percent));
        }
    }
}

} // namespace
} // namespace lumvane
