#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumvane {

// The Unicode rules the program relies on, answered by ICU. Texts are UTF-8; invalid input is
// read as repaired (U+FFFD).
struct UnicodeText {
    // The White_Space property (what a character-level "is white space" means).
    static bool isWhiteSpace(char32_t c);
    // White space in the sense of trimming: space separators, tab, line and paragraph separators
    // and U+000A to U+000D and U+0085.
    static bool isWhiteSpaceOrNewline(char32_t c);
    // The two-letter general category: "Lu", "Cc", "Zs", ...
    static std::string_view category(char32_t c);
    // The control characters (category "Cc": U+0000 to U+001F and U+007F to U+009F), which no
    // text taken from a program's output may carry into a name or a record.
    static bool isControl(char32_t c);
    static bool containsControl(std::string_view text);

    static std::string trimmingWhiteSpace(std::string_view text);
    // The text without the leading and trailing characters that `trims` accepts.
    static std::string trimming(std::string_view text, bool (*trims)(char32_t));

    // User-perceived characters (extended grapheme clusters).
    static std::vector<std::string> graphemes(std::string_view text);
    static std::size_t graphemeCount(std::string_view text);
    static std::string prefixGraphemes(std::string_view text, std::size_t count);

    // Canonical equivalence.
    static std::string nfc(std::string_view text);
    static std::string nfd(std::string_view text);
    static bool canonicallyEqual(std::string_view a, std::string_view b);

    // Case mapping with the root locale; upper-casing may grow a text ("ß" → "SS").
    static std::string uppercased(std::string_view text);
    static std::string lowercased(std::string_view text);
    static std::string caseFolded(std::string_view text);
    static bool caseInsensitiveEqual(std::string_view a, std::string_view b);

    // Case and diacritic folding, for matching what a person types against a title.
    static std::string folded(std::string_view text);
    static bool containsFolded(std::string_view haystack, std::string_view needle);
};

} // namespace lumvane
