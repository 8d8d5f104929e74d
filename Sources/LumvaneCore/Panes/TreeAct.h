#pragma once

#include <array>

namespace lumvane {

// Whether a pane-tree action can act on a place, and why not. Only the refusal reasons are here
// so far; the answers themselves come with the availability rules.
struct TreeAct {
    enum class Reason {
        noSession,      // nothing to act on, or the tree's focus is none of its panes
        notJoined,      // the row has a single pane
        aloneInProject, // no neighbouring row to join with
        tooNarrow,      // no width for another pane
        tooShort,       // no height for another pane
        depthBound,     // the tree would grow past PaneTree::maximumDepth
        inItsOwnWindow, // the row, or its neighbour, is in a window of its own
        noNeighbour,    // no pane in the asked heading
        notHere,        // the action does not act on this place
        listFocused,    // a local control such as the session list holds the keyboard
    };
    static constexpr std::array allReasons{
        Reason::noSession,  Reason::notJoined,      Reason::aloneInProject, Reason::tooNarrow,
        Reason::tooShort,   Reason::depthBound,     Reason::inItsOwnWindow, Reason::noNeighbour,
        Reason::notHere,    Reason::listFocused,
    };
};

} // namespace lumvane
