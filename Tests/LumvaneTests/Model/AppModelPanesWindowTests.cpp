// Pane-tree changes, settling and divider edits, and the repair of the joined rows, through the
// model: what it takes in and the size each terminal view is to have; then, on the display, a
// container that allocates the views at those sizes and the grids their programs are given.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <gtkmm/window.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneTests/Model/AppModelFixture.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/TreeChange.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TerminalGrid.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Checks that the model keeps its joined rows, the frames it measures for them and the target size
// of each terminal view in step while rows change. The first three tests apply tree changes,
// settle rows in a room, edit dividers, or close sessions and repair, then compare the result with
// frames computed afresh by PaneFrames. The fourth puts live views in a window and follows a
// target to the grid a running shell reads, and the last resizes a lone view. Most table cases
// wipe the stored state and launch again; the divider cases share one model and build on each
// other.
constexpr PaneFrames::Chrome chrome{8, 8, 50, 8};
const Rect mainRoom{0, 0, 1000, 600};
const Rect windowRoom{0, 0, 500, 400};
// Fixed cell for the layouts handed to apply(), so those sizes do not depend on a font. Settling
// and repair measure with the cell of a live terminal instead, and their expected values must do
// the same.
const Size cell{10, 20};

// Where a pane's view is to be sized from.
enum class Room { untouched, main, window };

// Supplies the changes, layouts and expected sizes for the tests below. Expected sizes are
// recomputed through PaneFrames rather than written as pixel numbers, so a test fails when the
// model measures with another room, cell or tree.
class AppModelPanesWindowTests : public AppModelFixture {
protected:
    // Sessions 1 to 5 are the app project's, 6 the other's, anything else the app project's.
    static std::optional<Uuid> projectOf(const Uuid& session) {
        // Ids 9 and 77 fall to project 200 as session 5 does, so the rows that pair them with 5
        // stay within one project.
        return session == id(6) ? id(201) : id(200);
    }
    // One state fills both state arguments, so a test describes just the outcome it wants.
    static TreeChange change(const TreeChange::State& state) { return TreeChange(state, state, {}, projectOf); }
    // Window 7 is the one window with a room here. A change that names window 8 finds no room for
    // it, which is how the table gets a row that cannot be sized.
    static TreeChange::Layout layout() { return {mainRoom, {{7, windowRoom}}, cell, chrome, 8}; }
    std::map<Uuid, std::optional<Size>> targets() const {
        std::map<Uuid, std::optional<Size>> found;
        // A view that was not sized yet appears with an empty optional, which keeps "no target"
        // apart from a target of zero by zero.
        for (const auto& each : model_->sessions())
            found[each->session.id] = each->terminal()->target();
        return found;
    }
    // The pane must be in the row: at() throws for any other, so a wrong table entry fails loudly
    // instead of comparing with a default size.
    static Size terminalOf(const PaneTree& row, const Uuid& pane, Rect room) {
        return PaneFrames(row, room, cell, chrome, 8).terminals().at(pane).size();
    }
    // The restored row under a tree id of the test's own, as a change would put it.
    AppModel& launchWithRow50();
    // Collected into an ordered set so that the comparison does not depend on how the model stores
    // its frames.
    std::set<Uuid> frameKeys() const {
        std::set<Uuid> found;
        for (const auto& [tree, frames] : model_->mainPaneFrames())
            found.insert(tree);
        return found;
    }
};

// Pane 2 gets one half and panes 3 and 4 share the other: of 1000 wide that is about 500, 250 and
// 250 before gaps and chrome. The last argument puts the focus on pane 2.
const PaneTree row50(id(50), right(0.5, pane(2), right(0.5, pane(3), pane(4))), id(2));

AppModel& AppModelPanesWindowTests::launchWithRow50() {
    auto& model = launchWithARow();
    // The set of affected panes is empty, so the row is put in place without giving a view a
    // target. The tests rely on this start, since several of them expect no target at all for
    // views left alone.
    model.apply(change({order(), JoinedRows({row50}), model.selection(), {}}), nullptr, {}, layout());
    EXPECT_EQ(model.joined(), JoinedRows({row50}));
    return model;
}

