/*
 * Builds the hint for an area without a session from the current keymap and key labels, and hashes
 * it field by field.
 */
#include "LumvaneCore/Panes/EmptyPane.h"

#include <utility>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

std::optional<EmptyPane::Start> EmptyPane::Start::bound(Action action, std::string title, const Keymap& keymap,
                                                        const KeyLabels& labels) {
    // No key means no hint at all, whereas a key whose label is empty still gives a hint with its
    // title.
    const auto key = keymap[action];
    if (!key) return std::nullopt;
    return Start{labels.text(*key), std::move(title)};
}

EmptyPane::EmptyPane(const Keymap& keymap, const KeyLabels& labels)
    : start(Start::bound(Action::newSession, "New session", keymap, labels)) {}

} // namespace lumvane

std::size_t std::hash<lumvane::EmptyPane::Start>::operator()(const lumvane::EmptyPane::Start& start) const noexcept {
    // Covers the same fields as the defaulted equality; a field added to the struct belongs here
    // too.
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
