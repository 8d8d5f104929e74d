#pragma once

#include <string_view>

namespace lumvane {

// Streaming UTF-8 decoder whose state carries across chunks, so a character cut between two
// reads of a pseudo-terminal decodes as one. Invalid input becomes U+FFFD, one per maximal
// invalid subsequence (the same repair the web and the terminal emulator apply); the byte that
// broke a sequence is decoded afresh.
class Utf8Decoder {
public:
    static constexpr char32_t replacement = U'\uFFFD';

    template <typename Sink>
    void feed(unsigned char byte, Sink&& sink) {
        if (needed_ == 0) {
            start(byte, sink);
            return;
        }
        if (byte < lower_ || byte > upper_) {
            reset();
            sink(replacement);
            start(byte, sink);
            return;
        }
        lower_ = 0x80;
        upper_ = 0xBF;
        codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
        if (++seen_ == needed_) {
            const char32_t done = codePoint_;
            reset();
            sink(done);
        }
    }

    template <typename Sink>
    void feed(std::string_view chunk, Sink&& sink) {
        for (const char c : chunk)
            feed(static_cast<unsigned char>(c), sink);
    }

    // Ends the stream: a sequence still open is reported as one U+FFFD.
    template <typename Sink>
    void finish(Sink&& sink) {
        if (needed_ != 0) {
            reset();
            sink(replacement);
        }
    }

    bool isMidSequence() const { return needed_ != 0; }

    void reset() {
        codePoint_ = 0;
        needed_ = 0;
        seen_ = 0;
        lower_ = 0x80;
        upper_ = 0xBF;
    }

private:
    template <typename Sink>
    void start(unsigned char byte, Sink& sink) {
        if (byte < 0x80) {
            sink(static_cast<char32_t>(byte));
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            open(1, byte & 0x1F);
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            open(2, byte & 0x0F);
            if (byte == 0xE0)
                lower_ = 0xA0; // no overlong forms
            if (byte == 0xED)
                upper_ = 0x9F; // no surrogates
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            open(3, byte & 0x07);
            if (byte == 0xF0)
                lower_ = 0x90;
            if (byte == 0xF4)
                upper_ = 0x8F; // nothing above U+10FFFF
        } else {
            sink(replacement);
        }
    }

    void open(int needed, unsigned bits) {
        needed_ = needed;
        seen_ = 0;
        codePoint_ = bits;
    }

    char32_t codePoint_ = 0;
    int needed_ = 0;
    int seen_ = 0;
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
};

} // namespace lumvane
