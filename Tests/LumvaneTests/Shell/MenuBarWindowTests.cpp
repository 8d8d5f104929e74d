// The main menu in a real window: its model, its rows and what choosing one does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <glibmm/spawn.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/MenuBar.h"
#include "LumvaneCore/Commands/CommandCatalog.h"
#include "Support/AccessibleChecks.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;

// Puts a menu bar's main menu button in a real window and checks the menu three ways: as a model,
// as the rows built in its popover, and by choosing rows. The fixture's action group is what the
// menu resolves its names against, and `onAction` only records into `performed_`, so choosing a
// row has no further effect here. Popover and focus changes take effect as the main loop runs, so
// tests spin for them before they look.
class MenuBarWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtkForAccessibilityChecks(); }

    void SetUp() override {
        // The prefix must be "app", since the rows name their actions with it; under another
        // prefix they would find none in this window.
        window_.insert_action_group("app", actions_);
        menuBar_.onAction = [this](Action action) { performed_.push_back(action); };
        button_ = &menuBar_.mainMenuButton();
        // A horizontal box stretches its child to the full height; START keeps the button at the
        // top with the window below it for the popover.
        button_->set_valign(Gtk::Align::START);
        box_.append(*button_);
        window_.set_child(box_);
        window_.set_default_size(520, 420);
        window_.present();
        // The popover can only open from a mapped button. A failure here is fatal, so the test
        // body does not run.
        ASSERT_TRUE(testing::spinUntil([&] { return button_->get_mapped(); }));
    }

    void TearDown() override { window_.destroy(); }

    Gtk::Popover& popover() { return *button_->get_popover(); }

    // Searches the widget tree on each call, so it also finds rows of a closed popover or of a
    // page not on screen; null when no row has the action.
    MenuBar::Row* row(Action action) {
        for (auto* row : testing::widgetsOfType<MenuBar::Row>(popover()))
            if (row->action() == action)
                return row;
        return nullptr;
    }

    // Declared before `menuBar_`, which is built from it: members are initialised in this order
    // and destroyed in reverse.
    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    MenuBar menuBar_{*actions_};
    std::vector<Action> performed_;
    Gtk::Window window_;
    Gtk::Box box_;
    // Owned by `menuBar_`, and null until `SetUp` has run.
    Gtk::MenuButton* button_ = nullptr;
};

TEST_F(MenuBarWindowTests, SixSubmenusOfEveryActionInOrderWithTitlesAndNoAccelerators) {
    GMenuModel* menu = G_MENU_MODEL(menuBar_.menu()->gobj());
    ASSERT_EQ(g_menu_model_get_n_items(menu), 6);
    std::vector<std::string> titles;
    std::vector<Action> listed;
    for (int index = 0; index < g_menu_model_get_n_items(menu); ++index) {
        gchar* label = nullptr;
        // With the "s" format GLib hands out a copy, which the caller must free.
        ASSERT_TRUE(g_menu_model_get_item_attribute(menu, index, "label", "s", &label));
        titles.emplace_back(label);
        g_free(label);
        // Returns a new reference, or null if the item has no such link; it is released after the
        // inner loop.
        GMenuModel* items = g_menu_model_get_item_link(menu, index, "submenu");
        ASSERT_NE(items, nullptr);
        for (int at = 0; at < g_menu_model_get_n_items(items); ++at) {
            gchar* name = nullptr;
            gchar* text = nullptr;
            ASSERT_TRUE(g_menu_model_get_item_attribute(items, at, "custom", "s", &name));
            ASSERT_TRUE(g_menu_model_get_item_attribute(items, at, "label", "s", &text));
            const auto action = actionNamed(name);
            ASSERT_TRUE(action.has_value()) << name;
            listed.push_back(*action);
            EXPECT_EQ(text, menuItemTitle(*action));
            // The null destination is allowed because only the attribute's presence matters.
            EXPECT_FALSE(g_menu_model_get_item_attribute(items, at, "accel", "s", nullptr)) << name;
            g_free(name);
            g_free(text);
        }
        g_object_unref(items);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Lumvane", "Session", "View", "Go", "Edit", "Help"}));
    // One flat list across all submenus, so a missing, repeated or misplaced action fails,
    // whichever submenu it is in.
    EXPECT_EQ(listed, CommandCatalog::actions());
    for (const Action action : allActions)
        EXPECT_TRUE(actions_->lookup_action(std::string(caseName(action)))) << caseName(action);
}

TEST_F(MenuBarWindowTests, EveryRowWritesItsChordInTheLayoutsCapsAndSpeaksIt) {
    ASSERT_EQ(testing::widgetsOfType<MenuBar::Row>(popover()).size(), allActions.size());
    struct Case {
        Action action;
        const char* chord;
    };
    // Modifiers are written in a fixed order, as in ⌥⇧⌘↑, and an action without a chord gives an
    // empty string rather than a placeholder.
    const Case cases[] = {
        {Action::newSession, "⌘T"},          {Action::chooseSessionKind, "⌥⌘T"},
        {Action::newSessionDown, "⇧⌘'"},     {Action::moveUp, "⌥⇧⌘↑"},
        {Action::toggleFullScreen, "⌃⌘F"},   {Action::settings, "⌘,"},
        {Action::projectSettings, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(caseName(c.action));
        MenuBar::Row* shown = row(c.action);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->chord(), c.chord);
        EXPECT_EQ(shown->title(), menuItemTitle(c.action));
        EXPECT_EQ(std::string(shown->get_action_name()), "app." + std::string(caseName(c.action)));
        const auto key = Keymap::standard()[c.action];
        // Spoken to assistive technologies, never shown to a person as a tooltip.
        EXPECT_FALSE(shown->get_has_tooltip());
        // The helper's result is empty on a match, so a failure prints the mismatch itself. The
        // temporary string behind `c_str()` lives until the whole expression ends, long enough for
        // the call.
        EXPECT_EQ(testing::propertyMismatch(*shown, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                            key ? KeyboardLabels::current().accessibility(*key).c_str() : ""),
                  "");
    }
}

TEST_F(MenuBarWindowTests, ChoosingARowPerformsItsActionAndClosesTheMenu) {
    button_->popup();
    ASSERT_TRUE(testing::spinUntil([&] { return popover().get_mapped(); }));
    // Emits the signal directly, so the test needs no pointer position or input focus.
    g_signal_emit_by_name(row(Action::newProject)->gobj(), "clicked");
    EXPECT_TRUE(testing::spinUntil([&] { return !popover().get_visible(); }, 2s));
    EXPECT_EQ(performed_, std::vector{Action::newProject});

    // Disabled through the group alone; the row has to follow by its action name, without being
    // told.
    actions_->lookup_action("newProject")->set_property("enabled", false);
    EXPECT_FALSE(row(Action::newProject)->is_sensitive()) << "a row is enabled as its action";
}

// For a person to look at: the open Session menu.
TEST_F(MenuBarWindowTests, ScreenshotOfTheOpenSessionMenu) {
    button_->popup();
    ASSERT_TRUE(testing::spinUntil([&] { return popover().get_mapped(); }));
    GtkWidget* session = nullptr;
    testing::eachWidget(GTK_WIDGET(popover().gobj()), [&](GtkWidget* widget) {
        // GtkModelButton is private to GTK, with no public type macro, so it is matched by type
        // name.
        if (g_strcmp0(G_OBJECT_TYPE_NAME(widget), "GtkModelButton") != 0)
            return;
        gchar* text = nullptr;
        g_object_get(widget, "text", &text, nullptr);
        // Keeps the first match, so a later button with the same text cannot replace it.
        if (session == nullptr && g_strcmp0(text, "Session") == 0)
            session = widget;
        g_free(text);
    });
    ASSERT_NE(session, nullptr);
    g_signal_emit_by_name(session, "clicked");
    ASSERT_TRUE(testing::spinUntil([&] { return row(Action::newSession)->get_mapped(); }));
    // Being mapped does not mean the page has finished sliding in; the pause lets it settle before
    // the picture.
    testing::spinFor(300ms);
    // Without the variable no picture is written, but the test still checks that the submenu
    // opens.
    if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
        testing::screenshot(std::string(folder) + "/session-menu.png");
}

} // namespace
} // namespace lumvane

