#pragma once

#include <string>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The chord of an action inside a sentence, as the current layout shows it.
struct ChordText {
    // " with ⌘W" for an action the key map binds to a key the layout prints; empty otherwise, so
    // "Close it" + with(…) + "." stays a sentence either way.
    static std::string with(Action action, const Keymap& keymap, const KeyLabels& labels);
};

} // namespace lumvane
