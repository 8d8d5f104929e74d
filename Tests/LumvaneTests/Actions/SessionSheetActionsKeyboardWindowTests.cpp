// Renaming a session of the real model from its main window, by the real keyboard and pointer.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gdkmm/clipboard.h>
#include <gtkmm/eventcontrollerlegacy.h>
#include <giomm/simpleactiongroup.h>
#include <glibmm/spawn.h>

#include "Lumvane/Actions/SessionSheetActions.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowHome.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ScreenPointer.h"

#include <gdk/x11/gdkx.h>

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

class SessionSheetActionsKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtk(); }

    void SetUp() override {
        home_.project("app");
        home_.sessions({{1, "app"}}, id(1));
        model_ = std::make_unique<AppModel>();
        window_ = MainWindow::make(*model_, model_->current(), menuBar_);
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return window_->split().get_width() > 0; }));
        actions_ = std::make_unique<SessionSheetActions>(*model_);
    }

    void TearDown() override {
        actions_.reset();
        spinFor(100ms);
        window_->destroy();
        window_.reset();
        model_->endAll();
    }

    static void keys(const std::string& arguments) {
        xdotool(arguments);
        spinFor(80ms);
    }

    Session& session() { return model_->current()->session; }

    // Asks for the session's name and waits until the sheet's field has the keyboard.
    Gtk::Entry& open() {
        const CommandContext context(WindowRound::Window::main(), Uuid::random(), std::nullopt,
                                     SidebarSelection::session(id(1)), std::nullopt);
        actions_->renameSession({context, WeakWidget<Gtk::Window>(*window_), {}, false});
        EXPECT_NE(actions_->naming(), nullptr);
        Gtk::Window& sheet = *actions_->naming()->frame().host().window();
        Gtk::Entry& field = actions_->naming()->frame().field();
        EXPECT_TRUE(spinUntil([&] { return sheet.is_active() && sheet.get_focus() && sheet.get_focus()->is_ancestor(field); },
                              3s));
        return field;
    }

    // Ends with `key` and waits until the sheet has answered.
    void finish(const std::string& key) {
        keys("key " + key);
        EXPECT_TRUE(spinUntil([&] { return actions_->naming() == nullptr; }, 3s));
        spinFor(100ms);
    }

    void renameFirst(const std::string& name) { model_->rename(id(1), name); }

    MainWindowHome home_;
    Glib::RefPtr<Gio::SimpleActionGroup> group_ = Gio::SimpleActionGroup::create();
    MenuBar menuBar_{*group_};
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<SessionSheetActions> actions_;
};

TEST_F(SessionSheetActionsKeyboardWindowTests, TypingReplacesTheSelectedNameAndReturnStoresIt) {
    renameFirst("build");
    Gtk::Entry& field = open();
    EXPECT_EQ(std::string(field.get_text()), "build");
    keys("type --delay 30 'deploy 2'");
    // A loaded machine may still be taking in the last keys.
    EXPECT_TRUE(spinUntil([&] { return std::string(field.get_text()) == "deploy 2"; }, 2s)) << field.get_text();
    finish("Return");
    EXPECT_EQ(session().givenName, "deploy 2");
    EXPECT_NE(home_.contents("sessions.json").find("\"deploy 2\""), std::string::npos);
}

TEST_F(SessionSheetActionsKeyboardWindowTests, EmptyBringsBackTheAutomaticNameAndEscapeKeepsTheOld) {
    renameFirst("build");
    open();
    finish("Escape");
    EXPECT_EQ(session().givenName, "build");

    Gtk::Entry& field = open();
    keys("key BackSpace");
    EXPECT_EQ(std::string(field.get_text()), "");
    finish("Return");
    EXPECT_EQ(session().givenName, std::nullopt);
    EXPECT_EQ(home_.contents("sessions.json").find("\"build\""), std::string::npos);
}

// A pasted name with a line break and a bell is stored on one line, without the bell.
TEST_F(SessionSheetActionsKeyboardWindowTests, APastedNameIsCleanedBeforeItIsStored) {
    Gtk::Entry& field = open();
    field.get_clipboard()->set_text("a\nb\a");
    keys("key ctrl+v");
    ASSERT_TRUE(spinUntil([&] { return !field.get_text().empty(); }, 2s));
    finish("Return");
    EXPECT_EQ(session().givenName, "a b");
}

// While the field is empty the automatic name shows in grey; a click on those words puts the
// caret in the field.
TEST_F(SessionSheetActionsKeyboardWindowTests, TheGreyWordsShowTheAutomaticNameAndTakeClicksForTheField) {
    Gtk::Entry& field = open();
    const SessionNaming naming = *model_->sessionNaming(id(1));
    EXPECT_EQ(std::string(field.get_placeholder_text()), naming.placeholder);
    EXPECT_EQ(std::string(field.get_text()), "");
    Gtk::Window& sheet = *actions_->naming()->frame().host().window();
    const std::string window = std::to_string(gdk_x11_surface_get_xid(sheet.get_surface()->gobj()));
    int presses = 0;
    auto counter = Gtk::EventControllerLegacy::create();
    counter->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    counter->signal_event().connect(
        [&](const Glib::RefPtr<const Gdk::Event>& event) {
            presses += event->get_event_type() == Gdk::Event::Type::BUTTON_PRESS;
            return false;
        },
        false);
    sheet.add_controller(counter);
    const auto clickUntilTaken = [&](Gtk::Widget& view, double x, double y) {
        const int before = presses;
        for (int attempt = 0; attempt < 3 && presses == before; ++attempt) {
            keys("mousemove --window " + window + " " + onScreen(sheet, view, x, y) + " click 1");
            spinUntil([&] { return presses > before; }, 1s);
        }
        return presses > before;
    };
    // Without a window manager the display's first press in a new window only brings the pointer
    // in, and on a loaded machine it can come before the sheet takes presses at all: press the
    // foot, which takes nothing, until the sheet has seen a press.
    ASSERT_TRUE(clickUntilTaken(sheet, 10, sheet.get_height() - 10.0));
    spinFor(100ms);
    sheet.unset_focus();
    ASSERT_FALSE(sheet.get_focus() && sheet.get_focus()->is_ancestor(field));
    ASSERT_TRUE(clickUntilTaken(field, 12, field.get_height() / 2.0));
    ASSERT_TRUE(spinUntil([&] { return sheet.get_focus() && sheet.get_focus()->is_ancestor(field); }, 2s));
    sheet.remove_controller(counter);
    keys("type x");
    EXPECT_EQ(std::string(field.get_text()), "x");
    finish("Escape");
}

} // namespace
} // namespace lumvane
