#include "LumvaneCore/Sessions/SessionAge.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace lumvane {

namespace {

// Converting a double at or beyond 2^63 to a 64-bit integer is undefined, so the count is capped
// before the conversion.
std::string wholeUnits(double count, const char* unit) {
    constexpr double beyondLargest = 9223372036854775808.0; // 2^63
    const auto whole = count >= beyondLargest ? std::numeric_limits<std::int64_t>::max()
                                              : static_cast<std::int64_t>(std::trunc(count));
    return std::to_string(whole) + unit;
}

} // namespace

std::string SessionAge::format(double seconds) {
    if (std::isnan(seconds) || seconds < 0)
        return "0s";
    if (seconds < 60)
        return wholeUnits(seconds, "s");
    if (seconds < 3600)
        return wholeUnits(seconds / 60, "m");
    if (seconds < 86400)
        return wholeUnits(seconds / 3600, "h");
    return wholeUnits(seconds / 86400, "d");
}

} // namespace lumvane
