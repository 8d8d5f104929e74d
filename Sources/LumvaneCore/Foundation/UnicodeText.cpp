/*
 * Answers questions about UTF-8 text that need Unicode's tables, with ICU doing the work.
 * Code-point tests and trimming go through UTF-32, while grapheme walks, normalization and case
 * mapping convert to ICU's UTF-16 string and back. The comparisons build on one another: case
 * folding ends in NFC, and `folded` also strips accents, so that two texts can be compared or
 * searched as plain bytes afterwards. Grapheme walks share one break iterator per thread, so they
 * must not be nested.
 */
#include "LumvaneCore/Foundation/UnicodeText.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

// Malformed UTF-8 does not fail here: ICU puts U+FFFD in its place.
icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The "nfc" data serves both directions, and the mode picks composing or decomposing. ICU owns the
// instance, so it must not be deleted.
const icu::Normalizer2& normalizer(UNormalization2Mode mode) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* found = icu::Normalizer2::getInstance(nullptr, "nfc", mode, status);
    // The NFC data is built into ICU's common library; failing here means a broken installation.
    if (U_FAILURE(status) || found == nullptr)
        std::abort();
    return *found;
}

std::string normalized(std::string_view text, UNormalization2Mode mode) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = normalizer(mode).normalize(unicode(text), status);
    // When ICU fails, the caller gets the text repaired but not normalized.
    return U_SUCCESS(status) ? utf8(result) : Utf8::repaired(text);
}

// Making a break iterator costs far more than walking a short text, and the palette walks
// thousands of texts on every rebuild, so each thread keeps one and points it at each new text.
icu::BreakIterator& characterIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The root locale keeps the breaks independent of the user's language.
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made)
            std::abort();
        return made;
    }();
    return *iterator;
}

// Calls visit(begin, end) for each grapheme cluster, in code-unit offsets of the ICU string. The
// visitor must not walk another text itself: the iterator is shared.
template <typename Visit>
void eachGrapheme(const icu::UnicodeString& text, Visit&& visit) {
    icu::BreakIterator* iterator = &characterIterator();
    // The iterator reads from `text` during the walk, so the string must stay alive and unchanged
    // until the loop ends. Setting it anew each time also discards the position an earlier walk
    // stopped at.
    iterator->setText(text);
    int32_t begin = iterator->first();
    // For an empty text the first next() is already DONE, so the visitor is not called. A visitor
    // that returns false ends the walk early.
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; begin = end, end = iterator->next()) {
        if (!visit(begin, end))
            return;
    }
}

} // namespace

bool UnicodeText::isWhiteSpace(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }

