/*
 * Builds session lists from small projects and checks the numbered lines they show, then the
 * lookups, steps, folds and replacements that read those lines. The fixture's list serves the
 * common cases, and tests needing another shape build their own from the same helpers. In the
 * expectations s1 is id(1) and its title t1, project P1 has id(101), and the joined row's tree has
 * id(201).
 */
#include "LumvaneCore/SessionList/SessionList.h"

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::down;
using testing::group;
using testing::id;
using testing::pane;
using testing::right;
using testing::tree;

// A line cut down to what the cases compare: the last id byte of each row, the line's number, and
// whether it carries a tree. Sessions whose ids share a last byte would look alike here, so the
// ids in use must differ in it.
struct Shown {
    std::vector<std::uint8_t> rows;
    std::int64_t position;
    bool joined;
};

// Checks on the way that each row carries its line's number, so the panes of a joined row share
// one position. This must be EXPECT, as ASSERT works only in functions returning void.
std::vector<Shown> shown(const SessionList& list) {
    std::vector<Shown> all;
    for (const auto& line : list.lines()) {
        Shown one{{}, line.position, line.tree.has_value()};
        for (const auto& row : line.rows) {
            EXPECT_EQ(row.position, line.position);
            one.rows.push_back(row.id.bytes()[15]);
        }
        all.push_back(one);
    }
    return all;
}

// The ASSERT on the size leaves this helper before the loop can index past the shorter vector. It
// does not end the calling test, which goes on to its next check.
void expectShown(const SessionList& list, const std::vector<Shown>& expected) {
    const auto lines = shown(list);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(lines[index].rows, expected[index].rows);
        EXPECT_EQ(lines[index].position, expected[index].position);
        EXPECT_EQ(lines[index].joined, expected[index].joined);
    }
}

// A: s1, s2; B: a joined row of s3, s4, s5 (focus s4), then s6; C: no sessions.
class SessionListTests : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so projects and joined must stay
    // above list, which is built from them.
    std::vector<ProjectSessions> projects{group(1, {1, 2}), group(2, {3, 4, 5, 6}), group(3, {})};
    JoinedRows joined{{tree(1, right(0.5, pane(3), down(0.5, pane(4), pane(5))), 4)}};
    SessionList list{projects, nullptr, nullptr, joined};
};

TEST_F(SessionListTests, NumbersLinesAcrossGroupsAndShowsAJoinedRowAsOneLine) {
    expectShown(list, {{{1}, 1, false}, {{2}, 2, false}, {{3, 4, 5}, 3, true}, {{6}, 4, false}});
    ASSERT_EQ(list.groups.size(), 3u);
    EXPECT_EQ(list.groups[1].title, "P2");
    // Rows count sessions while lines count what is shown: P2 has four rows but two lines.
    EXPECT_EQ(list.groups[1].rows.size(), 4u);
    EXPECT_TRUE(list.groups[2].lines.empty());
    // A joined line answers with its focused pane, s4, not its first, and takes its identity from
    // the tree, not from a session.
    const auto& joinedLine = list.groups[1].lines[0];
    EXPECT_EQ(joinedLine.focus(), id(4));
    EXPECT_EQ(joinedLine.id(), SessionList::Line::ID::joined(id(201)));
    EXPECT_EQ(list.groups[0].lines[1].id(), SessionList::Line::ID::session(id(2)));
    EXPECT_EQ(list.groups[0].rows[1].title, "t2");
    EXPECT_EQ(list.groups[0].rows[1].directory, "/work/s2");
    EXPECT_EQ(list.workspace, std::nullopt);
}

