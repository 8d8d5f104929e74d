#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "LumvaneCore/ProgramOutput/WaitingNotice.h"

namespace lumvane {

// The state a session is shown in.
enum class SessionState { waiting, working, idle, ended, stopped };

inline constexpr std::array allSessionStates{SessionState::waiting, SessionState::working, SessionState::idle,
                                             SessionState::ended, SessionState::stopped};

// The word shown for the state.
std::string_view said(SessionState state);
// For a waiting session the words of why it waits (the plain word when that is unknown); every other
// state says its own word whatever the edge.
std::string_view said(SessionState state, std::optional<WaitingNotice::Edge> edge);

} // namespace lumvane
