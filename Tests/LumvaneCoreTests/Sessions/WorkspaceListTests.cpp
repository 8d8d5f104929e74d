/*
 * Checks an ordered list of workspaces: how it is restored, titled, stepped through and edited,
 * and what it answers about moves. Most tests build a fresh Three and act on its list, so the
 * lines of one test build on each other while the tests stay independent. Calls that find nothing
 * to do answer false or an empty optional, and several checks confirm that the current workspace
 * or the project order then stayed as it was. Positions shown to a person count from 1, while
 * indexes into workspaces() and into a project list count from 0.
 */
#include "LumvaneCore/Sessions/WorkspaceList.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

// Random project ids, made once per run and shared by the tests below. Compare them only for
// equality, since their values and order differ from run to run.
const Uuid p = Uuid::random(), q = Uuid::random(), r = Uuid::random(), s = Uuid::random();

// Workspaces A, B and C, A current unless told otherwise.
struct Three {
    // q stands in both A and B, which is what makes isHeldElsewhere(q) true and isHeldElsewhere(p)
    // false further down.
    Workspace a{Uuid::random(), "", {p, q}};
    Workspace b{Uuid::random(), "Bee", {q}};
    Workspace c{Uuid::random(), "", {}};
    // Must stay below a, b and c: members are initialised in the order they are declared, and this
    // one reads the other three. The dereference relies on restoring giving a value, which it does
    // for a list that is not empty.
    WorkspaceList list = *WorkspaceList::restoring({a, b, c}, a.id);
};

TEST(WorkspaceListTests, RestoringDropsRepeatsAndFallsBackToTheFirst) {
    const Uuid id = Uuid::random(), other = Uuid::random();
    // The first entry with an id wins, so "again" is dropped, and p, q, p shrinks to p, q. The
    // random current id matches neither entry, so the first one becomes current.
    const auto list = WorkspaceList::restoring(
        {Workspace(id, "one", {p, q, p}), Workspace(id, "again", {}), Workspace(other, "two", {r})}, Uuid::random());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->workspaces().size(), 2u);
    EXPECT_EQ(list->workspaces()[0], Workspace(id, "one", {p, q}));
    EXPECT_EQ(list->currentID(), id);
    EXPECT_EQ(WorkspaceList::restoring({Workspace(id, "", {}), Workspace(other, "", {})}, other)->currentIndex(), 1u);
    // With no workspaces nothing could be current, so the answer is no list at all rather than an
    // empty one.
    EXPECT_EQ(WorkspaceList::restoring({}, std::nullopt), std::nullopt);
}

TEST(WorkspaceListTests, TitlesShowTheNameOrThePosition) {
    Three three;
    auto& list = three.list;
    EXPECT_EQ(list.currentTitle(), "Workspace 1");
    EXPECT_EQ(list.displayTitle(three.b.id), "Bee");
    // An unnamed workspace shows its present position: C is third here and becomes "Workspace 2"
    // once B is removed below.
    EXPECT_EQ(list.displayTitle(three.c.id), "Workspace 3");
    EXPECT_EQ(list.displayTitle(Uuid::random()), std::nullopt);
    EXPECT_EQ(list.paletteTitle(3), "Workspace 3");
    // Palette positions run from 1 to 3 here, so 0 and 4 lie just outside at either end.
    EXPECT_EQ(list.paletteTitle(0), std::nullopt);
    EXPECT_EQ(list.paletteTitle(4), std::nullopt);
    EXPECT_EQ(list.workspaceAt(2), three.b.id);
    EXPECT_TRUE(list.isDrawn());
    ASSERT_TRUE(list.remove(three.b.id));
    EXPECT_EQ(list.displayTitle(three.c.id), "Workspace 2");
    EXPECT_FALSE(WorkspaceList(three.a).isDrawn());
}

