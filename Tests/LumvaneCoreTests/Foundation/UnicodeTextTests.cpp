#include "LumvaneCore/Foundation/UnicodeText.h"

#include <gtest/gtest.h>

using lumvane::UnicodeText;

TEST(UnicodeTextTests, WhiteSpaceAndCategories) {
    EXPECT_TRUE(UnicodeText::isWhiteSpace(U'\u00A0'));
    EXPECT_TRUE(UnicodeText::isWhiteSpace(U'\n'));
    EXPECT_FALSE(UnicodeText::isWhiteSpace(U'\u200B'));
    EXPECT_TRUE(UnicodeText::isWhiteSpaceOrNewline(U'\u2028'));
    EXPECT_EQ(UnicodeText::category(U'A'), "Lu");
    EXPECT_EQ(UnicodeText::category(U'\x1B'), "Cc");
    EXPECT_EQ(UnicodeText::category(U'\u200E'), "Cf");
    EXPECT_EQ(UnicodeText::category(U'\u3000'), "Zs");
    EXPECT_EQ(UnicodeText::trimmingWhiteSpace("\u3000 \t title \n\u2029"), "title");
    EXPECT_EQ(UnicodeText::trimmingWhiteSpace(" \n "), "");
    const auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    EXPECT_EQ(UnicodeText::trimming("12a3b45", digit), "a3b");
    EXPECT_EQ(UnicodeText::trimming("123", digit), "");
}

TEST(UnicodeTextTests, ControlsAreExactlyTheCcCategory) {
    for (char32_t c = 0; c < 0x3000; ++c) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(UnicodeText::isControl(c), UnicodeText::category(c) == "Cc");
    }
    EXPECT_TRUE(UnicodeText::containsControl("title\u0085"));
    EXPECT_TRUE(UnicodeText::containsControl("a\x7F"));
    EXPECT_FALSE(UnicodeText::containsControl("caf\u00E9 \u201D \u00A0"));
    EXPECT_FALSE(UnicodeText::containsControl(""));
}

TEST(UnicodeTextTests, CountsAndCutsUserPerceivedCharacters) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string text = "e\u0301" + family + "\U0001F1E9\U0001F1EA!";
    EXPECT_EQ(UnicodeText::graphemeCount(text), 4u);
    EXPECT_EQ(UnicodeText::graphemes(text), (std::vector<std::string>{"e\u0301", family, "\U0001F1E9\U0001F1EA", "!"}));
    EXPECT_EQ(UnicodeText::prefixGraphemes(text, 2), "e\u0301" + family);
    EXPECT_EQ(UnicodeText::prefixGraphemes(text, 10), text);
    EXPECT_EQ(UnicodeText::prefixGraphemes(text, 0), "");
}

TEST(UnicodeTextTests, CanonicalEquivalenceAndCase) {
    EXPECT_TRUE(UnicodeText::canonicallyEqual("\u00E9", "e\u0301"));
    EXPECT_FALSE(UnicodeText::canonicallyEqual("\u00E9", "e"));
    EXPECT_EQ(UnicodeText::uppercased("stra\u00DFe"), "STRASSE");
    EXPECT_EQ(UnicodeText::lowercased("\u00C9COLE"), "\u00E9cole");
    EXPECT_TRUE(UnicodeText::caseInsensitiveEqual("Stra\u00DFe", "STRASSE"));
    EXPECT_TRUE(UnicodeText::caseInsensitiveEqual("\u00C9cole", "e\u0301COLE"));
    EXPECT_FALSE(UnicodeText::caseInsensitiveEqual("ecole", "\u00E9cole"));
    EXPECT_EQ(UnicodeText::folded("Cr\u00E8me Br\u00FBL\u00C9E"), "creme brulee");
    EXPECT_TRUE(UnicodeText::containsFolded("Caf\u00E9 Terminal", "cafe t"));
    EXPECT_FALSE(UnicodeText::containsFolded("Caf\u00E9", "tea"));
}
