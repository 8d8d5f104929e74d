/*
 * Pins a strict Base64 codec that gives no value for malformed text instead of skipping what it
 * cannot read, next to a variant that tolerates left-out padding.
 */
#include "LumvaneCore/Foundation/Base64.h"

#include <gtest/gtest.h>

using lumvane::Base64;

TEST(Base64Tests, DecodesAndEncodesTheStandardAlphabet) {
    struct Case { const char* text; std::string bytes; };
    // The last case holds a zero byte, so its length is given; without it the string would end up
    // empty.
    const Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"4pyTIMOgIGxhIG1vZGU=", "\xE2\x9C\x93 \xC3\xA0 la mode"},
        {"AP8+/w==", std::string("\x00\xFF\x3E\xFF", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64::decode(c.text), c.bytes);
        EXPECT_EQ(Base64::encode(c.bytes), c.text);
    }
}

TEST(Base64Tests, RefusesLooseText) {
    // "Zh==" has stray bits set below its one byte. Taking it would let two texts stand for "f".
    const char* refused[] = {"Zg", "Zg=", "Zm9v\n", " Zm9v", "Zm 9v", "Zg==Zg==", "=Zg=", "Z===", "Zh==", "Zm9-", "Zm9_", "Zm8=="};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64::decode(text));
    }
}

TEST(Base64Tests, AddsLeftOutPaddingOnlyWhereItCanBelong) {
    struct Case { const char* text; std::optional<std::string> bytes; };
    // A single leftover character carries 6 bits, too few for a byte, so "Z" and "Zm9vY" fail.
    const Case cases[] = {
        {"Zg", "f"}, {"Zg=", "f"}, {"Zg==", "f"}, {"Zm8", "fo"}, {"Zm9v", "foo"}, {"", ""},
        {"Z", std::nullopt}, {"Zm9vY", std::nullopt}, {"Zh", std::nullopt}, {"Zg-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64::decodeUnpadded(c.text), c.bytes);
    }
}
