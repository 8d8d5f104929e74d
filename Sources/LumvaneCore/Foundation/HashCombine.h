#pragma once

#include <cstddef>
#include <functional>

namespace lumvane {

// Mixes the hash of one more field into a seed; every std::hash specialisation of a record
// combines its fields through this one function.
template <typename T>
void hashCombine(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// The hash of an unordered map that, like the map's equality, does not depend on the order its
// entries are visited in.
template <typename Map>
std::size_t unorderedHash(const Map& entries) {
    std::size_t sum = 0;
    for (const auto& [key, value] : entries) {
        std::size_t seed = 0;
        hashCombine(seed, key);
        hashCombine(seed, value);
        sum += seed;
    }
    return sum;
}

} // namespace lumvane
