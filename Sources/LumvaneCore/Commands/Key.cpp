/*
 * Spells a chord into one string, glyphs first, without asking the keyboard layout.
 */
#include "LumvaneCore/Commands/Key.h"

#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

std::string Key::description() const {
    std::string text;
    modifiers.appendGlyphs(text);
    text += UnicodeText::uppercased(label(key));
    return text;
}

} // namespace lumvane
