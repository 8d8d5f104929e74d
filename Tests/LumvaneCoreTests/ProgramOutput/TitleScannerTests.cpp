/*
 * Feeds byte streams to TitleScanner, which picks out the terminal sequences that set or restore a
 * title and queues one callback for each, with its words and the owner of the bytes that opened
 * the sequence. A caller reads bytes in any portions and later calls take with a reported title,
 * which uses up the front entry and answers the owner if the words match. The parser state lives
 * on between reads, so much of the testing cuts streams at every position and compares the
 * scanners. Tables of cases go through scanned and expectQueues, which read everything at once as
 * the shell.
 */
#include "LumvaneCore/ProgramOutput/TitleScanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LumvaneCore/Foundation/Utf8Decoder.h"

namespace lumvane {

using Owner = TitleScanner::Owner;
using Words = TitleScanner::Words;
using Callback = TitleScanner::Callback;

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in the namespace
// of the scanner. Inside the unnamed namespace that lookup would miss them.
void PrintTo(const Owner& owner, std::ostream* out) {
    if (owner.isOwn()) {
        *out << "own";
        return;
    }
    // A guest may have no known process group; it is printed as a question mark.
    const auto group = std::get<Owner::Guest>(owner.value).group;
    *out << "guest(" << (group ? std::to_string(*group) : "?") << ")";
}

void PrintTo(const Callback& callback, std::ostream* out) {
    if (const auto* exactly = std::get_if<Words::Exactly>(&callback.words.value))
        *out << "exactly " << ::testing::PrintToString(exactly->text);
    else if (std::holds_alternative<Words::Pushed>(callback.words.value))
        *out << "pushed";
    else
        *out << "unknown";
    *out << " by ";
    PrintTo(callback.owner, out);
}

namespace {

const Owner shell = Owner::own();
const Owner editor = Owner::guest(4242);

Callback exactly(std::string text, Owner owner = shell) { return {Words::exactly(std::move(text)), owner}; }
// A pop of the title stack has neither known words nor a known owner: it expects a guest without a
// group even where the shell's own bytes contained the sequence.
Callback pushed() { return {Words::pushed(), Owner::guest(std::nullopt)}; }
Callback unknown(Owner owner = shell) { return {Words::unknown(), owner}; }

// Copies the queue into a vector so that it can be compared with a literal list and printed on
// failure.
std::vector<Callback> queuedBy(const TitleScanner& scanner) {
    return {scanner.queued().begin(), scanner.queued().end()};
}

std::vector<Callback> scanned(std::string_view bytes) {
    TitleScanner scanner;
    scanner.read(bytes, shell);
    return queuedBy(scanner);
}

struct Case {
    std::string_view name;
    std::string bytes;
    std::vector<Callback> queued;
};

void expectQueues(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + ::testing::PrintToString(c.bytes));
        EXPECT_EQ(scanned(c.bytes), c.queued);
    }
}

TEST(TitleScannerTests, QueuesTheTitlesOfOperatingSystemCommandsZeroAndTwo) {
    // 18446744073709551618 is 2 to the power of 64 plus 2. A parser that let the number wrap would
    // see command 2 and queue a false title. Leading zeros are fine, but a sign or a letter makes
    // the command number invalid.
    expectQueues({
        {"BEL ends", "\x1b]0;build\x07", {exactly("build")}},
        {"ST ends", "\x1b]2;make all\x1b\\", {exactly("make all")}},
        {"empty text", "\x1b]2;\x1b\\", {exactly("")}},
        {"no separator", "\x1b]2\x07", {exactly("")}},
        {"further separators are text", "\x1b]0;a;b\x07", {exactly("a;b")}},
        {"text is not cleaned", "\x1b]0;  two  spaces \x07", {exactly("  two  spaces ")}},
        {"leading zeros", "\x1b]002;x\x07", {exactly("x")}},
        {"icon name only", "\x1b]1;x\x07", {}},
        {"status sequence", "\x1b]7501;state=idle\x07", {}},
        {"signed number", "\x1b]+0;x\x07", {}},
        {"number over 64 bits", "\x1b]18446744073709551618;x\x07", {}},
        {"not a number", "\x1b]0x;x\x07", {}},
        {"empty command", "\x1b]\x07", {}},
        {"two in a row", "\x1b]0;a\x07\x1b]2;b\x1b\\", {exactly("a"), exactly("b")}},
        {"ESC ends and begins", "\x1b]0;a\x1b]2;b\x07", {exactly("a"), exactly("b")}},
        {"text around is ignored", "plain \x1b[1mbold\x1b[0m \x1b]0;t\x07 more", {exactly("t")}},
    });
}

