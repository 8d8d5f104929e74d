#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The arrangement after a pane-tree edit. So far only the record of a detached window is here;
// the change itself comes with the edits.
struct TreeChange {
    // A session window: one session, or all panes of one joined row.
    struct Window {
        std::uint64_t id = 0; // handed out by the detached sessions, from 1 upward
        std::unordered_set<Uuid> panes;
        Uuid focus;

        friend bool operator==(const Window&, const Window&) = default;
    };
};

} // namespace lumvane

template <>
struct std::hash<lumvane::TreeChange::Window> {
    std::size_t operator()(const lumvane::TreeChange::Window& window) const noexcept;
};
