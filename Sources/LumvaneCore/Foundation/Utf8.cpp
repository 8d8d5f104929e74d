/*
 * Converts whole texts between UTF-8 bytes and code points. decode drives a fresh Utf8Decoder over
 * the bytes, encode writes each code point through append, and repaired is the two in sequence,
 * which isValid then compares with its input.
 */
#include "LumvaneCore/Foundation/Utf8.h"

#include "LumvaneCore/Foundation/Utf8Decoder.h"

namespace lumvane {

// A repair always changes the bytes (invalid input never spells EF BF BD), so a text is valid
// exactly when repairing leaves it as it is.
bool Utf8::isValid(std::string_view bytes) { return repaired(bytes) == bytes; }

std::u32string Utf8::decode(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    Utf8Decoder decoder;
    auto sink = [&](char32_t c) { out.push_back(c); };
    decoder.feed(bytes, sink);
    // Reports a sequence cut off by the end of the text; without this the tail would vanish from
    // the repaired text.
    decoder.finish(sink);
    return out;
}

std::string Utf8::repaired(std::string_view bytes) { return encode(decode(bytes)); }

std::string Utf8::encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints)
        append(out, c);
    return out;
}

void Utf8::append(std::string& out, char32_t c) {
    // Must precede the length choice, so that the branches below see only values UTF-8 can carry.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = Utf8Decoder::replacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC: its top 4 bits, then two groups of 6.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace lumvane
