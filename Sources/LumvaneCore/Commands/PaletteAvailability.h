#pragma once

#include <span>
#include <vector>

#include "LumvaneCore/Commands/Action.h"

namespace lumvane {

// The actions the command palette offers when it rebuilds its entries while open.
struct PaletteAvailability {
    // The given actions once each, in declaration order; none once the palette's window is gone.
    // While the palette's own sheet is attached, the window stops offering full screen; the
    // full-screen command offered when the palette opened is kept all the same.
    static std::vector<Action> resolve(std::span<const Action> actions, bool fullScreenAtInvocation, bool ownsSheet,
                                       bool hostAvailable);
};

} // namespace lumvane