TEST(WorkspaceListTests, StepsStopAtTheEnds) {
    Three three;
    auto& list = three.list;
    EXPECT_EQ(list.workspaceBefore(three.a.id), std::nullopt);
    EXPECT_EQ(list.workspaceAfter(three.c.id), std::nullopt);
    EXPECT_EQ(list.workspaceAfter(Uuid::random()), std::nullopt);
    EXPECT_FALSE(list.goToPrevious());
    EXPECT_EQ(list.currentID(), three.a.id);
    EXPECT_TRUE(list.goToNext());
    EXPECT_TRUE(list.goToNext());
    EXPECT_EQ(list.currentID(), three.c.id);
    EXPECT_FALSE(list.goToNext());
    EXPECT_TRUE(list.goToPrevious());
    EXPECT_EQ(list.currentID(), three.b.id);
    // Selecting the workspace that is already current answers false, the same as an unknown id.
    EXPECT_FALSE(list.select(three.b.id));
    EXPECT_FALSE(list.select(Uuid::random()));
    EXPECT_TRUE(list.select(three.a.id));
}

TEST(WorkspaceListTests, AnswersTheAvailabilityOfWorkspaceActionsOnly) {
    Three three;
    // first is the answer with A current, last the one with C current. An empty optional means the
    // list does not answer for that action at all; false means it does, but the action is not
    // possible now.
    struct Case { Action action; std::optional<bool> first; std::optional<bool> last; };
    const Case cases[] = {
        {Action::newWorkspace, true, true},       {Action::workspaceSettings, true, true},
        {Action::nextWorkspace, true, false},     {Action::previousWorkspace, false, true},
        {Action::selectWorkspace1, false, true},  {Action::selectWorkspace2, true, true},
        {Action::selectWorkspace3, true, false},  {Action::selectWorkspace4, false, false},
        {Action::selectWorkspace9, false, false}, {Action::newSession, std::nullopt, std::nullopt},
        {Action::selectSession1, std::nullopt, std::nullopt},
    };
    // A copy, so that selecting C in it leaves A current in three.list and both ends can be
    // checked side by side.
    WorkspaceList last = three.list;
    ASSERT_TRUE(last.select(three.c.id));
    for (const auto& c : cases) {
        SCOPED_TRACE(title(c.action));
        EXPECT_EQ(three.list.isAvailable(c.action), c.first);
        EXPECT_EQ(last.isAvailable(c.action), c.last);
    }
    EXPECT_FALSE(three.list.canGoToWorkspaceAt(1));
    EXPECT_TRUE(three.list.canGoToWorkspaceAt(3));
    EXPECT_FALSE(three.list.canGoToWorkspaceAt(0));
}

TEST(WorkspaceListTests, ArrivesFromTheSideTheWorkspaceStandsOn) {
    Three three;
    // C stands after A and so arrives trailing; once C is current, A stands before it and arrives
    // leading. The current workspace and an unknown one have no side.
    EXPECT_EQ(three.list.arriving(three.c.id), WorkspaceSlide::Arriving::trailing);
    EXPECT_EQ(three.list.arriving(three.a.id), std::nullopt);
    EXPECT_EQ(three.list.arriving(Uuid::random()), std::nullopt);
    ASSERT_TRUE(three.list.select(three.c.id));
    EXPECT_EQ(three.list.arriving(three.a.id), WorkspaceSlide::Arriving::leading);
}

TEST(WorkspaceListTests, AddsWorkspacesWithGivenOrProposedNames) {
    WorkspaceList lone(Workspace(Uuid::random(), "", {p}));
    const Workspace proposed = lone.addProposed();
    // Adding a second workspace also changed the first: its empty name has become the written name
    // "Workspace 1".
    EXPECT_EQ(lone.workspaces()[0].name, "Workspace 1");
    EXPECT_EQ(proposed.name, "Workspace 2");
    EXPECT_EQ(lone.currentID(), proposed.id);
    EXPECT_TRUE(proposed.projects.empty());

    WorkspaceList named(Workspace(Uuid::random(), "Workspace 2", {}));
    named.add("Workspace 3");
    // A third workspace would be "Workspace 3", but that name is taken, so 4 is proposed.
    EXPECT_EQ(named.addProposed().name, "Workspace 4");
    // add keeps the spaces it is given, whereas rename trims them.
    const Workspace spaced = named.add("  kept as given ");
    EXPECT_EQ(spaced.name, "  kept as given ");
    EXPECT_EQ(named.current(), spaced);
    EXPECT_EQ(WorkspaceList::proposedName(12), "Workspace 12");
}

