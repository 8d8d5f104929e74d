/*
 * Hashes a selection from the variant's index and the id, so a project and a session sharing an id
 * start from different seeds.
 */
#include "LumvaneCore/SessionList/SidebarSelection.h"

#include "LumvaneCore/Foundation/HashCombine.h"

std::size_t std::hash<lumvane::SidebarSelection>::operator()(const lumvane::SidebarSelection& selection) const noexcept {
    std::size_t seed = selection.value.index();
    std::visit([&](const auto& target) { lumvane::hashCombine(seed, target.id); }, selection.value);
    return seed;
}