TEST(TitleScannerTests, ReadsTitleTextAsUtf8AndOnlyDecodedC1CodePointsAsControls) {
    // A C1 control arrives here as the pair C2 and 80 to 9F, never as a single raw byte. In "C1
    // after a broken character" E2 starts a character that C2 cuts short; the pair C2 9C still
    // ends the command, and its invalid text gives the empty title.
    expectQueues({
        // The closing quote is E2 80 9D: its last byte is the value of the one-byte OSC
        // introducer, yet it is only part of a character.
        {"quotes", "\x1b]0;\xE2\x80\x9Cq\xE2\x80\x9D caf\xC3\xA9\x07", {exactly("\xE2\x80\x9Cq\xE2\x80\x9D caf\xC3\xA9")}},
        {"C2 characters", "\x1b]0;\xC2\xA9 2026\xC2\xA0x\x07", {exactly("\xC2\xA9 2026\xC2\xA0x")}},
        {"raw 9D in text is no introducer", "\xE2\x80\x9D" "0;x\x07", {}},
        {"raw 9C in a title is text", "\x1b]0;\xE2\x82\x9C\x07", {exactly("\xE2\x82\x9C")}},
        {"C1 introducer and terminator", "\xC2\x9D" "0;c1\xC2\x9C", {exactly("c1")}},
        {"C1 introducer restarts", "\x1b]0;a\xC2\x9D" "2;b\x07", {exactly("b")}},
        {"other C1 drops", "\x1b]0;a\xC2\x85rest\x07", {}},
        {"C1 CSI inside", "\x1b]0;a\xC2\x9B" "23;1t", {pushed()}},
        {"C1 after a broken character", "\x1b]0;a\xE2\xC2\x9C", {exactly("")}},
        {"invalid UTF-8 gives the empty title", "\x1b]0;bad\xC3(\x07", {exactly("")}},
        {"lone C2 is text", "\x1b]0;\xC2" "a\x07", {exactly("")}},
        {"ESC then a character", "\x1b\xC3\xA9]0;x\x07", {}},
        {"ESC then a C2 character", "\x1b\xC2\xA9]0;x\x07", {}},
        {"ESC then a C1 introducer", "\x1b\xC2\x9D" "0;x\x07", {exactly("x")}},
    });
}

TEST(TitleScannerTests, ControlsInsideSequences) {
    // CAN and SUB abandon whatever is open, even a command already cut for length, so not even an
    // unknown entry is queued. ESC ends a sequence and starts another, while the remaining
    // controls are skipped and leave the sequence open.
    expectQueues({
        {"CAN drops", "\x1b]0;a\x18\x07", {}},
        {"CAN before text drops", "\x1b]\x18" "0;x\x07", {}},
        {"SUB before text drops", "\x1b]\x1a" "0;x\x07", {}},
        {"SUB inside text drops", "\x1b]0;a\x1a" "b\x07", {}},
        {"SUB after a cut drops", "\x1b]2;" + std::string(5000, 'x') + "\x1a\x07", {}},
        {"other controls are not text", "\x1b]0;a\x01\t\nb\x07", {exactly("ab")}},
        {"DEL is text", "\x1b]0;a\x7f\x07", {exactly("a\x7f")}},
        {"controls keep an escape open", "\x1b\x01\x7f]0;x\x07", {exactly("x")}},
        {"ESC ESC", "\x1b\x1b]0;x\x07", {exactly("x")}},
        {"other byte ends an escape", "\x1bx]0;x\x07", {}},
        {"CAN ends an escape", "\x1b\x18]0;x\x07", {}},
        {"ESC ends a CSI", "\x1b[23\x1b]0;x\x07", {exactly("x")}},
        {"CAN ends a CSI", "\x1b[23;0\x18t", {}},
        {"controls inside a CSI are ignored", "\x1b[23;\n0t", {pushed()}},
    });
}

