#pragma once

#include "LumvaneCore/Foundation/Size.h"

namespace lumvane {

// Whether a local control owns the keyboard and may also take the accessibility focus.
struct LocalControlFocus {
    bool ownsKeyboard = false;
    bool canRequestAccessibilityFocus = false;

    LocalControlFocus(bool ownsKeyboard, bool inKeyWindow, bool hidden, Size visible);

    bool accessibilityFocused() const { return ownsKeyboard && canRequestAccessibilityFocus; }

    friend bool operator==(const LocalControlFocus&, const LocalControlFocus&) = default;
};

} // namespace lumvane
