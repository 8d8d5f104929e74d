// Moves and drops in the session list, through the model: the order of the sessions, the order
// of the current workspace's projects, the workspace store's mark, the current session and the
// selection.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Lumvane/Model/AppModel.h"
#include "LumvaneTests/Model/AppModelFixture.h"
#include "LumvaneCore/SessionList/MoveDirection.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
namespace fs = std::filesystem;

class AppModelListWindowTests : public AppModelFixture {};

// Each row runs on a freshly launched model: set the selection, ask whether the operation is
// possible, perform it, then compare the whole outcome. Asking and doing must give the same
// answer, and asking must not move a session.
TEST_F(AppModelListWindowTests, MovesAndDropsBySelectionAndKind) {
    // Filled in once the model is launched: the two projects and a second workspace.
    Uuid app, other, second, thisWorkspace;
    // The rows name selections symbolically because project ids are known only after a launch;
    // chosenSelection turns them into real ones in each round.
    enum class Chosen { nothing, one, three, six, appHeader, otherHeader };
    // Pairs the question with the act, so a row carries both and the loop can check one against
    // the other.
    const auto moving = [](MoveDirection direction) {
        return std::pair{[direction](AppModel& m) { return m.canMove(direction); },
                         [direction](AppModel& m) { return m.move(direction); }};
    };
    // Takes a function that makes the drop, not the drop itself: the table is built while the
    // project ids are still unset, so the drop must be made when the loop calls it.
    const auto dropping = [](std::function<SidebarDrop()> drop) {
        return std::pair{[drop](AppModel& m) { return m.wouldTake(drop()); }, [drop](AppModel& m) { return m.take(drop()); }};
    };
    const auto up = moving(MoveDirection::up);
    const auto down = moving(MoveDirection::down);
    const auto unchanged = ids({1, 2, 3, 4, 5, 6});
    const auto dropSession = [&](std::uint8_t number, const Uuid* into, std::int64_t at) {
        return dropping([number, into, at] { return SidebarDrop::session(id(number), *into, at); });
    };
    const auto dropProject = [&](const Uuid* project, std::int64_t at) {
        return dropping([project, at] { return SidebarDrop::project(*project, at); });
    };
    // The project that moves is other in each use; only the target workspace varies.
    const auto transfer = [&](const Uuid* to) {
        return dropping([to, &other] { return SidebarDrop::transfer(other, *to); });
    };
    const auto join = dropping([] { return SidebarDrop::join(id(1), id(5)); });
    struct Row {
        const char* name;
        Chosen chosen;
        std::pair<std::function<bool(AppModel&)>, std::function<bool(AppModel&)>> operation;
        // Expected from both the question and the act.
        bool answer;
        // The order of all the model's sessions, which a transfer leaves as it was: session 6
        // stays in it even when its project goes to the second workspace.
        std::vector<Uuid> order;
        bool otherFirst;
        // Whether the workspace store has something to write afterwards. Moving sessions leaves it
        // unmarked, while a transfer to the current workspace marks it although the answer is
        // false and no project moves.
        bool marked;
        bool otherTransferred;
        // Empty when no session is current afterwards, as when the project of the current session
        // is transferred away.
        std::optional<std::uint8_t> current;
        Chosen after;
    };
    // Moving down steps over a whole line: session 1 passes the joined row 2-3-4 and lands before
    // 5, and with 3 selected the entire row passes 5, giving 1, 5, 2, 3, 4. Session 6 has no
    // neighbour in its project, so it cannot move.
    const std::vector<Row> rows{
        {"no selection, up", Chosen::nothing, up, false, unchanged, false, false, false, 1, Chosen::nothing},
        {"no selection, down", Chosen::nothing, down, false, unchanged, false, false, false, 1, Chosen::nothing},
        {"the first line up", Chosen::one, up, false, unchanged, false, false, false, 1, Chosen::one},
        {"the first line down, past a joined row", Chosen::one, down, true, ids({2, 3, 4, 1, 5, 6}), false, false, false, 1, Chosen::one},
        {"a joined row moves whole", Chosen::three, down, true, ids({1, 5, 2, 3, 4, 6}), false, false, false, 3, Chosen::three},
        {"the only line of its group", Chosen::six, up, false, unchanged, false, false, false, 6, Chosen::six},
        {"the first project up", Chosen::appHeader, up, false, unchanged, false, false, false, 1, Chosen::appHeader},
        {"the first project down", Chosen::appHeader, down, true, unchanged, true, true, false, 1, Chosen::appHeader},
        {"the last project down", Chosen::otherHeader, down, false, unchanged, false, false, false, 1, Chosen::otherHeader},
        {"a join", Chosen::one, join, false, unchanged, false, false, false, 1, Chosen::one},
        {"a session at its own place", Chosen::one, dropSession(1, &app, 0), false, unchanged, false, false, false, 1, Chosen::one},
        {"a session after the last line", Chosen::one, dropSession(1, &app, 3), true, ids({2, 3, 4, 5, 1, 6}), false, false, false, 1, Chosen::one},
        {"a session into another project", Chosen::one, dropSession(1, &other, 0), false, unchanged, false, false, false, 1, Chosen::one},
        {"a project at its own place", Chosen::one, dropProject(&app, 0), false, unchanged, false, false, false, 1, Chosen::one},
        {"a project before the first", Chosen::one, dropProject(&other, 0), true, unchanged, true, true, false, 1, Chosen::one},
        {"a project to this workspace", Chosen::six, transfer(&thisWorkspace), false, unchanged, false, true, false, 6, Chosen::six},
        {"a project whose session is current and selected", Chosen::six, transfer(&second), true, unchanged, false, true, true, std::nullopt, Chosen::appHeader},
        {"a project whose header is selected", Chosen::otherHeader, transfer(&second), true, unchanged, false, true, true, 1, Chosen::appHeader},
        {"a project while another's session is selected", Chosen::one, transfer(&second), true, unchanged, false, true, true, 1, Chosen::one},
    };
    for (const auto& each : rows) {
        SCOPED_TRACE(each.name);
        // Removes what the previous round stored, so each row starts from the same six sessions
        // and two projects.
        fs::remove_all(state());
        auto& model = launchWithARow();
        app = model.projects().projectFor(projectFolder().string())->id;
        other = model.projects().projectFor(otherFolder().string())->id;
        thisWorkspace = model.workspaceStore().list().currentID();
        second = model.workspaceStore().change([](WorkspaceList& list) { return list.add("Second").id; });
        // The first workspace has to be current again after the add, since the operations and the
        // checks below work on the current one.
        ASSERT_TRUE(model.workspaceStore().change([&](WorkspaceList& list) { return list.select(thisWorkspace); }));
        const auto chosenSelection = [&](Chosen chosen) -> std::optional<SidebarSelection> {
            switch (chosen) {
            case Chosen::nothing: return std::nullopt;
            case Chosen::one: return SidebarSelection::session(id(1));
            case Chosen::three: return SidebarSelection::session(id(3));
            case Chosen::six: return SidebarSelection::session(id(6));
            case Chosen::appHeader: return SidebarSelection::project(app);
            case Chosen::otherHeader: return SidebarSelection::project(other);
            }
            return std::nullopt;
        };
        // The selection through a change, which may leave it empty; a selected session is current.
        const auto selection = chosenSelection(each.chosen);
        static_cast<void>(model.select(each.chosen == Chosen::six ? id(6) : id(1)));
        // Both states are the same, so order and joined rows stay put and only the selection is
        // set, which may also be a project header or nothing. The function tells which project a
        // session belongs to: 6 is in other, the rest in app.
        model.apply(TreeChange(TreeChange::State{order(), model.joined(), selection, {}},
                               TreeChange::State{order(), model.joined(), selection, {}}, {},
                               [&](const Uuid& s) { return std::optional(s == id(6) ? other : app); }),
                    nullptr, {}, {});
        // Adding the second workspace marked the store; writing now clears that, so the mark
        // checked below comes from the operation alone.
        static_cast<void>(model.workspaceStore().writeIfNeeded());

        EXPECT_EQ(each.operation.first(model), each.answer);
        EXPECT_EQ(order(), unchanged) << "asking changed the order";
        EXPECT_EQ(each.operation.second(model), each.answer);
        EXPECT_EQ(order(), each.order);
        // A transfer is looked at first, because other is then gone from this workspace and its
        // place no longer matters.
        const std::vector<Uuid> here = each.otherTransferred ? std::vector<Uuid>{app}
                                       : each.otherFirst     ? std::vector<Uuid>{other, app}
                                                             : std::vector<Uuid>{app, other};
        EXPECT_EQ(model.workspaceStore().list().current().projects, here);
        EXPECT_EQ(model.workspaceStore().list().workspace(second)->projects,
                  each.otherTransferred ? std::vector<Uuid>{other} : std::vector<Uuid>{});
        EXPECT_EQ(model.workspaceStore().needsWriting(), each.marked);
        // Compares pointers, so the current session must be the very object in the model's list.
        EXPECT_EQ(model.current(), each.current ? session(*each.current) : nullptr);
        // Once other has left the workspace, a selection on its session or header falls back to
        // the header of app, while a selection on session 1 stays.
        EXPECT_EQ(model.selection(), chosenSelection(each.after));
    }
}

} // namespace
} // namespace lumvane
