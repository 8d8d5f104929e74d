#pragma once

#include <cstddef>
#include <vector>

#include "LumvaneCore/Commands/Action.h"

namespace lumvane::testing {

// The nine numbered actions of a run, `selectSession1` to `selectSession9` for example.
inline std::vector<Action> numberedActions(Action first) {
    std::vector<Action> actions;
    for (std::size_t step = 0; step < 9; ++step)
        actions.push_back(static_cast<Action>(ordinal(first) + step));
    return actions;
}

} // namespace lumvane::testing
