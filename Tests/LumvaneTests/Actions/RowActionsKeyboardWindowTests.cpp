// The row, pane and list actions given as a person gives them to the running program: chords typed
// with xdotool in their Super and, where one exists, Ctrl+Shift forms, and the main menu's items of
// the unbound list controls activated (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <giomm/simpleaction.h>
#include <glibmm/spawn.h>

#include "Support/TwoProjectsHome.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

// Drives one running delegate with two projects through a chain of pane and list commands, given
// as typed chords or as activated menu actions, and waits after each for the model or the sidebar
// to show its outcome. The steps share that one run, so each begins in the state the step before
// left, and their order matters. Focus is then sent to the list and to the column divider and
// brought back with Escape. Last, the shells are compared with the pids noted at the start, since
// no command here may restart a session.
class RowActionsKeyboardWindowTests : public TwoProjectsHome {
protected:
    // As when its menu opens: the item is judged afresh before it is chosen.
    static void choose(AppDelegate& delegate, Action action) {
        auto& application = *delegate.window()->get_application();
        const std::string name(caseName(action));
        const auto item = std::dynamic_pointer_cast<Gio::SimpleAction>(application.lookup_action(name));
        ASSERT_TRUE(item);
        // Activating a disabled action does nothing and reports nothing, so the wait makes that
        // case fail here instead of at a later check.
        ASSERT_TRUE(spinUntil([&] { return item->get_enabled(); }));
        application.activate_action(name);
    }
};

TEST_F(RowActionsKeyboardWindowTests, ChordsAndMenuItemsJoinFocusWalkMoveAndFold) {
    // app: 1, 2, 3; other: 4.
    store({terminal(1, app()), terminal(2, app()), terminal(3, app()), terminal(4, other())});
    run([&](AppDelegate& delegate) {
        auto& model = delegate.model();
        auto& sidebar = delegate.window()->sidebar();
        std::map<Uuid, pid_t> shells;
        for (const auto& each : model.sessions())
            shells[each->session.id] = started(each);
        const Uuid appProject = model.projects().projectFor(app().string())->id;
        const Uuid otherProject = model.projects().projectFor(other().string())->id;
        // Holds joined rows only: a session standing alone has no tree, so an empty result means
        // that no panes are joined.
        const auto rows = [&] {
            std::vector<std::vector<Uuid>> found;
            for (const auto& tree : model.joined().trees)
                found.push_back(tree.panes());
            return found;
        };
        const auto selected = [&](const SidebarSelection& selection) {
            // The selection is captured by value because the argument is gone by the time a step
            // calls the predicate.
            return [&model, selection] { return model.selection() == selection; };
        };
        const auto shut = [&](bool shut) {
            return [&sidebar, &otherProject, shut] { return sidebar.isShut(otherProject.uuidString()) == shut; };
        };
        struct Step {
            std::string keys; // empty: the menu item of `item`
            // Chord steps carry `quit` as a mere filler; it is never activated, because `item` is
            // read only when `keys` is empty.
            Action item;
            std::function<bool()> done;
        };
        // The row 1|2 counts as one line, so super+2 picks session 3, and going down from session
        // 1 reaches 3 without stopping at 2. The next step down lands on the other project's
        // header, which the move and both folds then act on.
        const std::vector<Step> steps{
            {"super+j", Action::quit, [&] { return rows() == std::vector<std::vector<Uuid>>{{id(1), id(2)}}; }},
            {"super+shift+j", Action::quit, [&] { return rows().empty(); }},
            {"ctrl+shift+j", Action::quit, [&] { return rows() == std::vector<std::vector<Uuid>>{{id(1), id(2)}}; }},
            {"ctrl+super+Right", Action::quit, selected(SidebarSelection::session(id(2)))},
            {"ctrl+super+Left", Action::quit, selected(SidebarSelection::session(id(1)))},
            {"super+2", Action::quit, selected(SidebarSelection::session(id(3)))},
            {"ctrl+shift+1", Action::quit, selected(SidebarSelection::session(id(1)))},
            {"alt+super+Down", Action::quit, selected(SidebarSelection::session(id(3)))},
            {"ctrl+shift+alt+Down", Action::quit, selected(SidebarSelection::project(otherProject))},
            {"alt+shift+super+Up", Action::quit,
             [&] { return !model.list().groups.empty() && model.list().groups.front().id == otherProject; }},
            {"", Action::toggleProjectCollapse, shut(true)},
            {"", Action::toggleProjectCollapse, shut(false)},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.keys.empty() ? "menu " + std::string(caseName(step.item)) : step.keys);
            if (step.keys.empty())
                choose(delegate, step.item);
            else
                Glib::spawn_command_line_sync("xdotool key " + step.keys);
            // xdotool returns before the window has handled the key, so the outcome is polled. A
            // failed step doesn't end the run, so failures after it may only be its consequences.
            EXPECT_TRUE(spinUntil(step.done, std::chrono::seconds(3)));
        }
        EXPECT_EQ(model.list().groups.back().id, appProject);

        // The list takes the keyboard from the menu, and Escape gives it back to the pane side.
        ASSERT_TRUE(model.select(id(4)));
        delegate.actions()->routines.refresh();
        const auto terminal = model.current()->terminal();
        ASSERT_TRUE(spinUntil([&] { return terminal->hasTerminalFocus(); }));
        choose(delegate, Action::focusSessionList);
        // Both halves are needed: the list must hold the keyboard and the terminal must have let
        // it go.
        EXPECT_TRUE(spinUntil([&] { return sidebar.keyboardFocus().has_value() && !terminal->hasTerminalFocus(); }));
        Glib::spawn_command_line_sync("xdotool key Escape");
        EXPECT_TRUE(spinUntil([&] { return terminal->hasTerminalFocus(); }));
        // So does the width of the list's column.
        delegate.window()->split().showTheList(true, false);
        choose(delegate, Action::adjustSidebarWidth);
        EXPECT_TRUE(spinUntil([&] { return delegate.window()->split().divider().has_focus(); }));
        Glib::spawn_command_line_sync("xdotool key Escape");
        EXPECT_TRUE(spinUntil([&] { return terminal->hasTerminalFocus(); }));

        for (const auto& [session, pid] : shells) {
            SCOPED_TRACE(session.shownText());
            // The loop's `session` hides the helper of that name, hence the qualified call. An
            // equal pid shows that no new shell was started, and the check after it that the old
            // one still runs.
            EXPECT_EQ(testing::session(delegate, session)->tenure().started->pid, pid);
            EXPECT_TRUE(alive(pid));
        }
    });
}

} // namespace
} // namespace lumvane
