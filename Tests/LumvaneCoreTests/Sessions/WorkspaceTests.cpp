/*
 * Checks how a single workspace keeps its projects in order and without repeats while they are
 * moved, inserted, added and removed.
 */
#include "LumvaneCore/Sessions/Workspace.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), d = Uuid::random();

TEST(WorkspaceTests, MovesAHeldProjectSoThatItEndsAtTheIndex) {
    struct Case { Uuid project; std::ptrdiff_t index; bool moved; std::vector<Uuid> after; };
    // index is where the project ends after it has been taken out: a to 2 turns a, b, c into b, c,
    // a. An index of 3 is already too large, as three projects end at 2.
    const Case cases[] = {
        {a, 2, true, {b, c, a}}, {c, 0, true, {c, a, b}}, {b, 1, false, {a, b, c}},
        {a, 3, false, {a, b, c}}, {a, -1, false, {a, b, c}}, {d, 0, false, {a, b, c}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The loop variable c hides the project id c, so the id needs its qualified name.
        Workspace workspace(Uuid::random(), "", {a, b, ::lumvane::c});
        EXPECT_EQ(workspace.move(c.project, c.index), c.moved);
        EXPECT_EQ(workspace.projects, c.after);
    }
}

TEST(WorkspaceTests, InsertsAndAddsOnlyWhatItDoesNotHold) {
    Workspace workspace(Uuid::random(), "", {a, b});
    EXPECT_FALSE(workspace.insert(a, 0));
    // Unlike move, insert brings an index out of range to the nearest end: 99 appends and -5 puts
    // first.
    EXPECT_TRUE(workspace.insert(c, 99));
    EXPECT_TRUE(workspace.insert(d, -5));
    EXPECT_EQ(workspace.projects, (std::vector<Uuid>{d, a, b, c}));
    workspace.add(a);
    workspace.remove(b);
    EXPECT_EQ(workspace.projects, (std::vector<Uuid>{d, a, c}));
    EXPECT_EQ(workspace.index(c), 2u);
    EXPECT_EQ(workspace.index(b), std::nullopt);
}

} // namespace
} // namespace lumvane
