/*
 * Checks keyboard focus in the session list, where a place is a project header or a line. The
 * places come from the list and the folds, and focus can start from a selection, be repaired after
 * the list changes, or move by a count. Focus keeps an identity rather than a position, so the
 * methods take the current list to find out what that identity still means. Most tests share the
 * constant lists and places built below.
 */
#include "LumvaneCore/SessionList/SessionListFocus.h"

#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Item = SessionListFocus::Item;
using LineID = SessionList::Line::ID;

namespace lumvane {

// Declared beside Item's namespace so that GoogleTest can find it; the move test also uses it to
// name its cases.
inline void PrintTo(const Item& item, std::ostream* out) {
    if (const auto* header = std::get_if<Item::Project>(&item.value)) {
        *out << "header ";
        PrintTo(header->id, out);
        return;
    }
    const auto& line = std::get<Item::Row>(item.value).line;
    if (const auto* session = std::get_if<LineID::Session>(&line.value)) {
        *out << "line of ";
        PrintTo(session->id, out);
    } else {
        *out << "joined line ";
        PrintTo(std::get<LineID::Joined>(line.value).id, out);
    }
}

} // namespace lumvane

namespace {

// These constants build on one another and are initialised in the order written, so a new one must
// come after those it uses.
const Uuid p1 = project(1).id;
const Uuid p2 = project(2).id;
const Uuid p3 = project(3).id;

// P1: session 1, then 2 and 3 joined (focus 3); P2: session 4; P3 without sessions.
const JoinedRows joined({tree(1, right(0.5, pane(2), pane(3)), 3)});
const SessionList list({group(1, {1, 2, 3}), group(2, {4}), group(3, {})}, nullptr, nullptr, joined);
const SessionList empty({}, nullptr, nullptr, JoinedRows());
const ShutGroups::Folds open;
const ShutGroups::Folds shutP1{ShutGroups::Fold(p1, std::nullopt)};

const Item headerP1 = Item::project(p1);
const Item headerP2 = Item::project(p2);
const Item headerP3 = Item::project(p3);
const Item line1 = Item::row(LineID::session(id(1)));
// This small tree is built just for its id, which matches the tree in the joined rows; its
// different panes do not matter.
const Item line23 = Item::row(LineID::joined(tree(1, pane(2), 2).id));
const Item line4 = Item::row(LineID::session(id(4)));

// Sets the place directly, without checking it against a list, so tests can start from places that
// are hidden or gone.
SessionListFocus at(const Item& item) {
    SessionListFocus focus;
    focus.item = item;
    return focus;
}

// Open, the list offers six places, among them the header of the project without sessions. Folding
// P1 takes away its two lines and leaves four.
TEST(SessionListFocusTests, FoldedGroupsOfferOnlyTheirHeaders) {
    EXPECT_EQ(SessionListFocus::items(list, open),
              (std::vector{headerP1, line1, line23, headerP2, line4, headerP3}));
    EXPECT_EQ(SessionListFocus::items(list, shutP1), (std::vector{headerP1, headerP2, line4, headerP3}));
    // A fold of another workspace does not fold this list's group.
    const ShutGroups::Folds elsewhere{ShutGroups::Fold(p1, id(90))};
    EXPECT_EQ(SessionListFocus::items(list, elsewhere).size(), 6u);
    EXPECT_TRUE(SessionListFocus::items(empty, open).empty());
}

TEST(SessionListFocusTests, ASelectionFocusesItsPlaceOrItsHeaderOrTheFirstPlace) {
    struct Case {
        const char* name;
        std::optional<SidebarSelection> selection;
        // A reference, so the folds must outlive the table; the shared constants do.
        const ShutGroups::Folds& collapsed;
        std::optional<Item> item;
    };
    const Case cases[] = {
        {"no selection", std::nullopt, open, headerP1},
        {"a session", SidebarSelection::session(id(4)), open, line4},
        {"any pane of a joined row", SidebarSelection::session(id(2)), open, line23},
        {"a project", SidebarSelection::project(p3), open, headerP3},
        {"a session in a folded group", SidebarSelection::session(id(2)), shutP1, headerP1},
        {"an unknown session", SidebarSelection::session(id(9)), open, headerP1},
        {"an unknown project", SidebarSelection::project(id(99)), open, headerP1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SessionListFocus(c.selection, list, c.collapsed).item, c.item);
    }
    // With no places there is nothing to fall back on, so even a valid-looking selection gives no
    // focus.
    EXPECT_EQ(SessionListFocus(SidebarSelection::session(id(1)), empty, open).item, std::nullopt);
}

// A folded line hands focus to its header, since its group still holds it. A line or header that
// the list no longer has goes to the first place instead, and an empty list clears the focus.
TEST(SessionListFocusTests, RepairKeepsTheFocusOnAPlaceTheListStillShows) {
    // Session 4 closed; and sessions 1 and 2 joined, so the plain line of 2 no longer exists.
    const SessionList without4({group(1, {1, 2, 3}), group(2, {}), group(3, {})}, nullptr, nullptr, joined);
    const SessionList rejoined({group(1, {1, 2, 3}), group(2, {4})}, nullptr, nullptr,
                               JoinedRows({tree(2, right(0.5, pane(1), pane(2)), 1)}));
    const Item line2 = Item::row(LineID::session(id(2)));
    struct Case {
        const char* name;
        Item focused;
        const SessionList& list;
        const ShutGroups::Folds& collapsed;
        std::optional<Item> item;
    };
    const Case cases[] = {
        {"still shown", line23, list, open, line23},
        {"its group folded", line23, list, shutP1, headerP1},
        // The first place, not the header of the line's group.
        {"its line gone", line4, without4, open, headerP1},
        {"its line joined to another", line2, rejoined, open, headerP1},
        {"a header still shown", headerP2, list, shutP1, headerP2},
        {"a header whose project left", headerP3, rejoined, open, headerP1},
        {"an empty list", line4, empty, open, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto focus = at(c.focused);
        focus.repair(c.list, c.collapsed);
        EXPECT_EQ(focus.item, c.item);
    }
    // Repair also gives a focus to one that had none, at the first place.
    SessionListFocus none;
    none.repair(list, open);
    EXPECT_EQ(none.item, headerP1);
}

// The open places have positions 0 to 5, with the line of session 4 at position 4. Moves are held
// within that range, so 100 steps from the first header end at the last one.
TEST(SessionListFocusTests, MovesStopAtTheEndsAndSkipHiddenLines) {
    struct Case {
        Item from;
        std::int64_t count;
        const ShutGroups::Folds& collapsed;
        Item to;
    };
    const Case cases[] = {
        {headerP1, 1, open, line1},
        {headerP1, -1, open, headerP1},
        {headerP3, 1, open, headerP3},
        {line23, 1, open, headerP2},
        {headerP2, -1, open, line23},
        {headerP1, 1, shutP1, headerP2},
        {headerP1, 100, open, headerP3},
        {headerP3, -100, open, headerP1},
        {line4, std::numeric_limits<std::int64_t>::max(), open, headerP3},
        {line4, std::numeric_limits<std::int64_t>::min(), open, headerP1},
        // A hidden line is repaired to its header first.
        {line23, 1, shutP1, headerP2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " by " + std::to_string(c.count));
        auto focus = at(c.from);
        focus.move(c.count, list, c.collapsed);
        EXPECT_EQ(focus.item, c.to);
    }
    SessionListFocus none;
    none.move(1, empty, open);
    EXPECT_EQ(none.item, std::nullopt);
}

TEST(SessionListFocusTests, FocusingHeadersAndWhatAPlaceStandsFor) {
    auto focus = at(headerP1);
    // A place the folds hide is refused, and the focus stays where it was.
    EXPECT_FALSE(focus.focus(line1, list, shutP1));
    EXPECT_EQ(focus.item, headerP1);
    EXPECT_TRUE(focus.focus(line23, list, open));
    EXPECT_EQ(focus.item, line23);
    EXPECT_EQ(focus.project(list), p1);
    // A line has a project but offers none for folding; only once its header is focused does
    // foldingProject answer.
    EXPECT_EQ(focus.foldingProject(), std::nullopt);
    // A joined line stands for its tree's focus, not its first row.
    EXPECT_EQ(focus.selection(list), SidebarSelection::session(id(3)));
    focus.focusHeader(list);
    EXPECT_EQ(focus.item, headerP1);
    EXPECT_EQ(focus.foldingProject(), p1);
    EXPECT_EQ(focus.selection(list), SidebarSelection::project(p1));

    EXPECT_EQ(at(line4).selection(list), SidebarSelection::session(id(4)));
    EXPECT_EQ(at(line4).selection(empty), std::nullopt);
    EXPECT_EQ(at(line4).project(empty), std::nullopt);
    // A header carries its project itself, while a line has to be looked up in the list and gives
    // nothing when missing.
    EXPECT_EQ(at(headerP2).project(empty), p2);
    auto gone = at(line4);
    // The group of a missing line cannot be found, so the focus is left unchanged rather than
    // cleared.
    gone.focusHeader(empty);
    EXPECT_EQ(gone.item, line4);
    EXPECT_EQ(SessionListFocus().selection(list), std::nullopt);
    EXPECT_EQ(SessionListFocus().project(list), std::nullopt);
}

} // namespace
