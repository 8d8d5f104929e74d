#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumvane {

// An absolute URL split into the parts that decide where it leads. Parsing is strict: text with
// spaces, control characters, non-ASCII bytes, characters URLs never carry unescaped, broken
// percent escapes or a second "@" before the host is no URL at all.
struct Url {
    std::string text;
    std::string scheme;
    std::optional<std::string> host; // without the brackets of an IPv6 address; none without an authority
    std::optional<std::string> port; // the digits after the host's colon, when written

    static std::optional<Url> parse(std::string_view text);

    friend bool operator==(const Url&, const Url&) = default;
};

} // namespace lumvane