TEST(TitleScannerTests, QueuesOnlyTheTitlePopsWhosePushIsNotKnown) {
    // 4294967319 is 2 to the power of 32 plus 23, so a 32-bit counter that wrapped would take it
    // for 23 and queue a pop. A pop counts with 0 or 1 given as the second parameter, at most
    // three parameters, and no private marker or intermediate byte.
    expectQueues({
        {"23;0", "\x1b[23;0t", {pushed()}},
        {"23;0;0", "\x1b[23;0;0t", {pushed()}},
        {"23;1", "\x1b[23;1t", {pushed()}},
        {"colon separators", "\x1b[23:1t", {pushed()}},
        {"C1 CSI", "\xC2\x9B" "23;0t", {pushed()}},
        {"leading zeros", "\x1b[00023;0t", {pushed()}},
        {"no second parameter", "\x1b[23t", {}},
        {"icon pop", "\x1b[23;2t", {}},
        {"push", "\x1b[22;0t", {}},
        {"private marker", "\x1b[?23;0t", {}},
        {"intermediate", "\x1b[23;0 t", {}},
        {"four parameters", "\x1b[23;0;0;0t", {}},
        {"other final", "\x1b[23;0m", {}},
        {"huge number is held, not wrapped", "\x1b[4294967319;0t", {}},
    });
}

TEST(TitleScannerTests, CutsCommandsAtTheByteLimit) {
    // textBytes counts the text alone; the "2;" in front of it also uses up the limit.
    const auto title = [](std::size_t textBytes) { return "\x1b]2;" + std::string(textBytes, 'x') + "\x07"; };
    const std::size_t fits = TitleScanner::oscLimit - 2; // "2;" is part of the command
    // A command that is too long still takes its place in the queue, as unknown. The entries
    // behind it therefore stay in step with the titles passed to take.
    expectQueues({
        {"at the limit", title(fits), {exactly(std::string(fits, 'x'))}},
        {"one over", title(fits + 1), {unknown()}},
        {"far over", title(5000), {unknown()}},
        {"the next one is whole again", title(5000) + "\x1b]0;after\x07", {unknown(), exactly("after")}},
    });
}

TEST(TitleScannerTests, TheIntroducerDecidesTheOwner) {
    TitleScanner scanner;
    // Ownership is settled by the first byte of the introducer. The lone ESC belongs to the shell,
    // so the whole title does, although the editor wrote the rest.
    scanner.read("\x1b", shell);
    scanner.read("]2;by shell\x07", editor);  // the ESC was the shell's
    scanner.read("\xC2\x9D" "0;by editor", editor);
    scanner.read("\x07", shell);
    scanner.read("\x1b]0;split ", editor);
    // The final ESC is only half of the terminator. The title is complete when the backslash
    // arrives in the next read, and it stays the editor's.
    scanner.read("text\x1b", shell);
    scanner.read("\\", shell);
    scanner.read("\xC2", editor);  // the first byte of the C1 introducer was the editor's
    scanner.read("\x9D" "2;cut introducer\x07", shell);
    EXPECT_EQ(queuedBy(scanner), (std::vector<Callback>{exactly("by shell"), exactly("by editor", editor),
                                                         exactly("split text", editor),
                                                         exactly("cut introducer", editor)}));
}

TEST(TitleScannerTests, TakeAnswersTheOwnerOnlyForTheExactTitle) {
    TitleScanner scanner;
    scanner.read("\x1b]0;caf\xC3\xA9\x07\x1b]0;vim\x07", editor);
    // The queue now holds five entries in this order: the accented title and vim by the editor, a
    // pop, an unknown title cut for length, and last by the shell. Each take below uses up one of
    // them.
    scanner.read("\x1b[23;0t\x1b]2;" + std::string(5000, 'y') + "\x07\x1b]0;last\x07", shell);
    // The queued text has the accented letter as C3 A9, while this one has a plain e followed by a
    // combining accent, CC 81. The comparison treats them as equal.
    EXPECT_EQ(scanner.take("cafe\xCC\x81"), editor);  // canonically equal
    EXPECT_EQ(scanner.take("vi"), std::nullopt);      // a different text is consumed all the same
    // This meets the pop. Its words are not known, so no title can confirm an owner.
    EXPECT_EQ(scanner.take("restored"), std::nullopt);
    // Even the very text that was sent gets no owner, because a cut command no longer knows its
    // words.
    EXPECT_EQ(scanner.take(std::string(5000, 'y')), std::nullopt);
    EXPECT_EQ(scanner.take("last"), shell);
    EXPECT_EQ(scanner.take("last"), std::nullopt);  // the queue is empty
}

