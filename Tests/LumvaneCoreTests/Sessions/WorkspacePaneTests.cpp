/*
 * Checks the memory of which session each workspace last showed. An entry is stored under a
 * workspace id and tested against the session list at each lookup, and the last line of the list
 * answers when the entry is absent or stale.
 */
#include "LumvaneCore/Sessions/WorkspacePane.h"

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::down;
using testing::group;
using testing::id;
using testing::pane;
using testing::tree;

const Uuid here = Uuid::random();
const Uuid there = Uuid::random();

TEST(WorkspacePaneTests, ComesBackToTheSessionLastShownWhileTheListHoldsIt) {
    // The last line is a joined row of 3 and 4, standing for its focus, 4.
    const SessionList list({group(1, {1}), group(2, {2, 3, 4})}, nullptr, nullptr,
                           JoinedRows({tree(1, down(0.5, pane(3), pane(4)), 4)}));
    WorkspacePane memory;
    EXPECT_EQ(memory.session(here, list), id(4));

    memory.remember(id(2), here);
    memory.remember(id(1), there);
    EXPECT_EQ(memory.session(here, list), id(2));
    EXPECT_EQ(memory.session(there, list), id(1));

    // A session closed since falls back to the last line.
    memory.remember(id(9), here);
    EXPECT_EQ(memory.session(here, list), id(4));
    memory.remember(id(2), here);
    memory.remember(std::nullopt, here);
    EXPECT_EQ(memory.session(here, list), id(4));
    memory.forget(there);
    EXPECT_EQ(memory.session(there, list), id(4));
    // Equality with a new memory shows that remembering nullopt for here erased its entry instead
    // of storing an empty one.
    EXPECT_EQ(memory, WorkspacePane());

    EXPECT_EQ(memory.session(here, SessionList()), std::nullopt);
    // A group without sessions offers no last line, so the answer is empty as for an empty list.
    EXPECT_EQ(memory.session(here, SessionList({group(1, {})}, nullptr, nullptr, JoinedRows())), std::nullopt);
}

} // namespace
} // namespace lumvane
