/*
 * Builds menu titles from templates by casing the words in place and then filling the slots; `cut`
 * shortens a text on its own. Casing works on byte ranges, found once by `words`, and copies
 * whatever lies between them unchanged. Letters are judged by grapheme and Unicode category, so
 * titles are not limited to ASCII.
 */
#include "LumvaneCore/Commands/MenuTitle.h"

#include <algorithm>
#include <array>

#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

constexpr std::string_view emDash = "\xE2\x80\x94";

constexpr std::array<std::string_view, 19> smallWords{
    "a", "an", "the", "and", "but", "for", "nor", "or", "so", "yet",
    "as", "at", "by", "in", "of", "on", "per", "to", "via"};

bool trims(char32_t c) { return c == U'\u2026' || UnicodeText::category(c).front() == 'P'; }

bool isSmallWord(std::string_view word) {
    // Punctuation and case are dropped for the comparison only, so "(of" and "Of" both count as
    // small words.
    const std::string core = UnicodeText::lowercased(UnicodeText::trimming(word, trims));
    return std::find(smallWords.begin(), smallWords.end(), core) != smallWords.end();
}

// Upper-cases the first user-perceived character when it is a lower-case letter; the capital may
// be longer than the small letter ("ß" gives "SS").
std::string capitalised(std::string_view word) {
    // Taking a whole grapheme keeps combining marks together with their letter. Only its first
    // code point is tested, so "(new" starts with punctuation and stays as it is.
    const std::string first = UnicodeText::prefixGraphemes(word, 1);
    const std::u32string points = Utf8::decode(first);
    if (points.empty() || UnicodeText::category(points.front()) != "Ll")
        return std::string(word);
    // The rest starts after the small letter's bytes, whatever the length of its capital.
    return UnicodeText::uppercased(first) + std::string(word.substr(first.size()));
}

// A byte range in the title, not a count of characters.
struct Word {
    std::size_t begin;
    std::size_t length;
};

// The maximal runs of characters other than U+0020; a lone em dash is punctuation between words.
std::vector<Word> words(std::string_view title) {
    std::vector<Word> found;
    std::size_t position = 0;
    while (position < title.size()) {
        const std::size_t begin = title.find_first_not_of(' ', position);
        if (begin == std::string_view::npos)
            break;
        // The last word has no space after it; `min` turns the resulting `npos` into the end of
        // the title.
        const std::size_t end = std::min(title.find(' ', begin), title.size());
        // A skipped dash cannot count as the first or last word: in "turn it on —" the last word
        // is still "on", which becomes "On".
        if (title.substr(begin, end - begin) != emDash)
            found.push_back({begin, end - begin});
        position = end;
    }
    return found;
}

// Words keep their place: only a word's first character can change, so the text between words is
// copied as it stands.
std::string cased(std::string_view title) {
    const std::vector<Word> found = words(title);
    std::string result;
    std::size_t copied = 0;
    for (std::size_t index = 0; index < found.size(); ++index) {
        const Word& word = found[index];
        const std::string_view text = title.substr(word.begin, word.length);
        // The first and last words are capitalised even when small: "open in a new tab" gives
        // "Open in a New Tab".
        const bool edge = index == 0 || index + 1 == found.size();
        result += title.substr(copied, word.begin - copied);
        // A small word is copied rather than lower-cased, so one written with a capital keeps it.
        result += !edge && isSmallWord(text) ? std::string(text) : capitalised(text);
        copied = word.begin + word.length;
    }
    result += title.substr(copied);
    return result;
}

} // namespace

std::string MenuTitle::titleCase(std::string_view title, const std::vector<std::string>& values) {
    return fill(cased(title), values);
}

std::string MenuTitle::fill(std::string_view title, const std::vector<std::string>& values) {
    std::string result;
    std::size_t copied = 0;
    for (const std::string& value : values) {
        // The search runs over the template and resumes after the previous slot, so a slot
        // character inside a value is never filled.
        const std::size_t found = title.find(slot, copied);
        if (found == std::string_view::npos)
            break;
        result += title.substr(copied, found - copied);
        result += value;
        copied = found + slot.size();
    }
    result += title.substr(copied);
    return result;
}

std::string MenuTitle::cut(std::string_view title, std::size_t count) {
    if (UnicodeText::graphemeCount(title) <= count)
        return std::string(title);
    const std::string kept = UnicodeText::prefixGraphemes(title, count);
    // The start is trimmed after cutting, so the result can be shorter than `count`: "Open file"
    // cut to 5 gives "Open". A title that already fits returns above with its edge spaces intact.
    const std::size_t begin = kept.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return "";
    return kept.substr(begin, kept.find_last_not_of(" \t") - begin + 1);
}

} // namespace lumvane
