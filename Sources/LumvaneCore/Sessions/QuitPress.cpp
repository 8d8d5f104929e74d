/*
 * Tests for Escape by its code before looking at the key, so it cancels even when the key is none
 * or bound to something else.
 */
#include "LumvaneCore/Sessions/QuitPress.h"

namespace lumvane {

QuitPress quitPress(std::uint16_t code, const std::optional<Key>& key, bool isRepeat, const Keymap& keymap) {
    if (code == quitPressEscapeCode) return isRepeat ? QuitPress::nothing : QuitPress::cancel;
    if (isRepeat || !key) return QuitPress::nothing;
    return keymap.action(*key) == Action::quit ? QuitPress::quit : QuitPress::nothing;
}

} // namespace lumvane
