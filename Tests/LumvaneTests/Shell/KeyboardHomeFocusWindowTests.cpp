// Where the keyboard goes once the surfaces in front of a real window close (these tests run
// alone: the window must stay active, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <giomm/menu.h>
#include <gtkmm/box.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/Shell/MenuHub.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

// Two terminals and a menu button share the main window, with a modal sheet in front of it when
// shown. The terminal that had the keyboard when a surface opened gets it back when the last one
// closes; the tests move the focus to the button in between, so that a return can be told from
// focus that never left.
class KeyboardHomeFocusWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        for (auto* terminal : {&first_, &second_}) {
            *terminal = TimestampedTerminalView::lumvane();
            (*terminal)->set_size_request(200, 100);
            row_.append(**terminal);
        }
        const auto model = Gio::Menu::create();
        model->append("Item", "app.item");
        button_.set_menu_model(model);
        row_.append(button_);
        main_.set_child(row_);
        MenuHub::shared().watch(*button_.get_popover());
        // A closing menu hands the keyboard to its button, as GTK's own do.
        button_.get_popover()->signal_closed().connect([this] { stray(); });
        sheet_.set_transient_for(main_);
        sheet_.set_modal(true);
        sheet_.set_default_size(100, 60);
        windows_.main = WeakWidget<Gtk::Window>(main_);
        windows_.watch(main_);
        windows_.watch(sheet_);
        main_.present();
        ASSERT_TRUE(spinUntil([&] { return main_.is_active(); }));
        first_->focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return first_->hasTerminalFocus(); }));
    }

    void TearDown() override {
        sheet_.destroy();
        main_.destroy();
    }

    // A failing ASSERT returns from this helper alone; the flow that called it runs on.
    void openMenu() {
        button_.popup();
        ASSERT_TRUE(spinUntil([&] { return button_.get_popover()->get_mapped(); }));
    }
    void closeMenu() {
        button_.popdown();
        ASSERT_TRUE(spinUntil([&] { return !button_.get_popover()->get_mapped(); }));
    }
    void openSheet() {
        sheet_.present();
        ASSERT_TRUE(spinUntil([&] { return sheet_.get_mapped(); }));
    }
    void closeSheet() {
        sheet_.hide();
        ASSERT_TRUE(spinUntil([&] { return !sheet_.get_mapped(); }));
        // Asks for the main window again once the sheet is gone, rather than leaving the choice to
        // the window manager.
        main_.present();
    }
    // The window's focus strays from the terminal while a surface is up, as a menu's button or a
    // dialog leaves it.
    void stray() { button_.grab_focus(); }

    // The terminal holding the main window's keyboard once the main loop settled.
    TimestampedTerminalView* holder() {
        // A fixed time rather than a condition, since some callers expect that a terminal did not
        // get the keyboard back.
        spinFor(std::chrono::milliseconds(200));
        return ShellWindows::terminalHolding(main_.get_focus());
    }

    // Declared first and so destroyed last, after the windows it watches.
    ShellWindows windows_;
    Gtk::Window main_;
    Gtk::Box row_;
    std::shared_ptr<TimestampedTerminalView> first_;
    std::shared_ptr<TimestampedTerminalView> second_;
    Gtk::MenuButton button_;
    Gtk::Window sheet_;
};

TEST_F(KeyboardHomeFocusWindowTests, TheTerminalThatHadTheKeyboardGetsItBackWhenTheLastSurfaceCloses) {
    const struct {
        const char* name;
        std::function<void()> flow;
    } cases[] = {
        {"a menu",
         [this] {
             openMenu();
             closeMenu();
         }},
        {"a window in front",
         [this] {
             openSheet();
             stray();
             closeSheet();
         }},
        {"a surface that is no window of ours",
         [this] {
             // Reported to home by hand, as no window or menu stands for this surface.
             windows_.home.opened();
             stray();
             windows_.home.closed();
         }},
        {"a menu over which a window opens, closing first",
         [this] {
             openMenu();
             openSheet();
             // Closing the menu moves the focus to the button through its closed handler. The
             // sheet is still up, so the terminal must wait for closeSheet() to get it back.
             closeMenu();
             EXPECT_NE(holder(), first_.get()) << "a surface is still up";
             closeSheet();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each flow starts from the first terminal, wherever the one before left the focus.
        first_->focusTerminal();
        ASSERT_TRUE(spinUntil([&] { return first_->hasTerminalFocus(); }));
        c.flow();
        EXPECT_EQ(holder(), first_.get());
    }
}

TEST_F(KeyboardHomeFocusWindowTests, ATerminalThatTookTheKeyboardMeanwhileKeepsIt) {
    openSheet();
    // GTK keeps a focus widget for each window, so the second terminal can take the main window's
    // focus while the sheet is in front.
    second_->focusTerminal();
    closeSheet();
    EXPECT_EQ(holder(), second_.get()) << "a choice made in the surface moved the keyboard on";

    // The button has the focus before the surface opens, so there is no terminal to remember;
    // second_, the last to hold the keyboard, must not be picked in its place.
    stray();
    windows_.home.opened();
    windows_.home.closed();
    EXPECT_NE(holder(), second_.get()) << "no terminal had the keyboard when the surface opened";
}

} // namespace
} // namespace lumvane
