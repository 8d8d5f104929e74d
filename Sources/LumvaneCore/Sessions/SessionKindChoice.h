#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "LumvaneCore/Commands/PhysicalKey.h"
#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// The kind chosen for a new session, walked with the arrows or picked by its digit key.
struct SessionKindChoice {
    SessionKind kind = SessionKind::terminal;

    static constexpr std::array kinds = allSessionKinds;

    explicit SessionKindChoice(SessionKind startingAt) : kind(startingAt) {}

    // The digits 1 to 5 choose the kinds in order.
    static std::optional<PhysicalKey> keyChoosing(SessionKind kind);
    static std::optional<SessionKind> kindChosenBy(PhysicalKey key);

    // Moves through the kinds without wrapping round; false when the step leaves them.
    [[nodiscard]] bool move(int by);
    [[nodiscard]] bool choose(SessionKind chosen);

    friend bool operator==(const SessionKindChoice&, const SessionKindChoice&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SessionKindChoice> {
    std::size_t operator()(const lumvane::SessionKindChoice& choice) const noexcept {
        return std::hash<lumvane::SessionKind>{}(choice.kind);
    }
};
