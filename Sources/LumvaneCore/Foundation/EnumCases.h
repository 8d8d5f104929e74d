#pragma once

#include <array>
#include <cstddef>

namespace lumvane {

// All cases of an enumeration whose cases are numbered 0 to count - 1, in declaration order.
template <typename Enum, std::size_t count>
constexpr std::array<Enum, count> enumCases() {
    std::array<Enum, count> all{};
    for (std::size_t index = 0; index < count; ++index)
        all[index] = static_cast<Enum>(index);
    return all;
}

} // namespace lumvane
