/*
 * Repaints registered views when new options select a different palette, which is stored first
 * because paint bodies read it.
 */
#include "LumvaneCore/State/PaletteRepaint.h"

namespace lumvane {

bool PaletteRepaint::update(DisplayOptions options) {
    options_ = options;
    const SurfacePalette& matching = SurfacePalette::matching(options);
    if (matching == palette_) return false;
    palette_ = matching;
    painters_.repaint();
    return true;
}

} // namespace lumvane
