/*
 * Looks a key press up in the key map and hashes the resulting reading.
 */
#include "LumvaneCore/Commands/ChordReader.h"

namespace lumvane {

ChordReader::Reading ChordReader::read(const std::optional<Key>& key) const {
    if (!key)
        return Reading::notOurs();
    const auto action = keymap.action(*key);
    return action ? Reading::action(*action) : Reading::notOurs();
}

} // namespace lumvane

std::size_t std::hash<lumvane::ChordReader::Reading>::operator()(const lumvane::ChordReader::Reading& reading) const noexcept {
    // The index alone stands for a press that is not ours; a found action is mixed in on top.
    std::size_t seed = reading.value.index();
    if (const auto* action = std::get_if<lumvane::ChordReader::Reading::ActionCase>(&reading.value))
        lumvane::hashCombine(seed, action->action);
    return seed;
}
