/*
 * Escapes the text byte by byte: `a.b` becomes `a\.b`, while bytes from 0x80 up, the parts of
 * longer UTF-8 characters, pass unchanged.
 */
#include "Lumvane/Engine/SearchPattern.h"

namespace lumvane {

std::string literalSearchPattern(std::string_view text) {
    std::string pattern;
    // Enough even when every byte is escaped.
    pattern.reserve(text.size() * 2);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (byte < 0x80 && !alphanumeric)
            pattern.push_back('\\');
        pattern.push_back(c);
    }
    return pattern;
}

} // namespace lumvane