bool UnicodeText::isWhiteSpaceOrNewline(char32_t c) {
    // Tab, the line breaks and U+0085 have the category Cc, so the category test below would miss
    // them.
    if (c == U'\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85)
        return true;
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// The views refer to string literals and stay valid for good. Unassigned code points fall to the
// default, "Cn".
std::string_view UnicodeText::category(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER: return "Lu";
    case U_LOWERCASE_LETTER: return "Ll";
    case U_TITLECASE_LETTER: return "Lt";
    case U_MODIFIER_LETTER: return "Lm";
    case U_OTHER_LETTER: return "Lo";
    case U_NON_SPACING_MARK: return "Mn";
    case U_COMBINING_SPACING_MARK: return "Mc";
    case U_ENCLOSING_MARK: return "Me";
    case U_DECIMAL_DIGIT_NUMBER: return "Nd";
    case U_LETTER_NUMBER: return "Nl";
    case U_OTHER_NUMBER: return "No";
    case U_CONNECTOR_PUNCTUATION: return "Pc";
    case U_DASH_PUNCTUATION: return "Pd";
    case U_START_PUNCTUATION: return "Ps";
    case U_END_PUNCTUATION: return "Pe";
    case U_INITIAL_PUNCTUATION: return "Pi";
    case U_FINAL_PUNCTUATION: return "Pf";
    case U_OTHER_PUNCTUATION: return "Po";
    case U_MATH_SYMBOL: return "Sm";
    case U_CURRENCY_SYMBOL: return "Sc";
    case U_MODIFIER_SYMBOL: return "Sk";
    case U_OTHER_SYMBOL: return "So";
    case U_SPACE_SEPARATOR: return "Zs";
    case U_LINE_SEPARATOR: return "Zl";
    case U_PARAGRAPH_SEPARATOR: return "Zp";
    case U_CONTROL_CHAR: return "Cc";
    case U_FORMAT_CHAR: return "Cf";
    case U_PRIVATE_USE_CHAR: return "Co";
    case U_SURROGATE: return "Cs";
    default: return "Cn";
    }
}

// The C0 controls, DEL and the C1 controls; tab and newline count too.
bool UnicodeText::isControl(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

bool UnicodeText::containsControl(std::string_view text) {
    // The test needs code points, not bytes: "À" is C3 80 in UTF-8, and its second byte alone
    // would pass for a C1 control.
    const std::u32string points = Utf8::decode(text);
    return std::any_of(points.begin(), points.end(), isControl);
}

std::string UnicodeText::trimmingWhiteSpace(std::string_view text) { return trimming(text, isWhiteSpaceOrNewline); }

std::string UnicodeText::trimming(std::string_view text, bool (*trims)(char32_t)) {
    const std::u32string points = Utf8::decode(text);
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && trims(points[begin]))
        ++begin;
    // `begin` is settled first, so a text made only of trimmed characters stops here at end ==
    // begin and gives an empty string.
    while (end > begin && trims(points[end - 1]))
        --end;
    return Utf8::encode(std::u32string_view(points).substr(begin, end - begin));
}

std::vector<std::string> UnicodeText::graphemes(std::string_view text) {
    const icu::UnicodeString string = unicode(text);
    std::vector<std::string> out;
    eachGrapheme(string, [&](int32_t begin, int32_t end) {
        // The offsets count UTF-16 units, so they index the ICU string and not the UTF-8 input. An
        // "e" followed by U+0301 comes out as one entry.
        out.push_back(utf8(icu::UnicodeString(string, begin, end - begin)));
        return true;
    });
    return out;
}

std::size_t UnicodeText::graphemeCount(std::string_view text) {
    std::size_t count = 0;
    eachGrapheme(unicode(text), [&](int32_t, int32_t) {
        ++count;
        return true;
    });
    return count;
}

std::string UnicodeText::prefixGraphemes(std::string_view text, std::size_t count) {
    const icu::UnicodeString string = unicode(text);
    int32_t cut = 0;
    std::size_t taken = 0;
    eachGrapheme(string, [&](int32_t, int32_t end) {
        // The walk stops at the cluster after the last one wanted. A count of 0 leaves `cut` at 0
        // and gives an empty text; a count beyond the end gives the whole text.
        if (taken == count)
            return false;
        ++taken;
        cut = end;
        return true;
    });
    return utf8(icu::UnicodeString(string, 0, cut));
}

std::string UnicodeText::nfc(std::string_view text) { return normalized(text, UNORM2_COMPOSE); }

std::string UnicodeText::nfd(std::string_view text) { return normalized(text, UNORM2_DECOMPOSE); }

// A precomposed "é" and "e" with U+0301 both decompose to the latter, so they compare equal.
bool UnicodeText::canonicallyEqual(std::string_view a, std::string_view b) { return nfd(a) == nfd(b); }

// Under the root locale "i" becomes "I" whatever the user's language. The result can be longer
// than the input: "ß" becomes "SS".
std::string UnicodeText::uppercased(std::string_view text) { return utf8(unicode(text).toUpper(icu::Locale::getRoot())); }

std::string UnicodeText::lowercased(std::string_view text) { return utf8(unicode(text).toLower(icu::Locale::getRoot())); }

// Folding alone leaves composed and decomposed spellings apart, so NFC follows. "Straße" and
// "STRASSE" then agree, while "é" and "e" still differ.
std::string UnicodeText::caseFolded(std::string_view text) { return nfc(utf8(unicode(text).foldCase())); }

bool UnicodeText::caseInsensitiveEqual(std::string_view a, std::string_view b) { return caseFolded(a) == caseFolded(b); }

std::string UnicodeText::folded(std::string_view text) {
    // Decomposing must come before the filter, because it splits the accent from its letter: "É"
    // folds to "é", becomes "e" and U+0301, and keeps only "e".
    const std::u32string points = Utf8::decode(nfd(utf8(unicode(text).foldCase())));
    std::u32string kept;
    kept.reserve(points.size());
    for (const char32_t c : points) {
        if (u_charType(static_cast<UChar32>(c)) != U_NON_SPACING_MARK)
            kept.push_back(c);
    }
    // Composing again rejoins what NFD split but the filter kept, such as Hangul syllables.
    return nfc(Utf8::encode(kept));
}

bool UnicodeText::containsFolded(std::string_view haystack, std::string_view needle) {
    // A byte search is enough, since in UTF-8 a whole character cannot match in the middle of
    // another. A needle that is empty, or folds to nothing because it holds only accents, is found
    // in any text.
    return folded(haystack).find(folded(needle)) != std::string::npos;
}

} // namespace lumvane