// A joined row holds only while its panes stand next to each other, in tree order, within one
// project; otherwise its sessions fall back to plain lines. With s1, s2, s3 listed and panes 1 and
// 3 joined, s2 lies between them and three lines result. A pane that is not listed is dropped:
// panes 2, 3 and 9 leave 2 and 3, which still make one line.
TEST_F(SessionListTests, ShowsOnlyTheRowsTheRepairLeaves) {
    struct Case { std::string name; std::vector<ProjectSessions> projects; JoinedRows joined; std::vector<Shown> lines; };
    const Case cases[] = {
        {"panes out of the list order", {group(1, {1, 2, 3})}, JoinedRows({tree(1, right(0.5, pane(3), pane(1)), 1)}),
         {{{1}, 1, false}, {{2}, 2, false}, {{3}, 3, false}}},
        {"a session between the panes", {group(1, {1, 2, 3})}, JoinedRows({tree(1, right(0.5, pane(1), pane(3)), 1)}),
         {{{1}, 1, false}, {{2}, 2, false}, {{3}, 3, false}}},
        {"a pane outside the list", {group(1, {1, 2, 3})},
         JoinedRows({tree(1, right(0.5, pane(2), right(0.5, pane(3), pane(9))), 2)}),
         {{{1}, 1, false}, {{2, 3}, 2, true}}},
        {"a session of another project", {group(1, {1, 2}), group(2, {3})},
         JoinedRows({tree(1, right(0.5, pane(2), pane(3)), 2)}), {{{1}, 1, false}, {{2}, 2, false}, {{3}, 3, false}}},
        // s1 stands in both projects and belongs to the first: its second appearance is a line
        // of its own, never the start of A's joined row reaching past B's end.
        {"a session met twice", {group(1, {1, 2}), group(2, {3, 1})},
         JoinedRows({tree(1, right(0.5, pane(1), pane(2)), 1)}),
         {{{1, 2}, 1, true}, {{3}, 2, false}, {{1}, 3, false}}},
        {"a session twice in its project", {group(1, {1, 2, 1})}, JoinedRows({tree(1, right(0.5, pane(1), pane(2)), 2)}),
         {{{1, 2}, 1, true}, {{1}, 2, false}}},
        {"no projects", {}, JoinedRows(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectShown(SessionList(c.projects, nullptr, nullptr, c.joined), c.lines);
    }
}

TEST_F(SessionListTests, AGivenNameWinsOverTheAutomaticTitle) {
    std::vector<ProjectSessions> named{group(1, {1, 2})};
    // The spaces round the name are trimmed, so the title below is "Mine".
    ASSERT_TRUE(named[0].sessions[0].rename("  Mine "));
    // Written straight to the field, past rename: an empty given name still counts as given, so
    // the title is empty and not t2.
    named[0].sessions[1].givenName = "";
    const SessionList titled(named, nullptr, nullptr, JoinedRows());
    EXPECT_EQ(titled.groups[0].rows[0].title, "Mine");
    EXPECT_EQ(titled.groups[0].rows[1].title, "");
    EXPECT_EQ(SessionList::Row(named[0].sessions[0], 7, "/work").position, 7);
}

TEST_F(SessionListTests, FoldsEveryGroupHoldingSessionsInEachWorkspaceThatShowsIt) {
    const Uuid first = id(250), second = id(251);
    WorkspaceList workspaces = *WorkspaceList::restoring(
        {Workspace(first, "", {id(101), id(102), id(103)}), Workspace(second, "", {id(102), id(104)})}, second);
    const std::vector<ProjectSessions> across{group(1, {1}), group(2, {2}), group(3, {}), group(4, {4})};
    // The list shows only the groups of the selected workspace, while the third argument supplies
    // the projects of both.
    const SessionList inWorkspace({group(2, {2}), group(4, {4})}, &workspaces, &across, JoinedRows());
    EXPECT_EQ(inWorkspace.workspace, second);
    // Folds come from the wider project list and both workspaces, not just the groups on show: P1
    // folds in the first workspace though this list lacks it. P2 stands in both and gives two
    // pairs; P3 holds no sessions and gives none.
    EXPECT_EQ(inWorkspace.foldable, (ShutGroups::Folds{{id(101), first}, {id(102), first}, {id(102), second},
                                                       {id(104), second}}));
    EXPECT_EQ(list.foldable, (ShutGroups::Folds{{id(101), std::nullopt}, {id(102), std::nullopt}}));
    EXPECT_TRUE(SessionList({}, nullptr, nullptr, JoinedRows()).foldable.empty());
}

TEST_F(SessionListTests, FindsLinesAndSessionsByNumber) {
    // The pointer leads into the list's own groups, so it must not outlive the list.
    EXPECT_EQ(list.lineContaining(id(5)), &list.groups[1].lines[0]);
    EXPECT_EQ(list.lineContaining(id(9)), nullptr);
    struct Case { std::int64_t position; std::optional<Uuid> focus; };
    const Case cases[] = {{0, std::nullopt}, {1, id(1)}, {3, id(4)}, {4, id(6)}, {5, std::nullopt}, {-3, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(list.sessionAt(c.position), c.focus);
    }
    const SessionList joinedFirst({group(1, {1, 2, 3})}, nullptr, nullptr,
                                  JoinedRows({tree(1, right(0.5, pane(1), right(0.5, pane(2), pane(3))), 3)}));
    EXPECT_EQ(joinedFirst.sessionAt(1), id(3));
    // A session listed twice is found where it stands first.
    const SessionList twice({group(1, {2, 1}), group(2, {3, 1})}, nullptr, nullptr, JoinedRows());
    EXPECT_EQ(twice.lineContaining(id(1)), &twice.groups[0].lines[1]);
    EXPECT_EQ(twice.projectOf(SidebarSelection::session(id(1))), id(101));
    EXPECT_EQ(twice.sessionAfter(id(1)), id(3));
}

TEST_F(SessionListTests, NamesProjectsTitlesStripsAndWindowTitles) {
    EXPECT_EQ(list.projectOf(SidebarSelection::session(id(5))), id(102));
    EXPECT_EQ(list.projectOf(SidebarSelection::session(id(9))), std::nullopt);
    // A project selection is answered as long as the list has that group, even when it holds no
    // sessions.
    EXPECT_EQ(list.projectOf(SidebarSelection::project(id(103))), id(103));
    EXPECT_EQ(list.projectOf(SidebarSelection::project(id(109))), std::nullopt);
    EXPECT_EQ(list.titleOver(id(6)), "P2");
    EXPECT_EQ(list.titleOver(id(9)), std::nullopt);
    EXPECT_EQ(list.stripOver(id(2)), PaneStrip("t2", "/work/s2"));
    EXPECT_EQ(list.stripOver(id(9)), std::nullopt);
    EXPECT_EQ(list.windowTitleOf(id(5)), "t3 \u00B7 t4 \u00B7 t5");
    EXPECT_EQ(list.windowTitleOf(id(1)), "t1");
    EXPECT_EQ(list.windowTitleOf(id(9)), std::nullopt);
}

TEST_F(SessionListTests, StepsThroughLinesAndStopsWithoutWrapping) {
    struct Case { std::optional<std::uint8_t> from; std::optional<std::uint8_t> after; std::optional<std::uint8_t> before; };
    // Stepping goes by line, so s3 and s5 have the same neighbours, and a joined line is entered
    // at its focus: before s6 comes s4.
    const Case lines[] = {{1, 2, std::nullopt}, {3, 6, 2}, {5, 6, 2}, {6, std::nullopt, 4}, {9, std::nullopt, std::nullopt},
                          {std::nullopt, std::nullopt, std::nullopt}};
    const auto idOf = [](std::optional<std::uint8_t> n) { return n ? std::optional<Uuid>(id(*n)) : std::nullopt; };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.from.value_or(0));
        EXPECT_EQ(list.sessionAfter(idOf(c.from)), idOf(c.after));
        EXPECT_EQ(list.sessionBefore(idOf(c.from)), idOf(c.before));
    }

    const auto header = [](std::uint8_t n) { return SidebarSelection::project(id(static_cast<std::uint8_t>(100 + n))); };
    const auto on = [](std::uint8_t n) { return SidebarSelection::session(id(n)); };
    // A joined line is one stop, at its focus, and P3's header is a stop although nothing stands
    // under it.
    EXPECT_EQ(list.stops(), (std::vector<SidebarSelection>{header(1), on(1), on(2), header(2), on(4), on(6), header(3)}));
    EXPECT_EQ(list.selectionBefore(header(1)), std::nullopt);
    EXPECT_EQ(list.selectionAfter(on(2)), header(2));
    EXPECT_EQ(list.selectionAfter(header(2)), on(4));
    // s5 is not a stop itself, so the step starts from its whole line and reaches s6, not s4.
    EXPECT_EQ(list.selectionAfter(on(5)), on(6));
    EXPECT_EQ(list.selectionBefore(on(3)), header(2));
    EXPECT_EQ(list.selectionAfter(header(3)), std::nullopt);
    EXPECT_EQ(list.selectionAfter(on(9)), std::nullopt);
    EXPECT_EQ(list.selectionAfter(std::nullopt), std::nullopt);

    EXPECT_EQ(list.isAvailable(Action::nextSession, header(3)), false);
    EXPECT_EQ(list.isAvailable(Action::previousSession, header(3)), true);
    EXPECT_EQ(list.isAvailable(Action::nextSession, std::nullopt), false);
    // No value, unlike false, means the list gives no verdict on this action.
    EXPECT_EQ(list.isAvailable(Action::newSession, on(1)), std::nullopt);
}

TEST_F(SessionListTests, ReplacementsStayInTheGroup) {
    const SessionList pair({group(1, {1, 2}), group(2, {3}), group(3, {4, 5})}, nullptr, nullptr,
                           JoinedRows({tree(1, right(0.5, pane(4), pane(5)), 5)}));
    struct Case { std::uint8_t leaving; std::optional<Uuid> replacement; };
    // The next session in the group takes over, and for the last one the session before it: s1
    // gives s2, s2 gives s1. Within a joined line the other pane takes over. s3 is alone and gets
    // nothing, although other groups have sessions.
    const Case cases[] = {{1, id(2)}, {2, id(1)}, {3, std::nullopt}, {5, id(4)}, {4, id(5)}, {9, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.leaving));
        EXPECT_EQ(pair.sessionReplacing(id(c.leaving)), c.replacement);
    }
    EXPECT_EQ(pair.projectReplacing(id(101)), id(102));
    EXPECT_EQ(pair.projectReplacing(id(103)), id(102));
    EXPECT_EQ(pair.projectReplacing(id(109)), std::nullopt);
    EXPECT_EQ(SessionList({group(1, {1})}, nullptr, nullptr, JoinedRows()).projectReplacing(id(101)), std::nullopt);
}

