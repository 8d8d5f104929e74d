// The main window of a model on a state folder of the test's own, on the display's own keyboard:
// its key labels follow a change of keyboard layout.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Sidebar/SidebarNewSessionLine.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Support/GtkLoop.h"
#include "Support/KeyboardLayout.h"
#include "Support/MainWindowLaunch.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::id;
using lumvane::testing::spinUntil;

class MainWindowKeyboardWindowTests : public lumvane::testing::MainWindowLaunch {
protected:
    // The list's first new-session line, the line of a project without sessions.
    const SidebarNewSessionLine* newSessionLine() const {
        for (const auto& drawn : window_->sidebar().drawn())
            for (Gtk::Widget* line : drawn.lines)
                if (const auto* found = dynamic_cast<const SidebarNewSessionLine*>(line))
                    return found;
        return nullptr;
    }
};

// After the layout changes under the window (as `setxkbmap` changes it), the list's new-session
// line writes its chord in the new layout's caps, as the menu does.
TEST_F(MainWindowKeyboardWindowTests, TheListsChordsFollowANewKeyboardLayout) {
    home_.project("app");
    home_.project("web");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    KeyboardLabels::watchDisplay();
    int changes = 0;
    auto changed = KeyboardLabels::layoutChanged().connect([&] {
        ++changes;
        window.split().refreshKeyLabels();
    });
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.sidebar().isLoaded() && newSessionLine() != nullptr; }));
    const std::string us = newSessionLine()->chord().get_text();
    ASSERT_FALSE(us.empty());

    const lumvane::testing::KeyboardLayout dvorak("us -variant dvorak");
    ASSERT_TRUE(spinUntil([&] { return changes > 0; }, 5s));
    const std::string relabelled = newSessionLine()->chord().get_text();
    EXPECT_NE(relabelled, us);
    EXPECT_EQ(relabelled, KeyboardLabels::current().text(*Keymap::standard()[Action::newSession]));
    changed.disconnect();
}

} // namespace
} // namespace lumvane
