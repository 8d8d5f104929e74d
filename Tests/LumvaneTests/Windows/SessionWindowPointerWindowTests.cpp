// A detached row's window in the running program's delegate, as a person meets it: its panes stand
// in a pane container of the window's own, which names the window as their host, titles the window
// at once, opens the pane menu on a right click on a strip or a terminal and writes its chords again for a new keyboard
// layout. They run alone: the pointer and the keyboard layout are the display's.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <gtkmm/popovermenu.h>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/SessionWindow.h"
#include "Support/DelegateSessions.h"
#include "Support/DetachingHome.h"
#include "Support/GtkLoop.h"
#include "Support/KeyboardLayout.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ScreenPointer.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class SessionWindowPointerWindowTests : public DetachingHome {
protected:
    // The pane menu standing on the window's container, once attached.
    static Gtk::PopoverMenu* paneMenu(SessionWindow& window) {
        for (Gtk::Widget* child = window.pane().get_first_child(); child != nullptr; child = child->get_next_sibling())
            if (auto* menu = dynamic_cast<Gtk::PopoverMenu*>(child))
                return menu;
        return nullptr;
    }
};

TEST_F(SessionWindowPointerWindowTests, ADetachedRowsWindowHostsItsPanesInAContainerOfItsOwn) {
    const PaneTree row(id(50), right(0.5, pane(2), pane(3)), id(2));
    store({terminal(1, app()), terminal(2, app()), terminal(3, app())}, JoinedRows({row}));
    run([&](AppDelegate& delegate) {
        SessionWindow* window = detachFromMain(delegate, id(2));
        ASSERT_TRUE(window);
        JoinedPaneView& panes = window->panes();
        EXPECT_EQ(panes.host(), WindowRound::Window::session(window->id));
        // Titled by its first pane from the start, not only at the list's next change.
        const auto title = delegate.model().list().windowTitleOf(id(2));
        ASSERT_TRUE(title);
        EXPECT_EQ(window->window().get_title().raw(), *title);

        // A right click on the right pane's strip, or on the terminal of the focused (left) pane,
        // opens the pane menu in this window, as it does in the main window.
        Gtk::PopoverMenu* menu = paneMenu(*window);
        ASSERT_NE(menu, nullptr);
        const JoinedPaneView::Leaf* right = panes.leaf(id(3));
        const JoinedPaneView::Leaf* focused = panes.leaf(id(2));
        ASSERT_TRUE(right && focused);
        auto& strip = const_cast<PaneStripView&>(right->strip);
        Gtk::Widget& terminal = *focused->session->terminal();
        struct Place {
            const char* name;
            Gtk::Widget& view;
            double x, y;
        };
        for (const Place& place : {Place{"the strip", strip, 160, 25},
                                   Place{"the terminal", terminal, terminal.get_width() / 2.0, terminal.get_height() / 2.0}}) {
            SCOPED_TRACE(place.name);
            ASSERT_GT(place.view.get_width(), 0);
            xdotool("mousemove " + onScreen(window->window(), place.view, place.x, place.y));
            spinFor(200ms);
            // Popovers open only in the active window.
            ASSERT_TRUE(activates(window->window()));
            xdotool("click 3");
            EXPECT_TRUE(spinUntil([&] { return menu->get_mapped(); }, 5s));
            spinFor(200ms);
            if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
                screenshot(std::string(folder) + "/session-window-pane-menu-" + std::string(place.name).substr(4) + ".png");
            xdotool("key Escape");
            EXPECT_TRUE(spinUntil([&] { return !menu->get_visible(); }, 2s));
            EXPECT_TRUE(spinUntil([&] { return focused->session->terminal()->hasTerminalFocus(); }, 2s))
                << "the keyboard goes back to the terminal that had it";
        }

        // The split buttons write their chords in the caps of the layout in use.
        const auto tooltip = [&] { return const_cast<PaneStripView&>(panes.leaf(id(2))->strip).right().get_tooltip_text().raw(); };
        const auto chord = [] {
            return KeyboardLabels::current().text(*Keymap::standard()[Action::newSessionRight]);
        };
        ASSERT_NE(tooltip().find(chord()), std::string::npos) << tooltip();
        const std::string us = chord();
        const KeyboardLayout dvorak("us -variant dvorak");
        ASSERT_TRUE(spinUntil([&] { return chord() != us; }, 5s));
        EXPECT_TRUE(spinUntil([&] { return tooltip().find(chord()) != std::string::npos; }, 5s)) << tooltip();
    });
}

} // namespace
} // namespace lumvane
