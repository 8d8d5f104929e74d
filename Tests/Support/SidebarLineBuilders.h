/*
 * Builds sidebar rows and lines by hand from small numbers. A number gives both the id and the
 * position, so two sessions in one list need different numbers.
 */
#pragma once

#include <string>
#include <vector>

#include "LumvaneCore/SessionList/SessionList.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane::testing {

inline SessionList::Row row(std::uint8_t number, const std::string& title) {
    SessionList::Row made;
    made.id = id(number);
    made.title = title;
    made.position = number;
    return made;
}

// One session's line.
inline SessionList::Line single(std::uint8_t number, const std::string& title) {
    SessionList::Line line;
    line.rows = {row(number, title)};
    line.position = number;
    return line;
}

// A joined line of sessions side by side, focused on `focus`; its tree's id is 200 + the first.
inline SessionList::Line joined(const std::vector<std::pair<std::uint8_t, std::string>>& sessions,
                                std::uint8_t focus) {
    SessionList::Line line;
    PaneTree::Node root = pane(sessions.back().first);
    // Built from the right, each earlier pane wrapping what stands so far: 1, 2, 3 become 1 beside
    // (2 beside 3). The sessions must not be empty.
    for (auto at = sessions.rbegin() + 1; at != sessions.rend(); ++at)
        root = right(0.5, pane(at->first), std::move(root));
    for (const auto& [number, title] : sessions)
        line.rows.push_back(row(number, title));
    // The first number must be 55 or less for the sum to fit a byte: 3 gives 203.
    line.tree = PaneTree(id(static_cast<std::uint8_t>(200 + sessions.front().first)), std::move(root), id(focus));
    line.position = sessions.front().first;
    return line;
}

} // namespace lumvane::testing
