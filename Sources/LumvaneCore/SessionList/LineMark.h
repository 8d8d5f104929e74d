#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/SessionState.h"

namespace lumvane {

// The mark at the start of a list line: a waiting session outranks a working one.
enum class LineMark { blank, ring, dot };
inline constexpr std::array allLineMarks{LineMark::blank, LineMark::ring, LineMark::dot};

// `dot` at the first waiting state, else `ring` when any is working, else `blank`.
LineMark lineMark(std::span<const SessionState> states);

// The first session, in the given order, whose state is waiting.
std::optional<Uuid> firstWaiting(std::span<const Uuid> sessions,
                                 const std::function<SessionState(const Uuid&)>& state);

} // namespace lumvane
