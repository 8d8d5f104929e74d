#include "LumvaneCore/Commands/ChordRouter.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

std::optional<Action> ChordRouter::actionOf(const std::optional<Key>& key) const {
    const ChordReader::Reading reading = reader.read(key);
    const auto* found = std::get_if<ChordReader::Reading::ActionCase>(&reading.value);
    return found ? std::optional{found->action} : std::nullopt;
}

std::optional<ChordRouter::Routing> ChordRouter::routeWithoutPerforming(Action action, bool panelInFront,
                                                                       bool isARepeat) {
    if (panelInFront) {
        // Moving between panes means nothing behind a panel; detaching and the waiting walk are
        // the panel's own chords.
        if (focusHeading(action))
            return Routing::declined(action);
        if (belongsToAPanelInFront(action))
            return Routing::notOurs();
    }
    // A repeat of an action that does not repeat is swallowed.
    if (isARepeat && !allowsKeyRepeat(action))
        return Routing::handled();
    return std::nullopt;
}

} // namespace lumvane

std::size_t std::hash<lumvane::ChordRouter::Routing>::operator()(
    const lumvane::ChordRouter::Routing& routing) const noexcept {
    std::size_t seed = routing.value.index();
    if (const auto* declined = std::get_if<lumvane::ChordRouter::Routing::Declined>(&routing.value))
        lumvane::hashCombine(seed, declined->action);
    return seed;
}
