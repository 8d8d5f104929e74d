#include "LumvaneCore/ProgramOutput/TerminalTitle.h"

#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

// Zero-width and direction-changing characters: invisible in a title, yet able to hide or reorder
// what the user reads.
bool isInvisibleFormat(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

std::string collapsed(std::string_view title) {
    std::string result;
    result.reserve(title.size());
    bool pendingSpace = false;
    for (const char32_t c : Utf8::decode(title)) {
        if (UnicodeText::isWhiteSpace(c)) {
            pendingSpace = !result.empty();
            continue;
        }
        if (UnicodeText::isControl(c) || isInvisibleFormat(c))
            continue;
        if (pendingSpace)
            result.push_back(' ');
        pendingSpace = false;
        Utf8::append(result, c);
    }
    return result;
}

} // namespace

std::optional<std::string> TerminalTitle::clean(std::string_view title) {
    std::string result = collapsed(title);
    if (result.empty())
        return std::nullopt;
    // No character takes less than a byte, so a text this short is within the limit.
    if (result.size() > limit) {
        result = UnicodeText::prefixGraphemes(result, limit);
        if (result.back() == ' ')
            result.pop_back();
    }
    return result;
}

} // namespace lumvane
