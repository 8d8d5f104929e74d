#include "LumvaneCore/Commands/PasteBytes.h"

#include <cstddef>

namespace lumvane {

namespace {

// Tab, line feed, carriage return and the printable ASCII characters; every other C0 control and
// DEL is dropped from a bracketed paste.
bool keepsAscii(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of a scalar from U+0080 up that starts at `at`, or 0
// when the bytes there are not one (a stray continuation, an overlong form, a surrogate, a value
// beyond U+10FFFF, a sequence cut short).
std::size_t wellFormedLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(1) < secondLow || byte(1) > secondHigh)
        return 0;
    for (std::size_t offset = 2; offset < length; ++offset) {
        if (!isContinuation(byte(offset)))
            return 0;
    }
    return length;
}

// The C1 controls U+0080 to U+009F, whose second byte after 0xC2 is below 0xA0. A C1 control is a
// complete escape on its own to many programs (U+009B opens a control sequence).
bool isC1Control(std::string_view text, std::size_t at, std::size_t length) {
    return length == 2 && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

// The text read strictly as UTF-8, keeping only what a bracketed paste may carry. Bytes that are
// not well-formed UTF-8 are dropped rather than repaired: a raw 0x9B must not reach the program,
// and a lone byte says nothing the person meant to paste.
void appendKept(std::string_view text, std::vector<std::uint8_t>& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (keepsAscii(byte))
                out.push_back(byte);
            ++at;
            continue;
        }
        const std::size_t length = wellFormedLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        if (!isC1Control(text, at, length))
            out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                       text.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
}

std::vector<std::uint8_t> bracketedBytes(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(PasteBytes::start.size() + text.size() + PasteBytes::end.size());
    out.insert(out.end(), PasteBytes::start.begin(), PasteBytes::start.end());
    appendKept(text, out);
    // Nothing left to paste sends nothing, not an empty pair of markers.
    if (out.size() == PasteBytes::start.size())
        return {};
    out.insert(out.end(), PasteBytes::end.begin(), PasteBytes::end.end());
    return out;
}

} // namespace

PasteBytes::Clipboard PasteBytes::Clipboard::offering(const std::optional<std::string>& string, bool hasImage) {
    if (string && !string->empty())
        return text(*string);
    return hasImage ? image() : nothing();
}

std::vector<std::uint8_t> PasteBytes::bytes(std::string_view text, bool bracketed) {
    if (bracketed)
        return bracketedBytes(text);
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> PasteBytes::bytes(const Clipboard& clipboard, bool bracketed) {
    if (const auto* text = std::get_if<Clipboard::Text>(&clipboard.value))
        return bytes(text->text, bracketed);
    if (std::holds_alternative<Clipboard::Image>(clipboard.value) && bracketed) {
        std::vector<std::uint8_t> out(start.begin(), start.end());
        out.insert(out.end(), end.begin(), end.end());
        return out;
    }
    return {};
}

} // namespace lumvane
