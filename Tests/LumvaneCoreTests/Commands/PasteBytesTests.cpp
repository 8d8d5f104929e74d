/*
 * Turns pasted text or clipboard content into the bytes sent to a terminal, with or without
 * bracketed paste markers. Plain mode passes the text through byte for byte, while bracketed mode
 * first filters it and then wraps what remains. Clipboard content is first sorted into text, image
 * or nothing, and that kind decides the bytes.
 */
#include "LumvaneCore/Commands/PasteBytes.h"

#include <gtest/gtest.h>

using namespace lumvane;

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Only adds the markers and filters nothing, so callers pass the text as it should look after
// filtering.
std::vector<std::uint8_t> bracketed(std::string_view text) {
    return bytesOf("\x1b[200~" + std::string(text) + "\x1b[201~");
}

} // namespace

TEST(PasteBytesTests, MarkersAreTheBracketedPasteSequences) {
    // The markers are stored as bytes, so they are viewed as characters to be compared through the
    // same helper.
    EXPECT_EQ(bytesOf({reinterpret_cast<const char*>(PasteBytes::start.data()), PasteBytes::start.size()}),
              bytesOf("\x1b[200~"));
    EXPECT_EQ(bytesOf({reinterpret_cast<const char*>(PasteBytes::end.data()), PasteBytes::end.size()}),
              bytesOf("\x1b[201~"));
}

TEST(PasteBytesTests, TextWithAndWithoutBrackets) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::uint8_t> plain;
        std::vector<std::uint8_t> wrapped;
    };
    // Filtering removes only the control byte: "a\x1b[31mb" keeps "[31m" as ordinary text. Because
    // the escape byte goes, an end marker inside the text loses its meaning. Decoding matters for
    // C1 controls, since \xc2\x85 is removed but \xc2\xa0, a no-break space, is kept. Broken,
    // overlong, surrogate and out-of-range sequences are dropped, and the valid byte after them
    // stays. If nothing remains, the markers are left out as well.
    const Case cases[] = {
        {"nothing", "", {}, {}},
        {"letters", "ls -la", bytesOf("ls -la"), bracketed("ls -la")},
        {"tab, line feed and carriage return stay", "a\tb\nc\rd", bytesOf("a\tb\nc\rd"), bracketed("a\tb\nc\rd")},
        {"escape and other C0 controls and DEL go", "a\x1b[31mb\x01\x7f", bytesOf("a\x1b[31mb\x01\x7f"),
         bracketed("a[31mb")},
        {"only controls sends no markers", "\x1b", bytesOf("\x1b"), {}},
        {"the end marker cannot close the paste", "a\x1b[201~b", bytesOf("a\x1b[201~b"), bracketed("a[201~b")},
        {"the end marker next to multi-byte characters", "\xc3\xa9\x1b[201~\xe2\x82\xac",
         bytesOf("\xc3\xa9\x1b[201~\xe2\x82\xac"), bracketed("\xc3\xa9[201~\xe2\x82\xac")},
        {"non-ASCII text byte for byte", "caf\xc3\xa9 \xf0\x9f\x98\x80 \xe4\xb8\xad",
         bytesOf("caf\xc3\xa9 \xf0\x9f\x98\x80 \xe4\xb8\xad"), bracketed("caf\xc3\xa9 \xf0\x9f\x98\x80 \xe4\xb8\xad")},
        {"no-break space stays, C1 controls go", "a\xc2\xa0" "b\xc2\x85" "c\xc2\x9b" "d\xc2\x9f",
         bytesOf("a\xc2\xa0" "b\xc2\x85" "c\xc2\x9b" "d\xc2\x9f"), bracketed("a\xc2\xa0" "bcd")},
        {"a replacement character that was pasted stays", "\xef\xbf\xbd", bytesOf("\xef\xbf\xbd"),
         bracketed("\xef\xbf\xbd")},
        {"a raw CSI byte is not UTF-8 and goes", "a\x9b" "31mb", bytesOf("a\x9b" "31mb"), bracketed("a31mb")},
        {"invalid UTF-8 goes, what follows stays",
         "a\xc3" "b\xe2\x82" "c\xc0\xaf" "d\xed\xa0\x80" "e\xf4\x90\x80\x80" "f\xf8\x88" "g\xe2\x82",
         bytesOf("a\xc3" "b\xe2\x82" "c\xc0\xaf" "d\xed\xa0\x80" "e\xf4\x90\x80\x80" "f\xf8\x88" "g\xe2\x82"),
         bracketed("abcdefg")},
        {"only invalid bytes sends no markers", "\xff\xfe", bytesOf("\xff\xfe"), {}},
        {"a cut sequence before the end marker", "x\xe2\x1b[201~", bytesOf("x\xe2\x1b[201~"), bracketed("x[201~")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PasteBytes::bytes(c.text, false), c.plain);
        EXPECT_EQ(PasteBytes::bytes(c.text, true), c.wrapped);
    }
}

TEST(PasteBytesTests, WhatTheClipboardOffers) {
    using Clipboard = PasteBytes::Clipboard;
    // Text takes precedence over an image, but empty text counts as no text and lets the image
    // through.
    EXPECT_EQ(Clipboard::offering("hi", true), Clipboard::text("hi"));
    EXPECT_EQ(Clipboard::offering("", true), Clipboard::image());
    EXPECT_EQ(Clipboard::offering(std::nullopt, true), Clipboard::image());
    EXPECT_EQ(Clipboard::offering("", false), Clipboard::nothing());
    EXPECT_EQ(Clipboard::offering(std::nullopt, false), Clipboard::nothing());

    EXPECT_EQ(PasteBytes::bytes(Clipboard::text("a\x1b" "b"), true), bracketed("ab"));
    EXPECT_EQ(PasteBytes::bytes(Clipboard::text("a\x1b" "b"), false), bytesOf("a\x1b" "b"));
    // An image is announced by an empty pair of markers, unlike text that filters down to nothing,
    // which sends no bytes. Without bracketed mode there is no such signal, so an image sends
    // nothing.
    EXPECT_EQ(PasteBytes::bytes(Clipboard::image(), true), bytesOf("\x1b[200~\x1b[201~"));
    EXPECT_EQ(PasteBytes::bytes(Clipboard::image(), false), std::vector<std::uint8_t>{});
    EXPECT_EQ(PasteBytes::bytes(Clipboard::nothing(), true), std::vector<std::uint8_t>{});
    EXPECT_EQ(PasteBytes::bytes(Clipboard::nothing(), false), std::vector<std::uint8_t>{});
}
