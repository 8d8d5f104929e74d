/*
 * Reads a vorel_session assignment in steps, from size and prefix through base64 to the checks on
 * the decoded id, and answers none at the first step that fails.
 */
#include "LumvaneCore/ProgramOutput/VorelSessionVariable.h"

#include <algorithm>

#include "LumvaneCore/Foundation/Base64.h"
#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {

namespace {

constexpr std::string_view prefix = "SetUserVar=vorel_session=";
// The base64 of an id at its limit, with padding.
constexpr std::size_t encodedLimit = 344;

bool isBase64Byte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' || c == '/' ||
           c == '=';
}

} // namespace

std::optional<VorelSessionVariable> VorelSessionVariable::parse(std::string_view content) {
    // The size is tested before decoding, which bounds the work: 256 bytes make 86 groups of
    // three, and 86 * 4 = 344 characters.
    if (content.size() > prefix.size() + encodedLimit || !content.starts_with(prefix))
        return std::nullopt;
    const std::string_view encoded = content.substr(prefix.size());
    // An empty value is a valid request to forget the id, unlike none, which means there is
    // nothing to apply.
    if (encoded.empty())
        return empty();
    if (!std::all_of(encoded.begin(), encoded.end(), isBase64Byte))
        return std::nullopt;
    auto text = Base64::decodeUnpadded(encoded);
    if (!text || !isValid(*text))
        return std::nullopt;
    return id(std::move(*text));
}

bool VorelSessionVariable::isValid(std::string_view text) {
    return !text.empty() && text.size() <= idLimit && text.find('\\') == std::string_view::npos &&
           Utf8::isValid(text) && !UnicodeText::containsControl(text);
}

} // namespace lumvane