TEST(WorkspaceListTests, RenamesWithATrimmedName) {
    Three three;
    EXPECT_TRUE(three.list.rename(three.b.id, "  Work\n"));
    EXPECT_EQ(three.list.displayTitle(three.b.id), "Work");
    // A blank name still answers true, as the workspace is known, but the old name stays. Only the
    // unknown id below gives false.
    EXPECT_TRUE(three.list.rename(three.b.id, " \t "));
    EXPECT_EQ(three.list.displayTitle(three.b.id), "Work");
    EXPECT_FALSE(three.list.rename(Uuid::random(), "x"));
}

TEST(WorkspaceListTests, RemovingKeepsACurrentWorkspace) {
    // Indexes into A, B, C and an unknown id.
    struct Case { std::size_t current; std::size_t removed; bool removes; std::size_t nowCurrent; };
    // Removing the current B makes A current, the one before it. Removing the current A, with none
    // before it, makes B current. When A goes while C is current, C stays current although its
    // index falls from 2 to 1, which is why ids are compared.
    const Case cases[] = {{1, 1, true, 0}, {0, 0, true, 1}, {2, 0, true, 2}, {0, 3, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        Three three;
        const std::vector<Uuid> ids{three.a.id, three.b.id, three.c.id, Uuid::random()};
        (void)three.list.select(ids[c.current]);
        EXPECT_EQ(three.list.remove(ids[c.removed]).has_value(), c.removes);
        EXPECT_EQ(three.list.currentID(), ids[c.nowCurrent]);
    }
    Three three;
    // The removed workspace's projects come back, including q, which B still holds.
    EXPECT_EQ(three.list.remove(three.a.id), (std::vector<Uuid>{p, q}));
    WorkspaceList only(three.a);
    // The last workspace cannot be removed, so a list keeps a current one.
    EXPECT_EQ(only.remove(three.a.id), std::nullopt);
}

TEST(WorkspaceListTests, AddsAndDropsProjects) {
    Three three;
    auto& list = three.list;
    EXPECT_FALSE(list.addProject(p));
    EXPECT_TRUE(list.addProject(r));
    EXPECT_TRUE(list.addProject(p, three.c.id));
    EXPECT_FALSE(list.addProject(p, Uuid::random()));
    EXPECT_EQ(list.current().projects, (std::vector<Uuid>{p, q, r}));

    struct Case { std::vector<Uuid> dropped; std::ptrdiff_t gap; std::vector<Uuid> shown; std::vector<Uuid> added;
                  std::vector<Uuid> after; };
    // gap counts places among the shown projects and is turned into a place in the full order.
    // With only q shown, gap 0 is just before q, so r and s land after the hidden p: p, r, s, q. A
    // gap of -1, or a shown project the workspace does not hold, puts the new ones at the end. In
    // the first case p is held already and is skipped.
    const Case cases[] = {
        {{r, p}, 1, {p, q}, {r}, {p, r, q}},
        {{r, s}, 2, {p, q}, {r, s}, {p, q, r, s}},
        {{r, s}, 0, {q}, {r, s}, {p, r, s, q}},
        {{r}, 0, {s}, {r}, {p, q, r}},
        {{r}, -1, {p}, {r}, {p, q, r}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        WorkspaceList two = *WorkspaceList::restoring({Workspace(Uuid::random(), "", {p, q})}, std::nullopt);
        EXPECT_EQ(two.addProjects(c.dropped, c.gap, c.shown), c.added);
        EXPECT_EQ(two.current().projects, c.after);
    }
}

TEST(WorkspaceListTests, MovesProjectsBetweenWorkspacesAndRemovesThem) {
    Three three;
    auto& list = three.list;
    EXPECT_TRUE(list.isHeldElsewhere(q));
    EXPECT_FALSE(list.isHeldElsewhere(p));
    EXPECT_EQ(list.projectsHeldElsewhere(three.a.id), 1u);
    EXPECT_EQ(list.projectsHeldElsewhere(Uuid::random()), 0u);

    // Three refusals: the target is the current workspace, the current workspace does not hold r,
    // and the target is unknown.
    EXPECT_FALSE(list.wouldMoveProject(p, three.a.id));
    EXPECT_FALSE(list.wouldMoveProject(r, three.b.id));
    EXPECT_FALSE(list.wouldMoveProject(p, Uuid::random()));
    // B holds q already, yet this counts as a move: q leaves A, and B still has it once.
    EXPECT_TRUE(list.wouldMoveProject(q, three.b.id));
    EXPECT_TRUE(list.moveProject(q, three.b.id));
    EXPECT_EQ(list.current().projects, (std::vector<Uuid>{p}));
    EXPECT_EQ(list.workspaces()[1].projects, (std::vector<Uuid>{q}));
    EXPECT_TRUE(list.moveProject(p, three.c.id));
    EXPECT_EQ(list.workspaces()[2].projects, (std::vector<Uuid>{p}));
    EXPECT_FALSE(list.moveProject(p, three.c.id));

    ASSERT_TRUE(list.select(three.c.id));
    ASSERT_TRUE(list.addProject(q));
    // C now holds p and q. The answer is empty for a project it does not hold, false for q, which
    // B still has, and true for p, which is then in no workspace.
    EXPECT_EQ(list.removeProject(r), std::nullopt);
    EXPECT_EQ(list.removeProject(q), false);
    EXPECT_EQ(list.removeProject(p), true);
}

TEST(WorkspaceListTests, FindsWhereAStepOrADropMovesAProject) {
    // The current workspace holds a, h (not shown), b and c.
    const Uuid a = Uuid::random(), h = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    WorkspaceList list(Workspace(Uuid::random(), "", {a, h, b, c}));
    const std::vector<Uuid> shown{a, b, c};
    // A step leads to the full-order index of the shown neighbour, passing over h: b goes up to
    // a's index 0, and a goes down to b's index 2.
    EXPECT_EQ(list.destination(b, MoveDirection::up, shown), 0u);
    EXPECT_EQ(list.destination(a, MoveDirection::down, shown), 2u);
    EXPECT_EQ(list.destination(a, MoveDirection::up, shown), std::nullopt);
    EXPECT_EQ(list.destination(c, MoveDirection::down, shown), std::nullopt);
    EXPECT_EQ(list.destination(h, MoveDirection::up, shown), std::nullopt);
    // s is listed as shown but the workspace does not hold it, so there is no index to step to.
    EXPECT_EQ(list.destination(a, MoveDirection::down, {a, s}), std::nullopt);

    // The gap counts shown rows, and the answer is the index where the project ends up after
    // leaving its old place: a dropped past c ends at 3. Gaps 1 and 2 touch b itself and would
    // move nothing, and gap 4 lies beyond the three rows.
    EXPECT_EQ(list.dropDestination(a, 3, shown), 3u);
    EXPECT_EQ(list.dropDestination(c, 0, shown), 0u);
    EXPECT_EQ(list.dropDestination(b, 1, shown), std::nullopt);
    EXPECT_EQ(list.dropDestination(b, 2, shown), std::nullopt);
    EXPECT_EQ(list.dropDestination(b, 4, shown), std::nullopt);
    EXPECT_TRUE(list.moveProject(c, *list.dropDestination(c, 0, shown)));
    EXPECT_EQ(list.current().projects, (std::vector<Uuid>{c, a, h, b}));
    EXPECT_FALSE(list.moveProject(c, 0));
}

} // namespace
} // namespace lumvane
