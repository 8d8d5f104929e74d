/*
 * Walks allUpdateRefusals and checks that each refusal has a distinct sentence ending in a full
 * stop, then pins the exact wording of four of them.
 */
#include "LumvaneCore/State/UpdateRefusal.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

// A person reads what failed under the window's heading: every refusal has a sentence of its own.
TEST(UpdateRefusalTests, EveryRefusalSaysInItsOwnSentenceWhatFailed) {
    std::set<std::string_view> sentences;
    std::int64_t number = 0;
    for (const auto refusal : allUpdateRefusals) {
        SCOPED_TRACE(static_cast<int>(refusal));
        // The list must stand in the order of its values, starting at 1 without gaps: a refusal
        // inserted out of place or a skipped number fails here.
        EXPECT_EQ(static_cast<std::int64_t>(refusal), ++number);
        const auto words = updateRefusalWords(refusal);
        EXPECT_TRUE(words.ends_with('.')) << words;
        // The second part of insert()'s result is false when the sentence is already in the set.
        EXPECT_TRUE(sentences.insert(words).second) << "said twice: " << words;
    }
    EXPECT_EQ(updateRefusalWords(UpdateRefusal::signatureRefused), "The archive's signature does not match Lumvane's signing key.");
    EXPECT_EQ(updateRefusalWords(UpdateRefusal::unreachable),
              "The update server could not be reached, or the network connection broke.");
    EXPECT_EQ(updateRefusalWords(UpdateRefusal::stagingFailed), "The update could not be written to disk.");
    EXPECT_EQ(updateRefusalWords(UpdateRefusal::timedOut), "The update server did not finish sending in the time allowed.");
}

} // namespace
} // namespace lumvane
