/*
 * Feeds byte streams to an EscapeExtractor and compares what it reports with what is expected:
 * titles, folders, prompt marks, resets and numbered commands, then terminal modes, the title
 * stack and the size limit. A Recorder turns every callback into a line of one list, so order is
 * checked along with content. The extractor carries unfinished sequences and modes from one scan
 * to the next; streams are therefore also fed in pieces, and separate cases get a fresh Recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lumvane/Engine/EscapeExtractor.h"

namespace lumvane {
namespace {

// An extractor that writes down everything it reports, in order.
struct Recorder {
    std::vector<std::string> events;
    std::string replies;
    // The callbacks capture this, so a Recorder has to stay where it was built: those of a copy
    // would still write into the first one.
    EscapeExtractor extractor{[this](std::string_view bytes) { replies.append(bytes); }};

    Recorder() {
        extractor.onTitle = [this](std::string_view t) { events.push_back("title:" + std::string(t)); };
        extractor.onCurrentFolder = [this](std::string_view u) { events.push_back("folder:" + std::string(u)); };
        extractor.onPromptMark = [this](char mark) { events.push_back(std::string("mark:") + mark); };
        extractor.onReset = [this] { events.push_back("reset"); };
        // Only these four numbers get a handler, so any other command, such as 99 or 7500, must
        // leave no event. Of the four, 7501 alone answers, and only when its payload is "?".
        for (int code : {9, 777, 1337, 7501})
            extractor.addOscHandler(code, [this, code](std::string_view payload, const EscapeExtractor::Reply& reply) {
                events.push_back(std::to_string(code) + ":" + std::string(payload));
                if (code == 7501 && payload == "?")
                    reply("\x1b]7501;?\x1b\\");
            });
    }
};

// Literals are split after some escapes because \x takes every hex digit that follows: "\x9d" and
// "2;" written together would be read as one escape. The icon title (1), the links (8) and the
// plain text are there to be passed over.
const std::string stream =
    "plain \x1b]0;first\x07 text \x1b]7501;?\x1b\\ \x1b]9;4;1;50\x1b\\"
    "\xc2\x9d" "2;c1 title\xc2\x9c \x1b]133;A\x07 \x1b]777;notify;T;B\x07"
    "\x1b]1337;SetUserVar=vorel_session=YWJj\x07 \x1b]7;file:///tmp/x\x07"
    "\x1b[22;0t\x1b]2;second\x07\x1b[23;0t \x1b" "c \xc3\xbcn\xc3\xaf" "code \x1b]2;a\xc2\xa0" "b\x07"
    "\x1b]1;icon\x07\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\";

// The second "c1 title" comes from the stack: 22;0 saves it, "second" replaces it, and 23;0 brings
// it back and reports it again.
const std::vector<std::string> expected = {
    "title:first", "7501:?", "9:4;1;50", "title:c1 title", "mark:A", "777:notify;T;B",
    "1337:SetUserVar=vorel_session=YWJj", "folder:file:///tmp/x", "title:second", "title:c1 title", "reset",
    "title:a\xc2\xa0" "b"};

TEST(EscapeExtractorTests, ReportsSequencesInStreamOrderWhereverTheStreamIsCut) {
    // Both ends are included, so one of the two scans is empty at cut 0 and at the full size. Each
    // cut must also give exactly one reply, even when it falls inside the query.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(::testing::Message() << "cut at " << cut);
        Recorder r;
        r.extractor.scan(std::string_view(stream).substr(0, cut));
        r.extractor.scan(std::string_view(stream).substr(cut));
        EXPECT_EQ(r.events, expected);
        EXPECT_EQ(r.replies, "\x1b]7501;?\x1b\\");
    }
    Recorder bytewise;
    for (char c : stream)
        bytewise.extractor.scan(std::string_view(&c, 1));
    EXPECT_EQ(bytewise.events, expected);
}

TEST(EscapeExtractorTests, SeesControlsOnlyWhereTheEmulatorDoes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> events;
    };
    // In the first case 0x9d opens nothing, since in UTF-8 it is only the second byte of a
    // character, as in c3 9d; the C1 form needs c2 before it. After SUB the rest, "2;x", is plain
    // text, and its BEL has no command to end.
    const Case cases[] = {
        {"lone C1 bytes are UTF-8 continuations", "\x9d" "2;x\x9c\x07 \xc3\x9d" "2;y\x07", {}},
        {"CAN drops an open command", "\x1b]2;abc\x18\x1b]2;def\x07", {"title:def"}},
        {"SUB drops an open command", "\x1b]2;abc\x1a" "2;x\x07", {}},
        {"ESC ends a command", "\x1b]2;x\x1b[m", {"title:x"}},
        {"C1 string terminator", "\x1b]2;x\xc2\x9c", {"title:x"}},
        {"another C1 drops a command", "\x1b]2;x\xc2\x85\x07", {}},
        {"a title without separator is empty", "\x1b]2\x07", {"title:"}},
        {"a command number that is not a number", "\x1b]2x;t\x07\x1b];t\x07", {}},
        {"device control strings are not read", "\x1bP2;x\x07\x1b\\\x1b_]2;y\x07\x1b\\", {}},
        {"a reset only without intermediates", "\x1b(c\x1b" "c", {"reset"}},
        {"C0 controls inside a command are skipped", "\x1b]2;a\x01" "b\x07", {"title:ab"}},
        {"prompt marks take the first letter", "\x1b]133;D;0\x07\x1b]133;\x07", {"mark:D"}},
        {"handlers only for their own number", "\x1b]99;x\x07\x1b]7500;x\x07", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.extractor.scan(c.bytes);
        EXPECT_EQ(r.events, c.events);
    }
}

TEST(EscapeExtractorTests, FollowsBracketedPasteTheAlternateScreenAndMouseReports) {
    struct Case {
        std::string bytes;
        bool bracketed;
        bool alternate;
        bool mouse = false;
    };
    // Several modes may share one sequence, and ESC c clears them all. In the row starting with
    // "[2004h" each form is malformed in its own way: no "?", a "$" before the final byte, a
    // colon, a "?" after a digit. CAN cancels the sequence it falls in, so 1049 stays on.
    // Switching mode 9 off leaves mouse reports on while 1003 is still set.
    const Case cases[] = {
        {"\x1b[?2004h", true, false},
        {"\x1b[?2004h\x1b[?2004l", false, false},
        {"\x1b[?1049h", false, true},
        {"\x1b[?47h", false, true},
        {"\x1b[?1047h\x1b[?1047l", false, false},
        {"\x1b[?1;2004;25;1049h", true, true},
        {"\x1b[?2004;1049h\x1b" "c", false, false},
        {"\xc2\x9b?2004h", true, false},
        {"\x1b[2004h\x1b[?2004$h\x1b[?2004:1h\x1b[1?2004h", false, false},
        {"\x1b[?1049h\x1b[?1049\x18l", false, true},
        {"\x1b[?1000h", false, false, true},
        {"\x1b[?1002;1006h", false, false, true},
        {"\x1b[?9h\x1b[?1003h\x1b[?9l", false, false, true},
        {"\x1b[?1000h\x1b[?1000l", false, false, false},
        {"\x1b[?1006h\x1b[?1005h", false, false, false}, // encodings alone report nothing
        {"\x1b[?1003h\x1b" "c", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        Recorder whole;
        whole.extractor.scan(c.bytes);
        Recorder bytewise;
        for (char b : c.bytes)
            bytewise.extractor.scan(std::string_view(&b, 1));
        for (const auto* r : {&whole, &bytewise}) {
            EXPECT_EQ(r->extractor.bracketedPaste(), c.bracketed);
            EXPECT_EQ(r->extractor.alternateScreen(), c.alternate);
            EXPECT_EQ(r->extractor.mouseReporting(), c.mouse);
        }
    }
}

TEST(EscapeExtractorTests, KeepsATitleStackOfItsOwn) {
    Recorder r;
    // Two saves leave a and b on the stack with c as the title. The three pops then report b, a
    // and a again: with nothing left to take back, the title in force is repeated.
    r.extractor.scan("\x1b]2;a\x07\x1b[22;0t\x1b]0;b\x07\x1b[22t\x1b]2;c\x07");
    r.extractor.scan("\x1b[23;0t\x1b[23;1t\x1b[23;0;0t");
    EXPECT_EQ(r.events, (std::vector<std::string>{"title:a", "title:b", "title:c", "title:b", "title:a", "title:a"}));

    // Forms that take nothing back report nothing.
    Recorder quiet;
    quiet.extractor.scan("\x1b[22;0t\x1b[23t\x1b[23;2t\x1b[23;1;0t\x1b[23;0;0;0t\x1b[?23;0t");
    EXPECT_TRUE(quiet.events.empty());

    // The stack keeps the newest entries; a reset empties it.
    Recorder deep;
    for (int i = 0; i < 12; ++i)
        deep.extractor.scan("\x1b]2;t" + std::to_string(i) + "\x07\x1b[22;0t");
    // Drops the twelve reports made while the titles were set, leaving only what the pops report.
    deep.events.clear();
    for (int i = 0; i < 12; ++i)
        deep.extractor.scan("\x1b[23;0t");
    // Twelve titles, t0 to t11, were saved but ten are kept, so t0 and t1 are gone. Ten pops give
    // t11 down to t2, and the last two repeat t2.
    std::vector<std::string> popped;
    for (int i = 11; i >= 2; --i)
        popped.push_back("title:t" + std::to_string(i));
    popped.insert(popped.end(), {"title:t2", "title:t2"});
    EXPECT_EQ(deep.events, popped);
    deep.events.clear();
    deep.extractor.scan("\x1b[22;0t\x1b" "c\x1b[23;0t");
    EXPECT_EQ(deep.events, (std::vector<std::string>{"reset", "title:t2"}));
}

TEST(EscapeExtractorTests, CapsCommandsSoAHostileStreamCannotGrowMemory) {
    // The limit counts the number and its separator too. The recorded event starts with "7501:",
    // also five characters, so its size comes to the limit itself.
    const std::size_t room = EscapeExtractor::oscLimit - 5; // "7501;"
    Recorder r;
    r.extractor.scan("\x1b]7501;" + std::string(room, 'x') + "\x07");
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].size(), 5 + room);

    // One byte more and the command is cut: its handler never sees it, whatever follows.
    r.events.clear();
    r.extractor.scan("\x1b]7501;" + std::string(room + 1, 'x') + "\x07");
    EXPECT_TRUE(r.events.empty());
    r.extractor.scan("\x1b]1337;");
    // The command stays open over a hundred scans of 1 MiB each. The BEL after them must end it
    // without a report and leave the extractor able to read the next command.
    for (int i = 0; i < 100; ++i)
        r.extractor.scan(std::string(1 << 20, 'y'));
    r.extractor.scan("\x07\x1b]9;done\x07");
    EXPECT_EQ(r.events, (std::vector<std::string>{"9:done"}));

    // A long title is reported as far as it was kept.
    Recorder titled;
    // Unlike a command with a handler, a cut title is still reported, less the two bytes of "2;".
    // The 5000 must stay at or above the limit less two, or the expected text would be longer than
    // the title sent.
    titled.extractor.scan("\x1b]2;" + std::string(5000, 't') + "\x07");
    EXPECT_EQ(titled.events, (std::vector<std::string>{"title:" + std::string(EscapeExtractor::oscLimit - 2, 't')}));
}

} // namespace
} // namespace lumvane
