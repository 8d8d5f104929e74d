#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/MoveDirection.h"
#include "LumvaneCore/SessionList/SessionList.h"

namespace lumvane {

// Moves of whole lines within their project's group, worked out on a list: a joined line moves
// as one block, and a session never leaves its joined line this way.
struct SessionOrder {
    // A project's sessions in their order after a move.
    struct Move {
        Uuid project;
        std::vector<Uuid> sessions;

        // The items reordered to follow the move: the slots of the moved sessions' items keep
        // their places in the whole list and only their contents change, in the move's order.
        // Items of other projects never move, and no item is ever lost or repeated, even when
        // two items share an id. Items are moved, never copied.
        template <typename Item, typename Id>
        std::vector<Item> applied(std::vector<Item> items, Id&& id) const {
            std::unordered_map<Uuid, std::size_t> rank;
            for (std::size_t index = 0; index < sessions.size(); ++index) rank.emplace(sessions[index], index);
            std::vector<std::size_t> slots;
            for (std::size_t index = 0; index < items.size(); ++index) {
                if (rank.contains(id(items[index]))) slots.push_back(index);
            }
            std::vector<std::size_t> filled = slots;
            std::stable_sort(filled.begin(), filled.end(), [&](std::size_t a, std::size_t b) {
                return rank.at(id(items[a])) < rank.at(id(items[b]));
            });
            std::vector<Item> taken;
            taken.reserve(filled.size());
            for (const std::size_t index : filled) taken.push_back(std::move(items[index]));
            for (std::size_t slot = 0; slot < slots.size(); ++slot) items[slots[slot]] = std::move(taken[slot]);
            return items;
        }

        friend bool operator==(const Move&, const Move&) = default;
    };

    SessionList list;

    explicit SessionOrder(SessionList list) : list(std::move(list)) {}

    // The line holding the session, in the project's group, moved to the line index.
    std::optional<Move> moving(const Uuid& session, const Uuid& project, std::ptrdiff_t position) const;
    // The same line dropped into a gap between the group's lines.
    std::optional<Move> movingDropped(const Uuid& session, const Uuid& project, std::ptrdiff_t gap) const;
    // The line holding the session one line up or down in its own group.
    std::optional<Move> moving(const Uuid& session, MoveDirection direction) const;

    friend bool operator==(const SessionOrder&, const SessionOrder&) = default;

private:
    struct Found {
        const SessionList::Group* group;
        std::size_t line;
    };
    std::optional<Found> find(const Uuid& session, const Uuid& project) const;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SessionOrder::Move> {
    std::size_t operator()(const lumvane::SessionOrder::Move& move) const noexcept;
};
