#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lumvane {

// The bytes and rules that decide where a window-title sequence stands in a terminal's output.
// Every reader of the raw stream that must agree with another on which titles were written (the
// engine's extractor, the title scanner) reads them from here.
struct ControlCodes {
    static constexpr unsigned char bel = 0x07;
    static constexpr unsigned char can = 0x18;
    static constexpr unsigned char sub = 0x1A;
    static constexpr unsigned char esc = 0x1B;
    // In UTF-8 the C1 controls U+0080 to U+009F are exactly C2 followed by 80 to 9F, and C2 is
    // never a continuation byte: whatever came before it, a C2 starts a new character. So the only
    // decoding state that decides how a byte is read is whether the byte before it was a C2.
    static constexpr unsigned char c1Lead = 0xC2;
    static constexpr unsigned char oscIntroducer = 0x9D;
    static constexpr unsigned char csiIntroducer = 0x9B;
    static constexpr unsigned char stringTerminator = 0x9C;

    // The most bytes of one operating-system command that are kept (its number, ";" and payload).
    static constexpr std::size_t oscLimit = 4096;
    // Control-sequence parameters are held at this value, however many digits they have.
    static constexpr int parameterCeiling = 99999;

    static constexpr bool isC1Second(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

    // The number of an operating-system command: its decimal digits, leading zeros and all; none
    // when they are missing, hold anything else or do not fit.
    static std::optional<std::int64_t> commandNumber(std::string_view digits);
    static bool setsTitle(std::optional<std::int64_t> command) { return command == 0 || command == 2; }

    // The parameters of a plain CSI ... t (":" and ";" both separate them) that take a title back
    // from the title stack: 23;0, 23;0;0 and 23;1.
    static bool popsTitle(std::span<const int> parameters);

    // Just past a control sequence that begins at `at` (after its introducer) and ends before
    // `end`, when no reader of the stream acts on it: parameter and intermediate bytes only, then
    // a final other than those that set modes or move titles (h, l, t). None otherwise: the
    // sequence goes on past `end`, holds a control, or is one of those. Colour and cursor
    // sequences, the bulk of a full-screen program's output, are passed over so in one sweep.
    static const unsigned char* passingSequenceEnd(const unsigned char* at, const unsigned char* end);
};

} // namespace lumvane
