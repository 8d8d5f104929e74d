/*
 * Turns bytes into base64 text and back, both ways through a 24-bit group that is three bytes on
 * one side and four 6-bit digits on the other. Decoding looks characters up in a table computed at
 * compile time from the same alphabet string that encoding indexes, so the two cannot disagree.
 * The unpadded entry only completes the text and hands it to the strict decoder.
 */
#include "LumvaneCore/Foundation/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace lumvane {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet keep -1, which decode tests for with `value < 0`.
constexpr std::array<std::int8_t, 256> decodingTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto sextets = decodingTable();

} // namespace

std::optional<std::string> Base64::decodeUnpadded(std::string_view text) {
    std::string padded(text);
    // The outer % 4 adds nothing to a complete length: for 8 characters, 4 - 0 is 4, and 4 % 4 is
    // 0. Five characters get three "=", which decode refuses.
    padded.append((4 - padded.size() % 4) % 4, '=');
    return decode(padded);
}

std::optional<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t block = 0; block < text.size(); block += 4) {
        const bool last = block + 4 == text.size();
        int padding = 0;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = text[block + i];
            if (c == '=') {
                // Padding only in the last two places of the last block.
                if (!last || i < 2)
                    return std::nullopt;
                ++padding;
                // Shifting for a "=" too keeps the digits before it in their final places.
                bits <<= 6;
                continue;
            }
            const std::int8_t value = sextets[static_cast<unsigned char>(c)];
            // The padding test refuses a digit after a "=", as in "AB=C".
            if (value < 0 || padding > 0)
                return std::nullopt;
            bits = (bits << 6) | static_cast<std::uint32_t>(value);
        }
        // The bits under the padding must be zero, so every byte sequence has exactly one text.
        if ((padding == 1 && (bits & 0xFF) != 0) || (padding == 2 && (bits & 0xFFFF) != 0))
            return std::nullopt;
        // "TQ==" has the digits 19 and 16, so bits is 0x4D0000 and only the byte 0x4D, "M", is
        // written.
        out.push_back(static_cast<char>((bits >> 16) & 0xFF));
        if (padding < 2)
            out.push_back(static_cast<char>((bits >> 8) & 0xFF));
        if (padding < 1)
            out.push_back(static_cast<char>(bits & 0xFF));
    }
    return out;
}

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 3; ++k)
            bits = (bits << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // `count` bytes need count + 1 digits: one byte gives two digits and "==".
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= count ? alphabet[(bits >> (18 - 6 * k)) & 0x3F] : '=');
    }
    return out;
}

} // namespace lumvane
