// The surfaces' context menus in a real window, clicked on the display as a person would.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <glibmm/spawn.h>
#include <gtkmm/box.h>
#include <gtkmm/popovermenu.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;

class ContextMenusKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    void SetUp() override {
        // Menu items name their actions with the app prefix, as app.closeSession below, and this
        // plain window has no application to supply that group, so it is inserted by hand.
        window_.insert_action_group("app", actions_);
        // Large enough for the click point, 120 by 90, to fall inside the view.
        view_.set_size_request(300, 200);
        box_.append(view_);
        window_.set_child(box_);
        window_.present();
        ASSERT_TRUE(testing::spinUntil([&] { return view_.get_mapped(); }));
    }

    void TearDown() override { window_.destroy(); }

    // Looks the popover up in the widget tree on each call; null when none hangs under the view,
    // so a test checks for that once before using the result.
    Gtk::PopoverMenu* popover() {
        const auto found = testing::widgetsOfType<Gtk::PopoverMenu>(view_);
        return found.empty() ? nullptr : found.front();
    }

    // The point is in screen coordinates, so it equals the view's own 120, 90 only while the
    // window sits at the display's top left corner. The call blocks until xdotool exits; the
    // window handles the events when the loop next spins.
    static void click(const std::string& xdotool) {
        Glib::spawn_command_line_sync("xdotool mousemove 120 90 " + xdotool);
    }

    // Order matters: menuBar_ is built from actions_ and menus_ from menuBar_, and members are
    // constructed in the order they are declared.
    Glib::RefPtr<Gio::SimpleActionGroup> actions_ = Gio::SimpleActionGroup::create();
    MenuBar menuBar_{*actions_};
    ContextMenus menus_{menuBar_};
    Gtk::Window window_;
    Gtk::Box box_;
    Gtk::Box view_;
};

TEST_F(ContextMenusKeyboardWindowTests, EachSurfaceHasASectionPerBlockOfItsItems) {
    struct Case {
        ContextMenu::Surface surface;
        int sections;
        int items;
    };
    const Case cases[] = {
        {ContextMenu::Surface::sessionRow, 5, 15},
        {ContextMenu::Surface::projectHeader, 4, 6},
        {ContextMenu::Surface::sidebarGround, 3, 4},
        {ContextMenu::Surface::pane, 5, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        GMenuModel* menu = G_MENU_MODEL(menus_.menu(c.surface)->gobj());
        EXPECT_EQ(menus_.menu(c.surface), menus_.menu(c.surface)) << "one shared menu per surface";
        ASSERT_EQ(g_menu_model_get_n_items(menu), c.sections);
        // Items are counted through the section links, since the top level holds just the
        // sections: for the project header, four entries there and six items below them.
        int items = 0;
        for (int index = 0; index < c.sections; ++index) {
            GMenuModel* section = g_menu_model_get_item_link(menu, index, "section");
            ASSERT_NE(section, nullptr);
            items += g_menu_model_get_n_items(section);
            // The link came with a reference of its own, which is given back here.
            g_object_unref(section);
        }
        EXPECT_EQ(items, c.items);
    }
    // The header's close item keeps its action but reads as the header's.
    GMenuModel* header = G_MENU_MODEL(menus_.menu(ContextMenu::Surface::projectHeader)->gobj());
    GMenuModel* closing = g_menu_model_get_item_link(header, 3, "section");
    gchar* label = nullptr;
    gchar* action = nullptr;
    ASSERT_TRUE(g_menu_model_get_item_attribute(closing, 0, "label", "s", &label));
    ASSERT_TRUE(g_menu_model_get_item_attribute(closing, 0, "action", "s", &action));
    EXPECT_STREQ(label, "Close project");
    EXPECT_STREQ(action, "app.closeSession");
    // The s format hands out newly allocated copies, so both strings are freed here.
    g_free(label);
    g_free(action);
    g_object_unref(closing);
}

TEST_F(ContextMenusKeyboardWindowTests, ARightClickChoosesFirstThenPopsTheMenuAControlClickDoesNot) {
    std::vector<std::pair<double, double>> chosen;
    menus_.attach(view_, ContextMenu::Surface::pane, [&](double x, double y) {
        chosen.emplace_back(x, y);
        EXPECT_FALSE(popover()->get_visible()) << "the view acts before the menu opens";
    });
    ASSERT_NE(popover(), nullptr);
    EXPECT_EQ(testing::widgetsOfType<MenuBar::Row>(*popover()).size(), 16u);

    click("keydown ctrl click 1 keyup ctrl");
    // Nothing happening cannot be waited for, so the loop runs for a fixed time before the menu is
    // checked as still closed.
    testing::spinFor(300ms);
    EXPECT_FALSE(popover()->get_visible());
    EXPECT_FALSE(ContextMenus::aContextClickWasAnsweredHere());

    click("click 3");
    ASSERT_TRUE(testing::spinUntil([&] { return popover()->get_mapped(); }));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_NEAR(chosen[0].first, 120, 2);
    EXPECT_NEAR(chosen[0].second, 90, 2);
    testing::spinFor(200ms);
    if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
        testing::screenshot(std::string(folder) + "/pane-menu.png");
    Glib::spawn_command_line_sync("xdotool key Escape");
    EXPECT_TRUE(testing::spinUntil([&] { return !popover()->get_visible(); }, 2s));
}

} // namespace
} // namespace lumvane
