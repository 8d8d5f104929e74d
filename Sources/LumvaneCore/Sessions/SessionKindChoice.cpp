/*
 * Maps kinds to digit keys and back by their shared index, and changes the current choice by step
 * or by direct pick, reporting whether it changed.
 */
#include "LumvaneCore/Sessions/SessionKindChoice.h"

#include <algorithm>

#include "LumvaneCore/Foundation/StepThrough.h"

namespace lumvane {
namespace {

// Must follow the order of kinds: claude is at index 1, so it pairs with two.
constexpr std::array<PhysicalKey, SessionKindChoice::kinds.size()> digits{
    PhysicalKey::one, PhysicalKey::two, PhysicalKey::three, PhysicalKey::four, PhysicalKey::five};

// Gives the size of kinds when the kind isn't listed, which keyChoosing catches with its range
// check.
std::size_t position(SessionKind kind) {
    return static_cast<std::size_t>(
        std::find(SessionKindChoice::kinds.begin(), SessionKindChoice::kinds.end(), kind) -
        SessionKindChoice::kinds.begin());
}

} // namespace

std::optional<PhysicalKey> SessionKindChoice::keyChoosing(SessionKind kind) {
    const std::size_t at = position(kind);
    if (at >= digits.size())
        return std::nullopt;
    return digits[at];
}

std::optional<SessionKind> SessionKindChoice::kindChosenBy(PhysicalKey key) {
    const auto found = std::find(digits.begin(), digits.end(), key);
    if (found == digits.end())
        return std::nullopt;
    return kinds[static_cast<std::size_t>(found - digits.begin())];
}

bool SessionKindChoice::move(int by) {
    const auto target = stepThrough(kinds, kind, by);
    if (!target)
        return false;
    kind = *target;
    return true;
}

// Picking the current kind again returns false, so a caller can tell that nothing changed.
bool SessionKindChoice::choose(SessionKind chosen) {
    if (chosen == kind)
        return false;
    kind = chosen;
    return true;
}

} // namespace lumvane
