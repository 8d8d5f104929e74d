/*
 * Checks a wanted size against the held one first and the applied one second, so a repeated held
 * size never restarts the quiet.
 */
#include "LumvaneCore/Panes/PaneGeometry.h"

namespace lumvane {

PaneGeometry::Next PaneGeometry::wants(Size size) {
    // An empty pending equals no size.
    if (pending == size)
        return Next::stillHeld();
    if (applied) {
        if (size == *applied) {
            pending.reset();
            return Next::nothing();
        }
        pending = size;
        return Next::hold();
    }
    if (waitsForFirstSettle) {
        pending = size;
        return Next::hold();
    }
    applied = size;
    return Next::apply(size);
}

PaneGeometry::Next PaneGeometry::settle() {
    if (!pending) return Next::nothing();
    applied = pending;
    pending.reset();
    return Next::apply(*applied);
}

} // namespace lumvane
