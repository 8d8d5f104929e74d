#pragma once

#include <cstddef>
#include <memory>

#include "LumvaneCore/State/InterfaceScale.h"
#include "LumvaneCore/State/RepaintList.h"

namespace lumvane {

// The views drawn at one interface size, to be drawn again when the size changes. One registry
// serves the whole application; it keeps no view alive.
class InterfaceScaleRepaint {
public:
    explicit InterfaceScaleRepaint(InterfaceScale scale) : scale_(scale) {}

    // The size registered views were last painted at; only update() changes it.
    InterfaceScale scale() const { return scale_; }

    // Paints the owner at the current size now and again at every change of size while it exists.
    template <typename Owner, std::invocable<Owner&> Body>
    void paint(const std::shared_ptr<Owner>& owner, Body body) {
        painters_.paint(owner, std::move(body));
    }

    // A new size repaints every owner still alive; the same size does nothing at all.
    [[nodiscard]] bool update(InterfaceScale scale);

    std::size_t liveOwners() const { return painters_.liveOwners(); }
    std::size_t entries() const { return painters_.entries(); }

private:
    InterfaceScale scale_;
    RepaintList painters_;
};

} // namespace lumvane
