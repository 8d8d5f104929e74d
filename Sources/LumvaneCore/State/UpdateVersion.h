#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lumvane {

// A build number as the feed and "CFBundleVersion" write it: dot-separated decimals, compared part
// by part as numbers, so 1.10 is above 1.9, and a missing part counts as 0, so 2 is 2.0.
struct UpdateVersion {
    std::vector<std::uint64_t> parts;

    // Any other text (a letter, a sign, an empty part, a part too long for a number) is no version:
    // an update is offered only against a version that can be ordered.
    static std::optional<UpdateVersion> parse(std::string_view text);

    friend std::strong_ordering operator<=>(const UpdateVersion& left, const UpdateVersion& right);
    friend bool operator==(const UpdateVersion& left, const UpdateVersion& right) {
        return (left <=> right) == std::strong_ordering::equal;
    }
};

} // namespace lumvane
