#include "LumvaneCore/Commands/ShortcutMapPress.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

// A press without an action scrolls when it is a reading key, else closes the map. The key's own
// reading of the modifiers wins over `held` when there is a key.
ShortcutMapPress unboundPress(const std::optional<Key>& key, std::optional<std::uint16_t> code, Modifiers held) {
    if (!code && key)
        code = lumvane::code(key->key);
    if (!code)
        return ShortcutMapPress::closeOnly();
    const auto step = mapScroll(*code, key ? key->modifiers : held);
    return step ? ShortcutMapPress::scroll(*step) : ShortcutMapPress::closeOnly();
}

} // namespace

ShortcutMapPress ShortcutMapPress::of(const std::optional<Key>& key, std::optional<std::uint16_t> code,
                                      Modifiers held, bool isRepeat, bool mapIsUp, const Keymap& keymap) {
    const std::optional<Action> action = key ? keymap.action(*key) : std::nullopt;
    // Holding the map's own chord must not toggle the map over and over.
    if (action == Action::shortcutMap && isRepeat)
        return drop();
    if (!mapIsUp)
        return route();
    if (action == Action::shortcutMap)
        return route();
    if (action)
        return closeThenRoute();
    return unboundPress(key, code, held);
}

} // namespace lumvane

std::size_t std::hash<lumvane::ShortcutMapPress>::operator()(const lumvane::ShortcutMapPress& press) const noexcept {
    std::size_t seed = press.value.index();
    if (const auto* scroll = std::get_if<lumvane::ShortcutMapPress::Scroll>(&press.value))
        lumvane::hashCombine(seed, scroll->step);
    return seed;
}
