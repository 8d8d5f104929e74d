/*
 * Marks the offered actions in a bit set and then walks the full action list, so duplicates
 * collapse and the input order has no effect.
 */
#include "LumvaneCore/Commands/PaletteAvailability.h"

#include <bitset>

namespace lumvane {

std::vector<Action> PaletteAvailability::resolve(std::span<const Action> actions, bool fullScreenAtInvocation,
                                                 bool ownsSheet, bool hostAvailable) {
    if (!hostAvailable)
        return {};
    std::bitset<actionCount> offered;
    for (const Action action : actions)
        offered.set(ordinal(action));
    // Both conditions are needed: a sheet alone does not add full screen when it was not offered
    // at opening.
    if (ownsSheet && fullScreenAtInvocation)
        offered.set(ordinal(Action::toggleFullScreen));
    std::vector<Action> resolved;
    for (const Action action : allActions) {
        if (offered.test(ordinal(action)))
            resolved.push_back(action);
    }
    return resolved;
}

} // namespace lumvane