namespace lumvane {
namespace {

// Typed on the display, so alone (see CMakeLists.txt).
using MenuBarKeyboardWindowTests = MenuBarWindowTests;

TEST_F(MenuBarKeyboardWindowTests, F10OpensTheMainMenuAndArrowsWalkIt) {
    // Each key waits for what the last one opened: a menu takes the keyboard once it is up.
    const auto press = [](const std::string& keys) {
        // Blocks the main loop until xdotool exits, so the keys are handled in the spin that
        // follows.
        Glib::spawn_command_line_sync("xdotool key --delay 80 " + keys);
        testing::spinFor(250ms);
    };
    Glib::spawn_command_line_sync("xdotool mousemove 300 300");
    // xdotool types to whichever window has the keyboard, so the keys must wait until this one is
    // active.
    ASSERT_TRUE(testing::spinUntil([&] { return window_.is_active(); }, 3s));
    press("F10");
    ASSERT_TRUE(testing::spinUntil([&] { return popover().get_mapped(); }, 3s));
    // The first submenu starts lit.
    press("Down Return");
    ASSERT_TRUE(testing::spinUntil([&] { return row(Action::newSession)->get_mapped(); }, 3s));
    // The page's title starts lit; the arrows walk on into the rows and between them. A loaded
    // machine may still be taking the page in when it shows, or a key in after its pause.
    const auto focusReaches = [&](Action action) {
        return testing::spinUntil([&] { return window_.get_focus() == row(action); }, 3s);
    };
    // The stack page a widget is on.
    const auto pageOf = [](Gtk::Widget* widget) {
        // Climbs until the parent is a stack, giving the page that holds the widget. A null widget
        // gives null, and one outside a stack gives its topmost ancestor.
        while (widget != nullptr && widget->get_parent() != nullptr && !GTK_IS_STACK(widget->get_parent()->gobj()))
            widget = widget->get_parent();
        return widget;
    };
    ASSERT_TRUE(testing::spinUntil([&] { return pageOf(window_.get_focus()) == pageOf(row(Action::newSession)); }, 3s))
        << "the page takes the keyboard once it is up";
    press("Down");
    EXPECT_TRUE(focusReaches(Action::newSession));
    // Two rows on and one back is a net step of one, from `newSession` to `chooseSessionKind`,
    // which tests both directions.
    press("Down Down Up");
    EXPECT_TRUE(focusReaches(Action::chooseSessionKind));
    press("Return");
    EXPECT_TRUE(testing::spinUntil([&] { return !performed_.empty(); }, 3s));
    // Compares the whole record, so Return must perform one action once, and the arrows none.
    EXPECT_EQ(performed_, std::vector{Action::chooseSessionKind});
    EXPECT_TRUE(testing::spinUntil([&] { return !popover().get_visible(); }, 2s));
}

} // namespace
} // namespace lumvane
