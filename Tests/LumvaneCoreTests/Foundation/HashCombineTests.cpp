/*
 * Checks that equal unordered maps hash alike however they were filled, and that a changed value
 * changes the hash.
 */
#include "LumvaneCore/Foundation/HashCombine.h"

#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

TEST(HashCombineTests, UnorderedHashIgnoresTheOrderOfEntries) {
    std::unordered_map<int, std::string> first;
    // The 64 requested buckets and the reversed insertion give the second map a chance to iterate
    // in another order.
    std::unordered_map<int, std::string> second(64);
    for (int key = 0; key < 20; ++key)
        first.emplace(key, std::to_string(key));
    for (int key = 19; key >= 0; --key)
        second.emplace(key, std::to_string(key));
    ASSERT_EQ(first, second);
    EXPECT_EQ(lumvane::unorderedHash(first), lumvane::unorderedHash(second));
    second[3] = "three";
    EXPECT_NE(lumvane::unorderedHash(first), lumvane::unorderedHash(second));
    // Both maps have keys 1 and 2 and values 1 and 2, so the pairing must count.
    const std::unordered_map<int, int> swapped{{1, 2}, {2, 1}};
    const std::unordered_map<int, int> same{{1, 1}, {2, 2}};
    EXPECT_NE(lumvane::unorderedHash(swapped), lumvane::unorderedHash(same)) << "keys and values are not interchangeable";
}
