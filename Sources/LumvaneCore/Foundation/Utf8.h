#pragma once

#include <string>
#include <string_view>

namespace lumvane {

// Whole-text UTF-8 helpers; invalid input is repaired with U+FFFD as Utf8Decoder does.
struct Utf8 {
    static bool isValid(std::string_view bytes);
    static std::string repaired(std::string_view bytes);
    static std::u32string decode(std::string_view bytes);
    static std::string encode(std::u32string_view codePoints);
    // Appends one code point; surrogates and values beyond U+10FFFF become U+FFFD.
    static void append(std::string& out, char32_t codePoint);
};

} // namespace lumvane
