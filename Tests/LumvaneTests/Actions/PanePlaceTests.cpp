// Where a pane-tree action acts, over session lists made of plain values.

#include <gtest/gtest.h>

#include <optional>

#include "Lumvane/Actions/PanePlace.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

// Holds the inputs of PanePlace::place as plain members, so a test changes the one it is about and
// asks through at().
class PanePlaceTests : public ::testing::Test {
protected:
    // One project of a joined row of 1 and 2, then 3 alone, then 4 alone; a second project of 5.
    PanePlaceTests()
        : joined_({tree(1, right(0.5, pane(1), pane(2)), 1)}),
          list_({group(1, {1, 2, 3, 4}), group(2, {5})}, nullptr, nullptr, joined_) {}

    // Asks for the place of a pane given by its small number; nullopt stands for no pane at all.
    // The room is 900 by 600 with cells of 8 by 16, which the expected frames must repeat.
    TreeAct::Place at(std::optional<std::uint8_t> pane, const WindowRound::Window& host = WindowRound::Window::main(),
                      bool gone = false) const {
        return PanePlace::place(pane ? std::optional(id(*pane)) : std::nullopt, host, gone,
                                {joined_, list_, detached_, frames_, Rect(0, 0, 900, 600), Size(8, 16), panelInFront_});
    }

    // Declared before list_ because members are initialised in this order and list_ is built from
    // it.
    JoinedRows joined_;
    SessionList list_;
    DetachedSessions detached_;
    // Empty unless a test sets it, and then no window reports a layout, so the frames have to be
    // computed from the room.
    std::function<std::optional<PaneFrames>(const WindowRound::Window&, const PaneTree&)> frames_;
    bool panelInFront_ = false;
};

TEST_F(PanePlaceTests, ARowOfTheMainWindowWithTheRowItWouldJoin) {
    const struct {
        std::uint8_t pane;
        std::vector<Uuid> row;
        std::optional<std::vector<Uuid>> neighbour;
        bool neighbourAbove;
    } cases[] = {
        {2, ids({1, 2}), ids({3}), false},    // the joined row, focused on the pane asked, joins the line below
        {3, ids({3}), ids({4}), false},
        {4, ids({4}), ids({3}), true},        // the group's last line joins the line above
        {5, ids({5}), std::nullopt, false},   // alone in its project
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.pane));
        const TreeAct::Place place = at(c.pane);
        ASSERT_TRUE(std::holds_alternative<TreeAct::Place::Main>(place.value));
        const TreeAct::Context& context = *place.context();
        EXPECT_EQ(context.tree.panes(), c.row);
        EXPECT_EQ(context.tree.focus, id(c.pane));
        // Reduced to pane ids so that a missing neighbour compares as nullopt, as for pane 5.
        EXPECT_EQ(context.neighbour ? std::optional(context.neighbour->panes()) : std::nullopt, c.neighbour);
        EXPECT_EQ(context.neighbourAbove, c.neighbourAbove);
        // True for pane 5 as well, which has no neighbour.
        EXPECT_TRUE(context.neighbourInProject);
        EXPECT_FALSE(context.detached);
        EXPECT_EQ(context.frames, PaneFrames(context.tree, Rect(0, 0, 900, 600), Size(8, 16), JoinedPaneView::chrome,
                                             JoinedPaneView::gutter))
            << "a row not laid out yet stands in the main window's room";
    }
}

TEST_F(PanePlaceTests, NothingWithoutAPaneAndAClosedWindowOnceItsHostIsGone) {
    EXPECT_TRUE(std::holds_alternative<TreeAct::Place::Nothing>(at(std::nullopt).value));
    // Pane 3 has a place in the main window in the test above; here the gone flag alone changes
    // the answer.
    EXPECT_TRUE(std::holds_alternative<TreeAct::Place::ClosedWindow>(at(3, WindowRound::Window::main(), true).value));
    EXPECT_TRUE(std::holds_alternative<TreeAct::Place::Nothing>(at(3, WindowRound::Window::settings()).value));
}

TEST_F(PanePlaceTests, ASessionWindowsRowAsItsWindowLaidItOut) {
    // 400 by 300 differs from the fixture's 900 by 600 room, so equal frames can only have come
    // from the window's own layout.
    const PaneFrames laidOut(tree(1, right(0.5, pane(1), pane(2)), 2), Rect(0, 0, 400, 300), Size(8, 16),
                             JoinedPaneView::chrome, JoinedPaneView::gutter);
    // Answers for window 7 alone, so the result also shows that the host asked about is handed
    // through.
    frames_ = [&](const WindowRound::Window& host, const PaneTree&) -> std::optional<PaneFrames> {
        if (host == WindowRound::Window::session(7))
            return laidOut;
        return std::nullopt;
    };
    panelInFront_ = true;
    // Kept in a variable because get_if below returns a pointer into it.
    const TreeAct::Place place = at(2, WindowRound::Window::session(7));
    const auto* window = std::get_if<TreeAct::Place::SessionWindow>(&place.value);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->window, 7u);
    EXPECT_EQ(window->context.tree.focus, id(2));
    EXPECT_EQ(window->context.frames, laidOut);
    EXPECT_TRUE(window->context.detached);
    EXPECT_TRUE(window->context.panelInFront);
    EXPECT_FALSE(window->context.neighbour.has_value()) << "a session window joins nothing";
}

} // namespace
} // namespace lumvane