TEST_F(SessionListTests, FindsTheNextWaitingSessionRoundTheList) {
    std::vector<ProjectSessions> waiting = projects;
    (void)waiting[0].sessions[1].waiting(true);
    (void)waiting[1].sessions[3].waiting(true);
    const SessionList some(waiting, nullptr, nullptr, joined);
    EXPECT_TRUE(some.isAnyoneWaiting());
    EXPECT_FALSE(list.isAnyoneWaiting());
    EXPECT_EQ(some.waitingSessionAfter(std::nullopt), id(2));
    EXPECT_EQ(some.waitingSessionAfter(id(2)), id(6));
    // Past the last waiting session the search begins again at the top; an unknown session, like
    // none at all, also starts there.
    EXPECT_EQ(some.waitingSessionAfter(id(6)), id(2));
    EXPECT_EQ(some.waitingSessionAfter(id(9)), id(2));
    EXPECT_EQ(list.waitingSessionAfter(id(1)), std::nullopt);
    (void)waiting[1].sessions[3].waiting(false);
    // With s6 no longer waiting, the search comes round to s2, so the answer can be the very
    // session it started from.
    EXPECT_EQ(SessionList(waiting, nullptr, nullptr, joined).waitingSessionAfter(id(2)), id(2));
}

TEST_F(SessionListTests, AListOfEmptyGroupsIsNotEmpty) {
    // The joined row's sessions stand in neither group, so it yields no line. The two headers
    // alone keep the list from being empty.
    const SessionList headers({group(1, {}), group(2, {})}, nullptr, nullptr, joined);
    EXPECT_FALSE(headers.isEmpty());
    EXPECT_TRUE(SessionList().isEmpty());
    EXPECT_TRUE(headers.lines().empty());
    EXPECT_TRUE(headers.rows().empty());
    EXPECT_EQ(headers.sessionAt(1), std::nullopt);
    EXPECT_EQ(headers.stops().size(), 2u);
    EXPECT_NE(std::hash<SessionList>{}(headers), std::hash<SessionList>{}(list));
}

} // namespace
} // namespace lumvane
