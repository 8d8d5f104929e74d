/*
 * Gives the x-coordinate at which the blank header part ends, an exclusive bound for `contains`,
 * and hashes a list's standing.
 */
#include "LumvaneCore/SessionList/BlankHeader.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

double BlankHeader::end(const List& list) {
    if (const auto* pinned = std::get_if<List::Pinned>(&list.value)) {
        // With a column edge of 240 and a card edge of 248 the blank part ends at 248, so the
        // strip between them counts too.
        return std::max(pinned->columnEdge, pinned->cardEdge);
    }
    if (const auto* floating = std::get_if<List::Floating>(&list.value)) return floating->layerEdge;
    // A hidden list leaves no blank part: no x from 0 up is below 0.
    return 0;
}

} // namespace lumvane

std::size_t std::hash<lumvane::BlankHeader::List>::operator()(const lumvane::BlankHeader::List& list) const noexcept {
    using List = lumvane::BlankHeader::List;
    std::size_t seed = list.value.index();
    if (const auto* pinned = std::get_if<List::Pinned>(&list.value)) {
        lumvane::hashCombine(seed, pinned->columnEdge);
        lumvane::hashCombine(seed, pinned->cardEdge);
    } else if (const auto* floating = std::get_if<List::Floating>(&list.value)) {
        lumvane::hashCombine(seed, floating->layerEdge);
    }
    return seed;
}
