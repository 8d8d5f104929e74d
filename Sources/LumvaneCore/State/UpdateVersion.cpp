/*
 * Turns dotted decimal text into a list of numbers and orders two such lists. parse cuts the text
 * at each dot and hands every piece to part; one refused piece refuses the whole text, so the
 * comparison works on numbers alone.
 */
#include "LumvaneCore/State/UpdateVersion.h"

#include <algorithm>

namespace lumvane {

namespace {

// Eighteen decimal digits always fit in 64 bits.
constexpr std::size_t partDigits = 18;

std::optional<std::uint64_t> part(std::string_view digits) {
    if (digits.empty() || digits.size() > partDigits) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

} // namespace

std::optional<UpdateVersion> UpdateVersion::parse(std::string_view text) {
    UpdateVersion version;
    for (;;) {
        // With no dot left, dot is npos: substr takes the whole remainder and the loop ends once
        // that piece is stored. A trailing dot leaves an empty remainder, so "1." is refused by
        // part.
        const auto dot = text.find('.');
        const auto value = part(text.substr(0, dot));
        if (!value) return std::nullopt;
        version.parts.push_back(*value);
        if (dot == std::string_view::npos) return version;
        text.remove_prefix(dot + 1);
    }
}

std::strong_ordering operator<=>(const UpdateVersion& left, const UpdateVersion& right) {
    const std::size_t count = std::max(left.parts.size(), right.parts.size());
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t a = index < left.parts.size() ? left.parts[index] : 0;
        const std::uint64_t b = index < right.parts.size() ? right.parts[index] : 0;
        if (a != b) return a <=> b;
    }
    return std::strong_ordering::equal;
}

} // namespace lumvane
