#include "LumvaneCore/Panes/TreeChange.h"

#include "LumvaneCore/Foundation/HashCombine.h"

std::size_t std::hash<lumvane::TreeChange::Window>::operator()(const lumvane::TreeChange::Window& window) const noexcept {
    // The panes are a set: their hashes are summed so that the order a set happens to keep
    // does not matter.
    std::size_t panes = 0;
    for (const auto& pane : window.panes) panes += std::hash<lumvane::Uuid>{}(pane);
    std::size_t seed = 0;
    lumvane::hashCombine(seed, window.id);
    lumvane::hashCombine(seed, panes);
    lumvane::hashCombine(seed, window.focus);
    return seed;
}
