/*
 * Asks the labels for the bound key's text and adds the leading words only when there is some.
 */
#include "LumvaneCore/Commands/ChordText.h"

namespace lumvane {

std::string ChordText::with(Action action, const Keymap& keymap, const KeyLabels& labels) {
    const auto key = keymap[action];
    const std::string shown = key ? labels.text(*key) : std::string();
    return shown.empty() ? std::string() : " with " + shown;
}

} // namespace lumvane
