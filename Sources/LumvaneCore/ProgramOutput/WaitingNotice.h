#pragma once

#include <array>

namespace lumvane {

// Everything about the banner posted when a session starts waiting for the user.
struct WaitingNotice {
    // Why a waiting session waits; it chooses the words said for the session and its banner.
    enum class Edge { permission, question, auth, finished, failed };

    static constexpr std::array allEdges{Edge::permission, Edge::question, Edge::auth, Edge::finished,
                                         Edge::failed};
};

} // namespace lumvane
