/*
 * Stateless checks on pieces of terminal control sequences, refusing what does not fit with none,
 * null or false.
 */
#include "LumvaneCore/ProgramOutput/ControlCodes.h"

#include <limits>

namespace lumvane {

std::optional<std::int64_t> ControlCodes::commandNumber(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Tested before multiplying, which could overflow: after 922337203685477580 a 7 still
        // fits, an 8 gives none.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

const unsigned char* ControlCodes::passingSequenceEnd(const unsigned char* at, const unsigned char* end) {
    while (at != end && *at >= 0x20 && *at <= 0x3F)
        ++at;
    // Running out before a final byte gives null too; "2J" gives the position after J.
    if (at == end || *at < 0x40 || *at > 0x7E || *at == 'h' || *at == 'l' || *at == 't')
        return nullptr;
    return at + 1;
}

bool ControlCodes::popsTitle(std::span<const int> parameters) {
    if (parameters.empty() || parameters[0] != 23)
        return false;
    // 23;1 passes; 23;1;0 and a lone 23 do not.
    return (parameters.size() == 2 && parameters[1] <= 1) ||
           (parameters.size() == 3 && parameters[1] == 0 && parameters[2] == 0);
}

} // namespace lumvane
