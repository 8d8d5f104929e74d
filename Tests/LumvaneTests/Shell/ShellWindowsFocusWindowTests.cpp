// Who holds the keyboard, read from real windows and their focus widgets (these tests run alone:
// the windows must become active, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/Shell/LocalKeyboardView.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using Focus = InputOwnership::Focus;

// Stands in for a keyboard view of the program's own. It adds only a size request, so what the
// table below expects of it comes from its being a LocalKeyboardView.
class StopView : public LocalKeyboardView {
public:
    StopView() { set_size_request(40, 20); }
};

class ShellWindowsFocusWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        terminal_ = TimestampedTerminalView::lumvane();
        terminal_->set_size_request(200, 100);
        // All five widgets share one window, so moving the focus among them leaves the active
        // window alone and the readings differ by the widget only.
        for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{terminal_.get(), &entry_, &text_, &stop_, &button_})
            row_.append(*widget);
        main_.set_child(row_);
        windows_.main = WeakWidget<Gtk::Window>(main_);
        settingsRow_.append(settingsEntry_);
        settingsRow_.append(settingsButton_);
        settings_.set_child(settingsRow_);
        windows_.settings = WeakWidget<Gtk::Window>(settings_);
        // The main and settings windows are both named and watched; sheet_ is neither, so the
        // panel test reads a window that was never registered.
        windows_.watch(main_);
        windows_.watch(settings_);
        activate(main_);
    }

    void TearDown() override {
        sheet_.destroy();
        settings_.destroy();
        main_.destroy();
    }

    // present() only asks for activation and the answer arrives through the main loop, hence the
    // wait. A failed ASSERT_TRUE ends this helper alone; the calling test goes on.
    static void activate(Gtk::Window& window) {
        window.present();
        ASSERT_TRUE(spinUntil([&] { return window.is_active(); }));
    }

    // The reading once the widget has the focus of its window.
    Focus readingAt(Gtk::Widget& widget) {
        // The widget must already be in a window, because get_root() is dereferenced. An entry
        // passes the focus to a text widget inside it, so a focus widget below the requested one
        // counts as well.
        widget.grab_focus();
        EXPECT_TRUE(spinUntil([&] {
            Gtk::Widget* focus = widget.get_root()->get_focus();
            return focus == &widget || (focus != nullptr && focus->is_ancestor(widget));
        }));
        return windows_.inputFocus();
    }

    // Declared ahead of the windows, so it is destroyed after them.
    ShellWindows windows_;
    Gtk::Window main_;
    Gtk::Box row_;
    std::shared_ptr<TimestampedTerminalView> terminal_;
    Gtk::Entry entry_;
    Gtk::TextView text_;
    StopView stop_;
    Gtk::Button button_{"Button"};
    Gtk::Window settings_;
    Gtk::Box settingsRow_;
    Gtk::Entry settingsEntry_;
    Gtk::Button settingsButton_{"Button"};
    Gtk::Window sheet_;
};

TEST_F(ShellWindowsFocusWindowTests, TheFocusWidgetOfTheActiveWindowDecides) {
    const struct {
        const char* name;
        Gtk::Widget& widget;
        Focus focus;
    } cases[] = {
        {"a session's terminal view", *terminal_, Focus::terminal()},
        {"an entry", entry_, Focus::local()},
        {"a text view", text_, Focus::local()},
        {"a keyboard view of ours", stop_, Focus::local()},
        {"a button", button_, Focus::workspace()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The terminal view has its own way to take the focus and to report it, so this case goes
        // around readingAt().
        if (&c.widget == terminal_.get()) {
            terminal_->focusTerminal();
            ASSERT_TRUE(spinUntil([&] { return terminal_->hasTerminalFocus(); }));
            EXPECT_EQ(windows_.inputFocus(), c.focus);
        } else {
            EXPECT_EQ(readingAt(c.widget), c.focus);
        }
    }
    // The window stays active but has no focus widget, which reads like a button: the workspace
    // has the keys.
    main_.unset_focus();
    EXPECT_EQ(windows_.inputFocus(), Focus::workspace()) << "no focus widget";
    EXPECT_FALSE(windows_.panelInFront());
}

TEST_F(ShellWindowsFocusWindowTests, TheSettingsWindowSaysWhetherAFieldHasTheKeyboard) {
    activate(settings_);
    EXPECT_EQ(readingAt(settingsEntry_), Focus::settings(true));
    EXPECT_EQ(readingAt(settingsButton_), Focus::settings(false));
    activate(main_);
    EXPECT_EQ(readingAt(button_), Focus::workspace()) << "only while it is the active window";
}

TEST_F(ShellWindowsFocusWindowTests, AHiddenWindowIsNeverTheOneTheUserIsIn) {
    EXPECT_EQ(windows_.active(), &main_);
    activate(settings_);
    EXPECT_EQ(windows_.active(), &settings_);
    // Only the unmapping is awaited, not an activation of main_, so active() has to fall back to
    // main_ by itself.
    settings_.hide();
    ASSERT_TRUE(spinUntil([&] { return !settings_.get_mapped(); }));
    EXPECT_EQ(windows_.active(), &main_) << "the shown window that is active, or the last one that was";
    EXPECT_EQ(readingAt(button_), Focus::workspace()) << "the hidden settings window holds no keyboard";
    main_.hide();
    ASSERT_TRUE(spinUntil([&] { return !main_.get_mapped(); }));
    EXPECT_EQ(windows_.active(), nullptr) << "no window of ours shows";
    main_.show();
    ASSERT_TRUE(spinUntil([&] { return main_.get_mapped(); }));
    EXPECT_EQ(windows_.active(), &main_);
}

TEST_F(ShellWindowsFocusWindowTests, APanelInFrontOrTheUpdatersWindowIsLocal) {
    EXPECT_EQ(readingAt(button_), Focus::workspace());
    // The button keeps the focus from here on, so each change of the reading comes from the
    // callback or the flag alone.
    windows_.updaterOwnsActiveWindow = [] { return true; };
    EXPECT_EQ(windows_.inputFocus(), Focus::local());
    windows_.updaterOwnsActiveWindow = [] { return false; };
    windows_.folderChooserOpen = true;
    EXPECT_TRUE(windows_.panelInFront());
    EXPECT_EQ(windows_.inputFocus(), Focus::local());
    windows_.folderChooserOpen = false;

    // Being transient is not enough: until it is modal the sheet covers nothing, and covered()
    // returns the sheet itself.
    sheet_.set_transient_for(main_);
    activate(sheet_);
    EXPECT_FALSE(windows_.panelInFront()) << "a window that is not modal is no panel";
    EXPECT_EQ(ShellWindows::covered(&sheet_), &sheet_);
    // No loop runs between this and the checks, so the modal state must be read at the time of the
    // call.
    sheet_.set_modal(true);
    EXPECT_TRUE(windows_.panelInFront());
    EXPECT_EQ(windows_.inputFocus(), Focus::local());
    EXPECT_EQ(ShellWindows::covered(&sheet_), &main_) << "commands come from the window the panel covers";
    // The sheet is still modal here; being hidden is what stops it from counting as a panel.
    sheet_.hide();
    EXPECT_FALSE(windows_.panelInFront());
}

} // namespace
} // namespace lumvane
