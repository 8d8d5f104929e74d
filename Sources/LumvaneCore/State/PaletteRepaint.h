#pragma once

#include <cstddef>
#include <memory>

#include "LumvaneCore/State/DisplayOptions.h"
#include "LumvaneCore/State/RepaintList.h"
#include "LumvaneCore/State/SurfacePalette.h"

namespace lumvane {

// The views that draw with the surface palette, to be drawn again when the display options choose
// another palette. One registry serves the whole application; it keeps no view alive.
class PaletteRepaint {
public:
    explicit PaletteRepaint(DisplayOptions options)
        : options_(options), palette_(SurfacePalette::matching(options)) {}

    // The options last given, all three kept even though only one chooses the palette.
    const DisplayOptions& options() const { return options_; }
    const SurfacePalette& palette() const { return palette_; }

    // Paints the owner now and again at every palette change while it exists; the body reads its
    // colours from palette().
    template <typename Owner, std::invocable<Owner&> Body>
    void paint(const std::shared_ptr<Owner>& owner, Body body) {
        painters_.paint(owner, std::move(body));
    }

    // Keeps the options; true, after repainting every owner still alive, only when the palette changed.
    [[nodiscard]] bool update(DisplayOptions options);

    std::size_t liveOwners() const { return painters_.liveOwners(); }
    std::size_t entries() const { return painters_.entries(); }

private:
    DisplayOptions options_;
    SurfacePalette palette_;
    RepaintList painters_;
};

} // namespace lumvane
