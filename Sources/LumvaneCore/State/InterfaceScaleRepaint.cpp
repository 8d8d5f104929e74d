/*
 * Repaints registered views when the size differs, storing it first so that scale() is already
 * current.
 */
#include "LumvaneCore/State/InterfaceScaleRepaint.h"

namespace lumvane {

bool InterfaceScaleRepaint::update(InterfaceScale scale) {
    if (scale == scale_) return false;
    scale_ = scale;
    painters_.repaint();
    return true;
}

} // namespace lumvane
