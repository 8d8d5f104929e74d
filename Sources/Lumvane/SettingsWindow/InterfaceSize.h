#pragma once

#include <cmath>

#include "Lumvane/SettingsWindow/RepaintHub.h"
#include "LumvaneCore/State/InterfaceScaleRepaint.h"

namespace lumvane {

// The one hub of the interface size. The model sets it from the settings; every view that lays
// itself out at the interface size reads the scale from here and registers to be painted again
// when it changes. Main thread only.
class InterfaceSize : public RepaintHub<InterfaceScaleRepaint> {
public:
    // Made on first use at the actual size; it lives until the process ends.
    static InterfaceSize& shared();

    InterfaceScale scale() const { return repaint_.scale(); }

    // A new size runs every painter, which see it, then has every window draw again; the size in
    // force does nothing.
    void set(InterfaceScale scale);

private:
    InterfaceSize() : RepaintHub(InterfaceScaleRepaint(InterfaceScale{})) {}
};

// The interface size in force.
inline InterfaceScale scaleNow() { return InterfaceSize::shared().scale(); }

// A design length in points at the interface size in force, for the views that lay themselves out
// by hand.
inline double scaled(double length) { return scaleNow().scaled(length); }

// A length in whole pixels, half away from zero, for GTK's integer margins and size requests.
inline int whole(double length) { return static_cast<int>(std::lround(length)); }

} // namespace lumvane
