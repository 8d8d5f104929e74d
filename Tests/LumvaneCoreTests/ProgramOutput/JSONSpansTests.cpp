/*
 * Checks a JSON reader that remembers where each value stands in the text, and the helpers that
 * use such places to remove elements. The spans of a document go into cuts, which widens them to
 * take separators along, and cut then takes those ranges out of the text.
 */
#include "LumvaneCore/ProgramOutput/JSONSpans.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Span = JSONSpans::Span;

TEST(JSONSpansTests, EveryValueKnowsItsSpan) {
    const std::string text = " {\"a\" : [1, \"x\\\"y\" ,{}], \"\\u0062\":null, \"a\": true}\n";
    const auto document = JSONSpans::document(text);
    ASSERT_TRUE(document);
    // Spans are half-open and leave out surrounding whitespace: the space in front makes the start
    // 1, and the line feed is not counted.
    EXPECT_EQ(document->span, (Span{1, text.size() - 1}));
    const auto& members = document->node.asObject()->members;
    ASSERT_EQ(members.size(), 3u);
    // The key is decoded, while the span still covers the escape as written, from the key's
    // opening quote to the end of the value.
    EXPECT_EQ(members[1].key, "b");
    EXPECT_EQ(text.substr(members[1].span().start, members[1].span().end - members[1].span().start),
              "\"\\u0062\":null");
    const auto& list = members[0].value.node.asArray()->elements;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].node.asString()->text, "x\"y");
    EXPECT_EQ(text.substr(list[1].span.start, list[1].span.end - list[1].span.start), "\"x\\\"y\"");
    EXPECT_EQ(list[2].span, (Span{list[2].span.start, list[2].span.start + 2}));
    // The last of two equal keys counts, as a JSON reader takes it.
    EXPECT_EQ(document->node.member("a")->span, members[2].value.span);
    EXPECT_EQ(document->node.member("c"), nullptr);
}

TEST(JSONSpansTests, RefusesWhatIsNoSingleValue) {
    const std::string refused[] = {"", "  ", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a: 1}", "[1 2]", "[1] x",
                                   "\"open", "\"bad \\q escape\"", "[\"\t\"]", "{\"a\":}", "[",
                                   std::string(300, '[') + std::string(300, ']')};
    for (const auto& text : refused) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_FALSE(JSONSpans::document(text));
    }
    // 200 nested arrays are accepted and the 300 above refused, so there is a limit on depth
    // between the two.
    EXPECT_TRUE(JSONSpans::document(std::string(200, '[') + std::string(200, ']')));
}

// The separators here are 3 bytes wide. An element goes with the separator after it, so removing 1
// cuts 12 to 22; a run that reaches the end takes the one before it, so removing 1 and 2 cuts 9 to
// 29.
TEST(JSONSpansTests, CutsTakeSeparatorsWithTheElements) {
    const std::vector<Span> spans{{2, 9}, {12, 19}, {22, 29}};
    struct Case { std::set<std::size_t> removing; std::vector<Span> cuts; };
    const Case cases[] = {{{}, {}},
                          {{1}, {{12, 22}}},
                          {{2}, {{19, 29}}},
                          {{0}, {{2, 12}}},
                          {{0, 1, 2}, {{2, 29}}},
                          {{0, 2}, {{2, 12}, {19, 29}}},
                          {{1, 2}, {{9, 29}}},
                          {{0, 1}, {{2, 22}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removing.size());
        EXPECT_EQ(JSONSpans::cuts(c.removing, spans), c.cuts);
    }
}

// Both ranges count bytes of the uncut text. Taking out 1 to 4 first would move the rest by 3 and
// make 8 to 11 wrong, so the later range goes first.
TEST(JSONSpansTests, CutsFromTheEndBackwards) {
    EXPECT_EQ(JSONSpans::cut("[1, 2, 3, 4]", {{1, 4}, {8, 11}}), "[2, 3]");
    EXPECT_EQ(JSONSpans::cut("abc", {}), "abc");
}

} // namespace
} // namespace lumvane
