/*
 * Settles both flags once from the control's state at construction; a later change of window or
 * visibility needs a new value.
 */
#include "LumvaneCore/Commands/LocalControlFocus.h"

#include "LumvaneCore/Commands/LocalControlPress.h"

namespace lumvane {

LocalControlFocus::LocalControlFocus(bool ownsKeyboard, bool inKeyWindow, bool hidden, Size visible)
    : ownsKeyboard(ownsKeyboard),
      canRequestAccessibilityFocus(LocalControlPress::canFocusFromAccessibility(inKeyWindow, hidden, visible)) {}

} // namespace lumvane
