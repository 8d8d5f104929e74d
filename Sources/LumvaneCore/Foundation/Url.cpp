/*
 * Splits absolute URL text into scheme, host and port, or rejects it whole. Url::parse first runs
 * isWellFormed over the full text, so the later steps meet only printable ASCII with complete
 * escapes. It then cuts at the first colon for the scheme and, when "//" follows, passes the
 * authority without its user information to hostAndPort. A failure at any step gives nullopt;
 * nothing is decoded or normalised, so the parts keep their written form.
 */
#include "LumvaneCore/Foundation/Url.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HexDigit.h"

namespace lumvane {

namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return hexDigitValue(c) >= 0; }

bool isAllowed(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative. The
    // range drops space, controls, DEL and non-ASCII.
    if (byte <= 0x20 || byte >= 0x7F) return false;
    return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

// Every character may appear in a URL and every "%" starts a two-digit escape.
bool isWellFormed(std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (!isAllowed(text[index])) return false;
        if (text[index] != '%') continue;
        // The size test comes first, so a cut escape is never read past the end: "%4" has size 2
        // and index + 2 = 2, which fails.
        if (index + 2 >= text.size() || !isHex(text[index + 1]) || !isHex(text[index + 2])) return false;
    }
    return true;
}

bool isScheme(std::string_view scheme) {
    if (scheme.empty() || !isAlpha(scheme.front())) return false;
    return std::all_of(scheme.begin(), scheme.end(),
                       [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; });
}

// Empty text passes, so "host:" yields an empty port string rather than a failure.
bool isDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

struct HostAndPort {
    std::string host;
    std::optional<std::string> port;
};

// host [":" port] of an authority whose user information is already cut off.
std::optional<HostAndPort> hostAndPort(std::string_view authority) {
    std::string_view host = authority;
    std::string_view rest;
    // Colons inside brackets belong to the address, so the port is sought only after "]":
    // "[::1]:8080" gives close = 4, host "::1" and rest ":8080".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const bool addressCharacters =
            std::all_of(host.begin(), host.end(), [](char c) { return isHex(c) || c == ':' || c == '.'; });
        if (host.empty() || !addressCharacters) return std::nullopt;
        rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        rest = authority.substr(colon);
    }
    if (rest.empty()) return HostAndPort{std::string(host), std::nullopt};
    const std::string_view port = rest.substr(1);
    // A second colon outside brackets ends up here: "a:1:2" leaves port "1:2", which is refused.
    if (!isDigits(port)) return std::nullopt;
    return HostAndPort{std::string(host), std::string(port)};
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (!isWellFormed(text)) return std::nullopt;
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || !isScheme(text.substr(0, colon))) return std::nullopt;
    Url url{std::string(text), std::string(text.substr(0, colon)), std::nullopt, std::nullopt};
    const std::string_view rest = text.substr(colon + 1);
    if (!rest.starts_with("//")) return url;
    // Without a "/", "?" or "#" the search gives npos, and npos - 2 is still a count beyond the
    // end, so the authority is all that remains.
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // User information never holds an unescaped "@". With two of them, readers disagree on which
    // one ends it and so on the host: one would fetch from where this check never looked.
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        if (authority.find('@', at + 1) != std::string_view::npos) return std::nullopt;
        authority.remove_prefix(at + 1);
    }
    const auto parts = hostAndPort(authority);
    if (!parts) return std::nullopt;
    if (!parts->host.empty()) url.host = parts->host;
    url.port = parts->port;
    return url;
}

} // namespace lumvane
