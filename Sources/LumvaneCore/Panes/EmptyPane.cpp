#include "LumvaneCore/Panes/EmptyPane.h"

#include "LumvaneCore/Foundation/HashCombine.h"

std::size_t std::hash<lumvane::EmptyPane::Start>::operator()(const lumvane::EmptyPane::Start& start) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, start.keys);
    lumvane::hashCombine(seed, start.title);
    return seed;
}

std::size_t std::hash<lumvane::EmptyPane>::operator()(const lumvane::EmptyPane& pane) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, pane.name);
    lumvane::hashCombine(seed, pane.start);
    return seed;
}
