/*
 * Hashes a process in two ways: the mark stays the same across reads, while the full identity's
 * hash also takes in the parent, leadership and state flags, which can change during its life.
 */
#include "LumvaneCore/Processes/ProcessIdentity.h"

#include "LumvaneCore/Foundation/HashCombine.h"

std::size_t std::hash<lumvane::ProcessIdentity::Mark>::operator()(
    const lumvane::ProcessIdentity::Mark& mark) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, mark.pid);
    lumvane::hashCombine(seed, mark.startedAt);
    return seed;
}

std::size_t std::hash<lumvane::ProcessIdentity>::operator()(
    const lumvane::ProcessIdentity& identity) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, identity.pid);
    lumvane::hashCombine(seed, identity.parent);
    lumvane::hashCombine(seed, identity.startedAt);
    lumvane::hashCombine(seed, identity.leads.value_or(0));
    // Keeps an absent leads apart from a stored 0, which value_or alone would merge.
    lumvane::hashCombine(seed, identity.leads.has_value());
    lumvane::hashCombine(seed, identity.isDefunct);
    lumvane::hashCombine(seed, identity.isEnding);
    return seed;
}