// Runs one change per case and checks both sides of it: what was touched is measured in the
// change's own rooms, and what was not keeps the frames and targets of an earlier settling.
TEST_F(AppModelPanesWindowTests, ApplyingAChangeTakesItInAndSizesTheRowsItTouched) {
    const PaneTree row60(id(60), down(0.5, pane(5), pane(9)), id(9));
    const std::vector<Uuid> all = ids({1, 2, 3, 4, 5, 6});
    const std::unordered_set<Uuid> rowPanes{id(2), id(3), id(4)};
    struct Case {
        const char* name;
        std::vector<Uuid> order;
        std::vector<PaneTree> rows;
        std::optional<SidebarSelection> selection;
        std::vector<TreeChange::Window> windows;
        bool adding; // session 9, made beside, is handed in
        // Naming one pane of a row is enough to have the whole row sized: {9} sizes 5 and 9, and
        // {2} sizes 2, 3 and 4.
        std::unordered_set<Uuid> affected;
        std::vector<Uuid> sessions;             // the model's order after
        std::optional<std::uint8_t> current;    // none: no current session
        std::set<Uuid> frames;                  // the trees with main frames after
        std::map<std::uint8_t, Room> sized;     // every other pane keeps no target
    };
    // The two window cases differ in the room alone. Window 7 has one of 500 by 400, so panes 2, 3
    // and 4 get targets from it; window 8 has none, so they keep their old ones. In both, the
    // row's main frames are still measured again in the main room.
    const std::vector<Case> cases{
        {"nothing affected", ids({6, 1, 2, 3, 4, 5}), {row50}, SidebarSelection::session(id(5)), {}, false, {},
         ids({6, 1, 2, 3, 4, 5}), 5, {id(50)}, {}},
        {"an id without a session is skipped", ids({1, 77, 2, 3, 4, 5, 6}), {row50}, SidebarSelection::project(id(200)), {}, false, {},
         all, 1, {id(50)}, {}},
        {"a selection no session has", all, {row50}, SidebarSelection::session(id(77)), {}, false, {}, all, std::nullopt, {id(50)}, {}},
        {"a pane of a row: the row is measured once", all, {row50}, std::nullopt, {}, false, {id(3), id(4)}, all, 1, {id(50)},
         {{2, Room::main}, {3, Room::main}, {4, Room::main}}},
        {"a plain session: one pane, no frames kept", all, {row50}, std::nullopt, {}, false, {id(1)}, all, 1, {id(50)},
         {{1, Room::main}}},
        {"a new session beside", ids({1, 2, 3, 4, 5, 9, 6}), {row50, row60}, SidebarSelection::session(id(9)), {}, true, {id(9)},
         ids({1, 2, 3, 4, 5, 9, 6}), 9, {id(50), id(60)}, {{5, Room::main}, {9, Room::main}}},
        {"a row in a window with a room", all, {row50}, std::nullopt, {{7, rowPanes, id(2)}}, false, {id(2)},
         all, 1, {id(50)}, {{2, Room::window}, {3, Room::window}, {4, Room::window}}},
        {"a row in a window without a room", all, {row50}, std::nullopt, {{8, rowPanes, id(2)}}, false, {id(2)},
         all, 1, {id(50)}, {}},
        {"the row ends: its frames go", all, {}, std::nullopt, {}, false, {id(2)}, all, 1, {}, {{2, Room::main}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Without this, the launch would read back what the previous case stored.
        fs::remove_all(state());
        auto& model = launchWithRow50();
        // Frames of the row in a room of another size, to see which survive.
        model.settleJoined({800, 500}, {});
        // The settling has just given panes 2, 3 and 4 targets for the 800 by 500 room. Panes a
        // change leaves alone are held to these, not to "no target".
        const auto before = targets();
        const auto adding = each.adding ? model.prepareBeside(SessionKind::terminal, session(5))->first : nullptr;
        // The case's order, row and selection all name 9, so the id must be in place before
        // apply() takes the session in.
        if (adding) {
            // The made session stands for session 9 of the table.
            adding->session.id = id(9);
        }
        const TreeChange taken = change({each.order, JoinedRows(each.rows), each.selection, each.windows});
        model.apply(taken, adding, each.affected, layout());

        EXPECT_EQ(order(), each.sessions);
        EXPECT_EQ(model.joined(), taken.state().joined);
        EXPECT_EQ(model.selection(), each.selection);
        // An empty entry means that the model must have no current session. A selected session
        // that does not exist gives that, while a selected project or no selection leaves session
        // 1 current.
        EXPECT_EQ(model.current(), each.current ? session(*each.current) : nullptr);
        EXPECT_EQ(frameKeys(), each.frames);
        // In the case that adds session 9, row 60 is touched and stands in 1000 by 600, while row
        // 50 beside it must still stand in 800 by 500. A model that measured everything again
        // would fail here.
        for (const auto& [tree, frames] : model.mainPaneFrames()) {
            // Re-measured rows stand in the change's main room; the others as settled.
            const bool touched = std::ranges::any_of(frames.order(), [&](const Uuid& p) { return each.affected.contains(p); });
            EXPECT_EQ(frames.room(), touched ? mainRoom : Rect(0, 0, 800, 500));
        }
        for (const auto& [pane, target] : targets()) {
            const auto sized = std::ranges::find_if(each.sized, [&](const auto& entry) { return id(entry.first) == pane; });
            if (sized == each.sized.end()) {
                // A session missing from the earlier snapshot counts as having had no target.
                EXPECT_EQ(target, before.contains(pane) ? before.at(pane) : std::nullopt) << pane.uuidString();
                continue;
            }
            // A pane outside the rows is measured as a tree of its own. When row 50 ends, pane 2
            // thus goes from half of 800 wide to the full 1000, less the chrome; 3 and 4 were not
            // named as affected and keep their old targets.
            const auto row = model.joined().tree(pane).value_or(PaneTree(pane, PaneTree::Node::pane(pane), pane));
            EXPECT_EQ(target, terminalOf(row, pane, sized->second == Room::main ? mainRoom : windowRoom)) << pane.uuidString();
        }
        // The change must also pass without an error reported, which the state comparisons alone
        // would not show.
        EXPECT_TRUE(std::ranges::none_of(events_, [](const auto& event) { return event.level == Diagnostics::Level::error; }));
    }
}

// Follows frames through their life: settling creates them, a rejected divider edit leaves them,
// and an accepted one drops them until the next settling.
TEST_F(AppModelPanesWindowTests, SettlingMeasuresEveryRowAndDividerEditsDropItsFrames) {
    auto& model = launchWithRow50();
    // The change applied at launch carried a main room, yet the model does not remember it. The
    // room becomes known through settleJoined().
    EXPECT_EQ(model.mainPaneRoom(), std::nullopt);
    // A second row whose focus has no session: it gets no frames.
    const PaneTree orphan(id(70), right(0.5, pane(77), pane(5)), id(77));
    // Id 77 is placed next to 5 in the order although no session has it. The check on the row
    // count then makes sure that the missing frames below come from the focus and not from a row
    // that was lost.
    model.apply(change({ids({1, 2, 3, 4, 77, 5, 6}), JoinedRows({row50, orphan}), model.selection(), {}}), nullptr, {}, layout());
    ASSERT_EQ(model.joined().trees.size(), 2u);

    // The second argument names panes shown in windows of their own. Pane 3 still takes up its
    // part of the row, so 2 and 4 are sized as if it were there, but its own view gets no target
    // from the main room.
    model.settleJoined({1000, 600}, {id(3)});
    EXPECT_EQ(model.mainPaneRoom(), (Size{1000, 600}));
    EXPECT_EQ(frameKeys(), std::set<Uuid>{id(50)});
    // Settling measures with the terminal of the row's focus, here session 2, rather than with the
    // fixed 10 by 20 cell. That is also why a focus without a session leaves a row unmeasured.
    const auto measuredBy = session(2)->terminal()->cell();
    const PaneFrames expected(row50, mainRoom, measuredBy, chrome, 8);
    EXPECT_EQ(model.mainPaneFrames().at(id(50)), expected);
    EXPECT_EQ(session(2)->terminal()->target(), expected.terminals().at(id(2)).size());
    EXPECT_EQ(session(4)->terminal()->target(), expected.terminals().at(id(4)).size());
    EXPECT_EQ(session(3)->terminal()->target(), std::nullopt); // shown in a window of its own
    EXPECT_EQ(session(5)->terminal()->target(), std::nullopt);

    // Fractions are keyed by the path to a branch: the empty path is the root divider, and the
    // path through the second child is the one between panes 3 and 4.
    struct Case {
        const char* name;
        std::unordered_map<PaneTree::Path, double> fractions;
        Uuid tree;
        bool changes;
    };
    // A fraction must lie strictly between 0 and 1 and its path must end at a branch. In the last
    // case the root's 1.5 is dropped while 0.25 for the inner divider is taken, so one bad entry
    // does not void the others.
    const std::vector<Case> cases{
        {"zero", {{path({}), 0.0}}, id(50), false},
        {"one", {{path({}), 1.0}}, id(50), false},
        {"past one", {{path({}), 1.5}}, id(50), false},
        {"a path to a pane", {{path({first}), 0.3}}, id(50), false},
        {"a tree that is not joined", {{path({}), 0.3}}, id(99), false},
        {"one good among bad", {{path({}), 1.5}, {path({second}), 0.25}}, id(50), true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto rows = model.joined();
        // Settling again before the edit makes sure that row 50 has frames, so their absence
        // afterwards can be put down to the edit.
        model.settleJoined({1000, 600}, {});
        model.setFractions(each.fractions, each.tree);
        EXPECT_EQ(model.joined() != rows, each.changes);
        // Frames of a changed row no longer match its fractions, so they must go; a rejected edit
        // must not cost the row its frames.
        EXPECT_EQ(model.mainPaneFrames().contains(id(50)), !each.changes);
    }
    // Reads the inner branch after the loop. The accepted edit was the last case, and the cases
    // share this model, so its 0.25 is still there.
    const auto* inner = model.joined().trees[0].root.asBranch()->second().asBranch();
    EXPECT_EQ(inner->fraction, 0.25);
}

// Covers both ways repairJoined() can go: the model's own repair, which drops closed panes from
// rows and sizes those left, and an installed hook that replaces it.
TEST_F(AppModelPanesWindowTests, TheModelsOwnRepairAndTheShellsHook) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> closed;
        bool roomKnown;
        bool survivorDetached;
        std::optional<std::vector<Uuid>> row;   // the row's panes after; none: it ended
        std::map<std::uint8_t, Room> sized;     // the views given a size by the repair
    };
    const std::vector<Case> cases{
        {"valid rows", {}, true, false, ids({2, 3, 4}), {}},
        {"a pane of three closed", {4}, true, false, ids({2, 3}), {{2, Room::main}, {3, Room::main}}},
        {"a pane of two closed: the survivor fills the room", {3, 4}, true, false, std::nullopt, {{2, Room::main}}},
        {"the survivor is in a window of its own", {3, 4}, true, true, std::nullopt, {}},
        {"no room yet", {4}, false, false, ids({2, 3}), {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::remove_all(state());
        auto& model = launchWithRow50();
        // The repair asks this hook which panes have windows of their own. It must be set before
        // the repair runs, or the survivor would be sized for the main room.
        if (each.survivorDetached)
            model.detachedPanes = [] { return std::unordered_set<Uuid>{id(2)}; };
        // Naming all three panes as detached records the room and the frames but sets no target. A
        // target found afterwards can then come from the repair alone.
        if (each.roomKnown)
            model.settleJoined({1000, 600}, {id(2), id(3), id(4)}); // measures, sizes nothing
        const auto kept = model.mainPaneFrames();
        for (const auto number : each.closed)
            static_cast<void>(model.close(session(number), false));
        model.repairJoined();

        EXPECT_EQ(model.joined().trees.empty(), !each.row);
        if (each.row) {
            EXPECT_EQ(model.joined().trees[0].panes(), *each.row);
            // A changed row is measured again when the room is known; an unchanged one keeps its frames.
            EXPECT_EQ(model.mainPaneFrames().contains(id(50)), each.roomKnown);
            // With nothing closed the frames must be equal to the earlier ones, not merely
            // present.
            if (each.closed.empty()) {
                EXPECT_EQ(model.mainPaneFrames(), kept);
            }
        } else {
            EXPECT_TRUE(model.mainPaneFrames().empty());
        }
        for (const auto& [pane, target] : targets()) {
            const auto sized = std::ranges::find_if(each.sized, [&](const auto& entry) { return id(entry.first) == pane; });
            if (sized == each.sized.end()) {
                EXPECT_EQ(target, std::nullopt) << pane.uuidString();
                continue;
            }
            // The tree id 99 is arbitrary: terminals are looked up by pane, so the id does not
            // enter the size. With 3 and 4 closed this gives pane 2 the whole 1000 by 600 less the
            // chrome.
            const auto row = model.joined().tree(pane).value_or(PaneTree(id(99), PaneTree::Node::pane(pane), pane));
            // Session 2 is closed in none of the cases, so its cell is at hand for the expected
            // size of each pane.
            const auto expected = PaneFrames(row, mainRoom, session(2)->terminal()->cell(), chrome, 8).terminals().at(pane).size();
            EXPECT_EQ(target, expected) << pane.uuidString();
        }
    }

    // Once the shell's repair is installed it alone runs, once per call.
    fs::remove_all(state());
    auto& model = launchWithARow();
    int repairs = 0;
    // The hook just counts and repairs nothing, so unchanged rows prove that the model's own
    // repair did not run as well.
    model.onRepairJoined = [&] { ++repairs; };
    static_cast<void>(model.close(session(4), false));
    const auto rows = model.joined();
    model.repairJoined();
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(model.joined(), rows);
}

// Takes the step that the tests above leave out: from a target to the allocation GTK makes, and on
// to the rows and columns the shell is told.
TEST_F(AppModelPanesWindowTests, ViewsTakeTheirTargetsAndTheirProgramsTheGrid) {
    storeProject(projectFolder());
    // The uneven split of 0.4 makes session 1 narrower than session 2, about 400 against 600, so
    // swapped targets would show in the column counts.
    storeSessions({terminal(1, projectFolder()), terminal(2, projectFolder())}, id(1),
                  JoinedRows({PaneTree(id(50), right(0.4, pane(1), pane(2)), id(1))}));
    auto& model = launch();
    // The layout callback refers to this list, so it is declared before the container. It also
    // keeps session 2 and its view alive after the close below, while that view is still a child.
    const std::vector<AppModel::SessionPointer> shown = model.sessions(); // held past their closing
    // A container that allocates each view at its target, side by side.
    ManualLayout container;
    // Views without a target get 200 by 200, which gives them a usable allocation before the first
    // settling.
    container.onLayout = [&](double, double) {
        double x = 0;
        for (const auto& each : shown) {
            const auto size = each->terminal()->target().value_or(Size{200, 200});
            ManualLayout::place(*each->terminal(), {x, 0, size.width, size.height});
            x += size.width;
        }
    };
    for (const auto& each : model.sessions())
        container.add(*each->terminal());
    Gtk::Window window;
    window.set_default_size(1280, 800);
    window.set_child(container);
    window.present();
    // The shells are started once the view is mapped, so they begin with a view that has been laid
    // out.
    ASSERT_TRUE(spinUntil([&] { return session(2)->terminal()->get_mapped(); }));
    for (const auto& each : model.sessions()) {
        each->start(std::nullopt, {"HOME=" + home().string(), "PATH=/usr/bin:/bin", "SHELL=/bin/sh", "LANG=C.UTF-8"});
        // The first byte shows that the shell is running, and so able to answer when asked for its
        // grid.
        ASSERT_TRUE(spinUntil([&] { return each->lastByteAt().has_value(); }));
    }
    // The program's grid, as it reads it, and the view's allocation agree with the target.
    const auto agree = [&](const AppModel::SessionPointer& each) { return readsItsGrid(each, home()); };
    // A new target reaches the program through GTK's layout and then the terminal, some turns of
    // the main loop later. The comparison is therefore repeated for up to ten seconds instead of
    // being made once.
    const auto settledSizes = [&](std::initializer_list<std::uint8_t> numbers) {
        for (const auto number : numbers) {
            SCOPED_TRACE(number);
            EXPECT_TRUE(spinUntil([&] { return agree(session(number)); }, 10s));
        }
    };

    model.settleJoined({1000, 600}, {});
    settledSizes({1, 2});
    EXPECT_LT(session(1)->terminal()->columns(), session(2)->terminal()->columns());

    // The row ends: the pane left stands alone in the whole room.
    static_cast<void>(model.close(session(2), false));
    model.repairJoined();
    // Measured with session 1's own cell, since session 2 is closed by now. The target must grow
    // from the 0.4 share to the full room.
    const auto alone = PaneFrames(PaneTree(id(99), PaneTree::Node::pane(id(1)), id(1)), mainRoom,
                                  session(1)->terminal()->cell(), chrome, 8);
    EXPECT_EQ(session(1)->terminal()->target(), alone.terminals().at(id(1)).size());
    settledSizes({1});
}

// resizeTo() tells whether the size differed from the present one. A repeated size gives false,
// and a difference of one pixel in one direction is enough for true.
TEST_F(AppModelPanesWindowTests, ResizingAViewLeavesAnEqualSizeAlone) {
    auto view = TimestampedTerminalView::lumvane();
    EXPECT_FALSE(view->resizeTo({0, 0})); // its allocation before any target
    EXPECT_TRUE(view->resizeTo({300, 200}));
    EXPECT_FALSE(view->resizeTo({300, 200}));
    EXPECT_TRUE(view->resizeTo({300, 201}));
    EXPECT_EQ(view->target(), (Size{300, 201}));
}

} // namespace
} // namespace lumvane
