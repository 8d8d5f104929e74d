/*
 * Checks TerminalTitle::clean, which turns a raw title into one line of visible text: runs of
 * white space collapse, unseen characters go, and the result is cut at a character limit. A title
 * with nothing left gives no value instead of an empty string.
 */
#include "LumvaneCore/ProgramOutput/TerminalTitle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {
namespace {

TEST(TerminalTitleTests, CollapsesWhiteSpaceAndDropsWhatCannotBeSeen) {
    struct Case { std::string title; std::optional<std::string> cleaned; };
    // Where a hex escape is followed by a letter such as b, the literal is split in two. A hex
    // escape takes in every hex digit after it, so "\x07b" would be read as a single escape.
    const Case cases[] = {
        {"  a\t\tb  ", "a b"},
        {"build", "build"},
        {"a\r\nb\u0085c\u00A0d\u3000e", "a b c d e"},       // every White_Space character counts
        {"a\x1B]0;x\x07" "b", "a]0;xb"},                     // controls go, the text around them stays
        {"a\x7F\u009Bb", "ab"},
        {"a \x01 b", "a b"},                                   // a dropped control keeps the pending space
        {"\u200Bx\u200Fy\u061Cz\u202Eq\u2066r\uFEFF", "xyzqr"},
        {"\U0001F468\u200D\U0001F469", "\U0001F468\U0001F469"}, // the zero-width joiner is dropped too
        {"caf\u00E9 \u201Cquoted\u201D", "caf\u00E9 \u201Cquoted\u201D"},
        {"bad \xC3 byte", "bad \uFFFD byte"},                  // invalid UTF-8 is shown repaired
        {"", std::nullopt},
        {" \t\n\x01\u200B ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.title));
        EXPECT_EQ(TerminalTitle::clean(c.title), c.cleaned);
    }
}

TEST(TerminalTitleTests, KeepsTheFirst256CharactersWithoutATrailingSpace) {
    struct Case { std::string title; std::string cleaned; };
    const std::string cafe = "e\u0301";   // two scalars, one character
    // The limit counts characters, not bytes: 256 pairs of e and accent make 768 bytes and all
    // stay. After 255 x, a space would be character 256; it is dropped as trailing, leaving 255.
    // With 254 x the space is followed by y as character 256, so both are kept.
    const Case cases[] = {
        {std::string(300, 'x'), std::string(256, 'x')},
        {std::string(255, 'x') + " " + std::string(44, 'y'), std::string(255, 'x')},
        {std::string(255, 'x') + "  \t " + "yy", std::string(255, 'x')},
        {std::string(254, 'x') + " y", std::string(254, 'x') + " y"},
        {[&] { std::string t; for (int i = 0; i < 300; ++i) t += cafe; return t; }(),
         [&] { std::string t; for (int i = 0; i < 256; ++i) t += cafe; return t; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.size());
        const auto cleaned = TerminalTitle::clean(c.title);
        ASSERT_TRUE(cleaned);
        EXPECT_EQ(*cleaned, c.cleaned);
        EXPECT_LE(UnicodeText::graphemeCount(*cleaned), TerminalTitle::limit);
    }
}

} // namespace
} // namespace lumvane
