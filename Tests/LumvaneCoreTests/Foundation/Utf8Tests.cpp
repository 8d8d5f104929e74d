#include "LumvaneCore/Foundation/Utf8.h"
#include "LumvaneCore/Foundation/Utf8Decoder.h"

#include <gtest/gtest.h>

using lumvane::Utf8;
using lumvane::Utf8Decoder;

TEST(Utf8Tests, RepairsEachMaximalInvalidSubsequenceWithOneReplacement) {
    struct Case { std::string bytes; std::u32string decoded; };
    const Case cases[] = {
        {"a\xC3\xA9z", U"a\u00E9z"},
        {"\xE2\x80\x9D", U"\u201D"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80", U"\uFFFD"},                    // lone continuation byte
        {"\xC3(", U"\uFFFD("},                  // the breaking byte is decoded afresh
        {"\xE2\x80", U"\uFFFD"},                // cut at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xEF\xBF\xBD", U"\uFFFD"},            // a literal replacement character is valid
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(Utf8::decode(c.bytes), c.decoded);
        EXPECT_EQ(Utf8::repaired(c.bytes), Utf8::encode(c.decoded));
    }
    EXPECT_TRUE(Utf8::isValid("\xEF\xBF\xBD plain \xE2\x80\x9D"));
    EXPECT_FALSE(Utf8::isValid("\xE2\x80"));
}

TEST(Utf8Tests, StreamingDecoderGivesTheSameResultAtEveryCut) {
    const std::string stream = "a\xE2\x80\x9D\xC3\xA9\xF0\x9F\x98\x80\x80z\xE2(";
    const std::u32string whole = Utf8::decode(stream);
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        Utf8Decoder decoder;
        std::u32string out;
        auto sink = [&](char32_t c) { out.push_back(c); };
        decoder.feed(std::string_view(stream).substr(0, cut), sink);
        decoder.feed(std::string_view(stream).substr(cut), sink);
        decoder.finish(sink);
        EXPECT_EQ(out, whole);
    }
}

TEST(Utf8Tests, EncodingReplacesWhatIsNotAScalarValue) {
    EXPECT_EQ(Utf8::encode(U"\u00E9\U0010FFFF"), "\xC3\xA9\xF4\x8F\xBF\xBF");
    std::string out;
    Utf8::append(out, 0xD800);
    Utf8::append(out, 0x110000);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}