TEST(TitleScannerTests, EmptyingTheQueueKeepsAnOpenSequence) {
    TitleScanner scanner;
    // One title is finished and queued, the other is still open when the queue is emptied.
    scanner.read("\x1b]0;old\x07\x1b]0;new", shell);
    scanner.emptyQueue();
    EXPECT_EQ(scanner.take("old"), std::nullopt);
    // The rest of the open title comes from the editor, yet the answer is the shell, since the
    // opener was kept along with the text read so far.
    scanner.read(" title\x07", editor);
    EXPECT_EQ(scanner.take("new title"), shell);
}

// Every way the stream might come off the pseudo-terminal must give the same attributions.
TEST(TitleScannerTests, GivesTheSameAttributionsWhereverTheStreamIsCut) {
    const std::string stream =
        "$ ls\r\n\x1b[1;34mdir\x1b[0m caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D \xF0\x9F\x98\x80\r\n"
        "\x1b]0;me@host: ~/dev/app\x07"
        "\x1b]2;\xE2\x80\x9D quoted \xC2\xA9 \xE4\xB8\xAD\x1b\\"
        "\xC2\x9D" "0;c1 form\xC2\x9C"
        "\x1b]0;dropped\xC2\x85text\x07"
        "\x1b]0;restart\xC2\x9D" "2;again\x07"
        "\x1b]0;sub\x1a" "cancelled\x07"
        "\x1b]\x1a" "0;cancelled\x07"
        "\x1b]0;can\x18\x07"
        "\x1b[38;5;196mred\x1b[0m\x1b[23;0t\x1b[?23;0t\x1b[23;1t"
        "\x1b\x01]0;after control\x07"
        "\x1b]7501;state=working:progress=5\x07\x1b]1;icon\x07"
        "\x1b]0;broken \xE2\xC2\x9C"
        "\x1b]2;" + std::string(4200, 'z') + "\x07"
        "\x1b]0;\xC2\x9B" "23;0t tail\r\n";
    // The two pops in the middle come from 23;0t and 23;1t; the one with the private marker
    // between them adds nothing. The broken title gives the empty text, the 4200 z give unknown,
    // and the last pop comes from a C1 introducer inside an open title.
    const std::vector<Callback> expected{
        exactly("me@host: ~/dev/app"),
        exactly("\xE2\x80\x9D quoted \xC2\xA9 \xE4\xB8\xAD"),
        exactly("c1 form"),
        exactly("again"),
        pushed(),
        pushed(),
        exactly("after control"),
        exactly(""),
        unknown(),
        pushed(),
    };
    // Reading the stream in one piece must be right first, so that a failure further down points
    // to the cutting and not to the expected list.
    ASSERT_EQ(scanned(stream), expected);

    const TitleScanner whole = [&] {
        TitleScanner scanner;
        scanner.read(stream, shell);
        return scanner;
    }();
    // The range includes 0 and the full size, so an empty first or second read is covered as well.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        TitleScanner scanner;
        scanner.read(std::string_view(stream).substr(0, cut), shell);
        scanner.read(std::string_view(stream).substr(cut), shell);
        ASSERT_EQ(queuedBy(scanner), expected);
        // Comparing whole scanners goes beyond the queue: it also catches parser state that
        // differs after the last byte and would only show in a later read.
        ASSERT_EQ(scanner, whole);
    }
    // Single bytes put a boundary inside every sequence and every multi-byte character at once,
    // which one cut cannot do.
    TitleScanner bytewise;
    for (const char byte : stream)
        bytewise.read(std::string_view(&byte, 1), shell);
    EXPECT_EQ(queuedBy(bytewise), expected);
}

