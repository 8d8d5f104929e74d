/*
 * Checks how moving a line yields a new session order for its project, and how that order is then
 * applied to a flat collection of items. A request goes through moving or movingDropped, which
 * answer with a Move or with nothing when the order would not change or the request is invalid.
 * The Move names the project and the full order of its sessions, and applied rearranges just the
 * items it names.
 */
#include "LumvaneCore/SessionList/SessionOrder.h"

#include <memory>

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

namespace lumvane {
namespace {

using testing::group;
using testing::id;
using testing::pane;
using testing::right;
using testing::tree;

std::vector<Uuid> ids(const std::vector<std::uint8_t>& numbers) {
    std::vector<Uuid> all;
    for (const auto n : numbers) all.push_back(id(n));
    return all;
}

// A: s1, the joined s2, s3, s4, then s5; B: s6 alone.
const SessionOrder order(SessionList({group(1, {1, 2, 3, 4, 5}), group(2, {6})}, nullptr, nullptr,
                                     JoinedRows({tree(1, right(0.5, pane(2), right(0.5, pane(3), pane(4))), 3)})));

// Indexes count lines, not sessions: P1 has s1 at 0, the joined row at 1 and s5 at 2. The index
// given to moving is the line's final place, so 2 is the end and 3 is refused. movingDropped takes
// a gap between the lines as they stand, so the end is gap 3. For the joined row at 1, gap 2 is
// its own lower edge and moves nothing.
TEST(SessionOrderTests, MovesWholeLinesWithinTheirGroup) {
    struct Case { std::string name; std::optional<SessionOrder::Move> move; std::optional<std::vector<std::uint8_t>> sessions; };
    const Case cases[] = {
        {"joined line down past a plain line", order.moving(id(3), MoveDirection::down), {{1, 5, 2, 3, 4}}},
        {"joined line up", order.moving(id(4), MoveDirection::up), {{2, 3, 4, 1, 5}}},
        {"first line up", order.moving(id(1), MoveDirection::up), std::nullopt},
        {"last line down", order.moving(id(5), MoveDirection::down), std::nullopt},
        {"a group of one line", order.moving(id(6), MoveDirection::down), std::nullopt},
        {"unknown session", order.moving(id(9), MoveDirection::up), std::nullopt},
        {"to the end", order.moving(id(1), id(101), 2), {{2, 3, 4, 5, 1}}},
        {"to its own index", order.moving(id(1), id(101), 0), std::nullopt},
        {"past the end", order.moving(id(1), id(101), 3), std::nullopt},
        {"below the start", order.moving(id(1), id(101), -1), std::nullopt},
        {"session of another project", order.moving(id(6), id(101), 0), std::nullopt},
        {"project not in the list", order.moving(id(1), id(109), 1), std::nullopt},
        {"dropped at the top", order.movingDropped(id(5), id(101), 0), {{5, 1, 2, 3, 4}}},
        {"dropped at the end", order.movingDropped(id(1), id(101), 3), {{2, 3, 4, 5, 1}}},
        {"dropped next to itself", order.movingDropped(id(2), id(101), 2), std::nullopt},
        {"dropped past the gaps", order.movingDropped(id(2), id(101), 4), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be ASSERT: once both sides agree, a present move guarantees that the expected
        // sessions can be read below.
        ASSERT_EQ(c.move.has_value(), c.sessions.has_value());
        if (c.move) {
            EXPECT_EQ(c.move->project, id(101));
            EXPECT_EQ(c.move->sessions, ids(*c.sessions));
        }
    }
}

// The slots held by the named items are refilled in the move's order, and other items keep their
// places. For the move 2, 1 over 1a, 7b, 2a, 8b the slots are 0 and 2, which receive 2a and 1a. An
// id in the move that matches no item is skipped.
TEST(SessionOrderTests, AMovePermutesOnlyTheMovedSlots) {
    // Items named by their session: a number, and a tag telling two items of one id apart.
    using Item = std::pair<std::uint8_t, char>;
    const auto idOf = [](const Item& item) { return id(item.first); };
    struct Case { std::string name; std::vector<std::uint8_t> move; std::vector<Item> items; std::vector<Item> after; };
    const Case cases[] = {
        {"interleaved projects", {2, 1}, {{1, 'a'}, {7, 'b'}, {2, 'a'}, {8, 'b'}}, {{2, 'a'}, {7, 'b'}, {1, 'a'}, {8, 'b'}}},
        {"items missing", {3, 2, 1}, {{1, 'a'}, {9, 'x'}, {3, 'a'}}, {{3, 'a'}, {9, 'x'}, {1, 'a'}}},
        // Two items of one id are both kept, in their order, in the slots of that id's place.
        {"an id held twice", {2, 1}, {{1, 'a'}, {1, 'b'}, {2, 'a'}}, {{2, 'a'}, {1, 'a'}, {1, 'b'}}},
        {"nothing moved", {4}, {{1, 'a'}}, {{1, 'a'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionOrder::Move move{id(101), ids(c.move)};
        EXPECT_EQ(move.applied(c.items, idOf), c.after);
    }

    std::vector<std::unique_ptr<std::uint8_t>> owned;
    // Filled one by one, since an initializer list would have to copy its elements and unique_ptr
    // cannot be copied.
    for (const std::uint8_t n : {1, 7, 2}) owned.push_back(std::make_unique<std::uint8_t>(n));
    // Items that can only be moved must work too, so applied may not copy them while rearranging.
    const auto moved = SessionOrder::Move{id(101), ids({2, 1})}.applied(
        std::move(owned), [](const std::unique_ptr<std::uint8_t>& item) { return id(*item); });
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(*moved[0], 2);
    EXPECT_EQ(*moved[1], 7);
    EXPECT_EQ(*moved[2], 1);
}

} // namespace
} // namespace lumvane
