#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

// Standard base64 (RFC 4648 alphabet with "=" padding).
struct Base64 {
    // Strict: the length is a multiple of four, only alphabet characters, padding only at the end
    // and with zero bits under it; white space or any other byte makes the text undecodable.
    static std::optional<std::string> decode(std::string_view text);
    // The same, for writers that leave the "=" padding out: it is added before decoding.
    static std::optional<std::string> decodeUnpadded(std::string_view text);
    static std::string encode(std::string_view bytes);
};

} // namespace lumvane
