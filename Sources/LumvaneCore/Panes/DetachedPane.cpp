/*
 * Fills a pane's heading and its start entry, tied to Action::detachSession, and hashes the two
 * together.
 */
#include "LumvaneCore/Panes/DetachedPane.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

// A count below 2, zero included, takes the singular heading; the number itself is not kept.
DetachedPane::DetachedPane(const Keymap& keymap, int count, const KeyLabels& labels)
    : heading(count < 2 ? "Session in its own window" : "Sessions in their own window"),
      show(EmptyPane::Start::bound(Action::detachSession, "Show row window", keymap, labels)) {}

} // namespace lumvane

std::size_t std::hash<lumvane::DetachedPane>::operator()(const lumvane::DetachedPane& pane) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, pane.heading);
    lumvane::hashCombine(seed, pane.show);
    return seed;
}
