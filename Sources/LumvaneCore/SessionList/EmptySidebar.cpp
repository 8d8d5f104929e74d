/*
 * Builds the hint under the empty sidebar's title from the keymap once, so a changed keymap needs
 * a new `EmptySidebar`.
 */
#include "LumvaneCore/SessionList/EmptySidebar.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

std::string wordsFor(const Keymap& keymap) {
    // Without a key for new projects there is nothing to name, so a plain sentence stands in.
    const auto key = keymap[Action::newProject];
    return key ? key->description() + " makes one." : "Nothing here yet.";
}

} // namespace

EmptySidebar::EmptySidebar(const Keymap& keymap) : words(wordsFor(keymap)) {}

} // namespace lumvane

std::size_t std::hash<lumvane::EmptySidebar>::operator()(const lumvane::EmptySidebar& sidebar) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, sidebar.title);
    lumvane::hashCombine(seed, sidebar.words);
    return seed;
}
