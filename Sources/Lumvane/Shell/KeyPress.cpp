/*
 * Joins a press's physical key with its held modifiers, giving none without a code or a table
 * entry.
 */
#include "Lumvane/Shell/KeyPress.h"

#include "LumvaneCore/Commands/PhysicalKey.h"

namespace lumvane {

std::optional<Key> KeyPress::key() const {
    if (!code)
        return std::nullopt;
    const auto physical = physicalKey(*code);
    if (!physical)
        return std::nullopt;
    return Key{*physical, held};
}

} // namespace lumvane