std::string randomStream(std::string_view alphabet, std::size_t length, std::mt19937& random) {
    // Both bounds are inclusive, hence the - 1. The alphabet must not be empty, as the subtraction
    // would wrap. One given as a plain literal also ends at its first NUL byte, so that byte
    // cannot be added to it as it is.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string stream;
    while (stream.size() < length)
        stream.push_back(alphabet[pick(random)]);
    return stream;
}

// Streams made of the bytes that matter to the scanner, in every order, cut anywhere.
TEST(TitleScannerTests, RandomStreamsGiveTheSameResultAtEveryCut) {
    // A fixed seed makes a run repeatable with the same standard library, so a failing stream
    // turns up again.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        const std::string stream =
            randomStream("\x1b[]02;3t\x07\x18\x1a\\a\x01\xC2\x80\x85\x9B\x9C\x9D\xA9\xE2", 40, random);
        TitleScanner whole;
        whole.read(stream, shell);
        // A stream of 40 bytes has 41 cuts, which gives 16,400 comparisons over the 400 rounds.
        for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
            TitleScanner scanner;
            scanner.read(std::string_view(stream).substr(0, cut), shell);
            scanner.read(std::string_view(stream).substr(cut), shell);
            ASSERT_EQ(scanner, whole) << ::testing::PrintToString(stream) << " cut at " << cut;
        }
    }
}

// The scanner reads a C1 control wherever the emulator's UTF-8 decoder would give one: exactly
// at C2 followed by 80 to 9F, whatever came before.
TEST(TitleScannerTests, C1ControlsAreWhereTheDecoderFindsThem) {
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        const std::string stream =
            randomStream("a\x1b\x80\x85\x9C\x9D\xA9\xBF\xC2\xC3\xE0\xE2\xED\xF0\xF4\xFF", 24, random);
        std::vector<std::size_t> decoded;
        Utf8Decoder decoder;
        for (std::size_t at = 0; at < stream.size(); ++at) {
            // The decoder calls back as characters come out, so at is the index of the byte that
            // completed the character, not the one that began it.
            decoder.feed(static_cast<unsigned char>(stream[at]), [&](char32_t c) {
                if (c >= 0x80 && c <= 0x9F)
                    decoded.push_back(at);
            });
        }
        std::vector<std::size_t> paired;
        // Starts at 1 because each test looks at the byte before. The lists can agree because C2
        // is never a continuation byte: it starts a new character even after a broken one. In E2
        // C2 9C both lists hold index 2.
        for (std::size_t at = 1; at < stream.size(); ++at) {
            // Converted because char may be signed, and a range test such as byte >= 0x80 would
            // then fail for these bytes.
            const auto byte = static_cast<unsigned char>(stream[at]);
            if (stream[at - 1] == '\xC2' && byte >= 0x80 && byte <= 0x9F)
                paired.push_back(at);
        }
        ASSERT_EQ(decoded, paired) << ::testing::PrintToString(stream);
    }
}

TEST(TitleScannerTests, EqualityAndHashCoverTheStateOfAnOpenSequence) {
    TitleScanner fresh;
    TitleScanner midCharacter;
    // This byte alone queues nothing, but it may be the first half of a C1 control, so the scanner
    // has to remember it.
    midCharacter.read("\xC2", shell);
    TitleScanner midTitle;
    midTitle.read("\x1b]0;ti", shell);
    TitleScanner sameTitle;
    sameTitle.read("\x1b]0;t", shell);
    sameTitle.read("i", editor);  // the opener decides, not who wrote the text
    EXPECT_NE(fresh, midCharacter);
    EXPECT_NE(fresh, midTitle);
    EXPECT_EQ(midTitle, sameTitle);
    // Equal scanners must have equal hashes. The line below asks for more than a hash has to
    // promise: that these two groups do not collide, which shows that the group takes part.
    EXPECT_EQ(std::hash<TitleScanner>{}(midTitle), std::hash<TitleScanner>{}(sameTitle));
    EXPECT_NE(std::hash<Owner>{}(Owner::guest(1)), std::hash<Owner>{}(Owner::guest(2)));
}

} // namespace
} // namespace lumvane
