// The engine's extractor reports titles and the title scanner attributes them: the two must see
// exactly the same title changes in the same places, or a title is credited to the wrong writer.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Lumvane/Engine/EscapeExtractor.h"
#include "LumvaneCore/ProgramOutput/TitleScanner.h"
#include "LumvaneCore/Foundation/Utf8.h"

namespace lumvane {
namespace {

// Pieces of output chosen to meet at every edge the two readers could disagree on: title
// openers and terminators in ESC and C1 forms, pops and pushes with ";" and ":", broken UTF-8
// and lone leads, other commands and sequences, controls and plain text.
const std::vector<std::string> pieces = {
    "\x1b]0;", "\x1b]2;", "\xc2\x9d" "2;", "\x1b]1;", "\x1b]7;", "\x1b]0000000000;", "\x1b]00000000000000000002;",
    "\x1b]99999999999999999999;", "\x1b]", "\xc2\x9d", "2;", "0", ";",
    "\x07", "\x1b\\", "\xc2\x9c", "\x18", "\x1a", "\xc2\x80", "\xc2\x9b",
    "\x1b[23;0t", "\x1b[23;1t", "\x1b[23:1t", "\x1b[23:0:0t", "\x1b[23;0;0t", "\x1b[23;2t", "\x1b[23t",
    "\x1b[?23;0t", "\x1b[23;0 t", "\x1b[>23;1t", "\x1b[23;0;0;0t", "\x1b[023;00t", "\xc2\x9b" "23;1t",
    "\x1b[22;0t", "\x1b[22t", "\x1b[22:2t", "\x1b[?2004h", "\x1b[1;31m", "\x1b[",
    "\x1b", "\x1b\x1b", "\x1b\xc2", "\xc2", "\xc3", "\xff", "\xe2\x82", "\x1b(", "\x1bP", "\x1b" "c", "\x1b" "7",
    "title", " ", "\xc3\xa9t\xc3\xa9", "\xc2\xa0", "a\x7f" "b", "\x01", "\n", "23", ":", "t",
};

std::string randomStream(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 60);
    std::string stream;
    for (int count = length(random); count > 0; --count) {
        stream += pieces[piece(random)];
        if (random() % 200 == 0)
            stream.append(EscapeExtractor::oscLimit + 100, 'x'); // a title that is cut
        if (random() % 50 == 0)
            stream += static_cast<char>(random() % 256);
    }
    return stream;
}

std::vector<std::string_view> randomChunks(std::string_view stream, std::mt19937& random) {
    std::vector<std::string_view> chunks;
    while (!stream.empty()) {
        const std::size_t size = std::min<std::size_t>(stream.size(), 1 + random() % 12);
        chunks.push_back(stream.substr(0, size));
        stream.remove_prefix(size);
    }
    return chunks;
}

// Whether a title the extractor reported is the change the scanner queued: the same text when the
// scanner knows it (a title that is not UTF-8 it knows as empty), a cut title when it knows only
// that, and any title for one taken back from the stack, whose words only the extractor keeps.
bool agrees(const TitleScanner::Words& words, const std::string& reported) {
    if (const auto* exactly = std::get_if<TitleScanner::Words::Exactly>(&words.value))
        return exactly->text == (Utf8::isValid(reported) ? reported : std::string());
    if (std::holds_alternative<TitleScanner::Words::Unknown>(words.value))
        return reported.size() >= EscapeExtractor::oscLimit / 2;
    return true;
}

std::string shown(std::string_view bytes) {
    std::string text;
    for (const unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            static constexpr char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[c >> 4];
            text += digits[c & 15];
        }
    }
    return text;
}

TEST(EscapeExtractorAgreementTests, ReportsExactlyTheTitlesTheScannerQueues) {
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        std::mt19937 random(seed);
        const std::string stream = randomStream(random);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ": " << shown(stream.substr(0, 400)));
        EscapeExtractor extractor;
        std::vector<std::string> reported;
        extractor.onTitle = [&](std::string_view title) { reported.emplace_back(title); };
        TitleScanner scanner;
        for (const auto chunk : randomChunks(stream, random)) {
            scanner.read(chunk, TitleScanner::Owner::own());
            extractor.scan(chunk);
        }
        const auto& queued = scanner.queued();
        ASSERT_EQ(reported.size(), queued.size());
        for (std::size_t index = 0; index < reported.size(); ++index)
            ASSERT_TRUE(agrees(queued[index].words, reported[index])) << "title " << index << ": " << shown(reported[index]);
    }
}

// The mismatches found once, each on its own, so a failure names the rule at fault.
TEST(EscapeExtractorAgreementTests, AgreesOnTheEdgesThatOnceDiffered) {
    struct Case { const char* name; std::string stream; std::size_t titles; };
    const Case cases[] = {
        {"colon-separated pop", "\x1b[23:1t\x1b[23:0:0t", 2},
        {"ESC then a broken C1 lead", "\x1b\xc2]2;x\x07", 0},
        {"ESC then a lone lead before ESC ]", "\x1b\xc2\x1b]2;x\x07", 1},
        {"ten-digit command number", "\x1b]0000000000;x\x07", 1},
        {"command number beyond any integer", "\x1b]99999999999999999999;x\x07", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EscapeExtractor extractor;
        std::size_t titles = 0;
        extractor.onTitle = [&](std::string_view) { ++titles; };
        TitleScanner scanner;
        scanner.read(c.stream, TitleScanner::Owner::own());
        extractor.scan(c.stream);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(scanner.queued().size(), c.titles);
    }
}

} // namespace
} // namespace lumvane
