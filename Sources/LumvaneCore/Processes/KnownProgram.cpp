/*
 * Hashes the name and then the aliases in list order, the same fields equality compares.
 */
#include "LumvaneCore/Processes/KnownProgram.h"

#include "LumvaneCore/Foundation/HashCombine.h"

std::size_t std::hash<lumvane::KnownProgram>::operator()(const lumvane::KnownProgram& program) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, program.name);
    for (const auto& alias : program.aliases)
        lumvane::hashCombine(seed, alias);
    return seed;
}
