/*
 * Checks the parser of program status reports, from single fields up to the size limit of the
 * payload, and the names and reply that go with it. Rows go through expectParses, which compares
 * whole Parsed values, so a field that should have been dropped shows up as a mismatch. The tables
 * keep two outcomes apart: some bad fields are merely left out of the report, while others make
 * the whole payload ignored. PrintTo writes out the differing report when a row fails.
 */
#include "LumvaneCore/ProgramOutput/ProgramStatus.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "LumvaneCore/Foundation/Base64.h"

namespace lumvane {

void PrintTo(const ProgramStatus::Parsed& parsed, std::ostream* out) {
    if (std::holds_alternative<ProgramStatus::Parsed::Query>(parsed.value)) {
        *out << "query";
        return;
    }
    // get_if gives null when another alternative is held, and whatever is neither query nor report
    // is printed as ignored.
    const auto* report = std::get_if<ProgramStatus::Report>(&parsed.value);
    if (!report) {
        *out << "ignored";
        return;
    }
    *out << "report " << rawValue(report->state) << " id " << ::testing::PrintToString(report->id);
    if (report->kind)
        *out << " kind " << rawValue(*report->kind);
    if (report->progress)
        *out << " progress " << *report->progress;
    if (report->title)
        *out << " title " << ::testing::PrintToString(*report->title);
    if (report->app)
        *out << " app " << *report->app;
}

namespace {

using StatusState = ProgramStatus::State;
using Blocker = ProgramStatus::Blocker;
using StatusParsed = ProgramStatus::Parsed;
using Report = ProgramStatus::Report;

// The state argument overwrites the one in fields, so rows name only the other fields they expect.
// Fields left out keep their defaults and are compared too: a stray title or progress fails the
// row.
StatusParsed reported(StatusState state, Report fields = {}) {
    fields.state = state;
    return StatusParsed::report(std::move(fields));
}

// Base64 as a program would write it, with or without its "=" padding.
std::string base64(std::string_view text, bool padded = true) {
    std::string encoded = Base64::encode(text);
    // "caf\xC3\xA9" is 5 bytes, so its 8 encoded characters end in one "=" and 7 remain. For an
    // empty string find_last_not_of gives npos, and adding 1 wraps to 0, which erases nothing.
    if (!padded)
        encoded.erase(encoded.find_last_not_of('=') + 1);
    return encoded;
}

struct ParseCase {
    std::string payload;
    StatusParsed parsed;
};

// The trace prints the payload in escaped form, so tabs and control bytes can be told apart in a
// failure.
void expectParses(const std::vector<ParseCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.payload));
        EXPECT_EQ(ProgramStatus::parse(c.payload), c.parsed);
    }
}

const StatusParsed ignoredStatus = StatusParsed::ignored();

// A query is exactly "?" and nothing else. Otherwise fields are split at ":" and keys and values
// lose the blanks around them. A report needs a state, and a later unknown state undoes an earlier
// good one. Unknown keys are passed over up to 16 letters; the 17-letter rows show that the length
// rule holds for a key with a capital and for one standing before the state.
TEST(ProgramStatusTests, QueriesAndStates) {
    expectParses({
        {"?", StatusParsed::query()},
        {" ?", ignoredStatus},
        {"??", ignoredStatus},
        {"", ignoredStatus},
        {"state=done", reported(StatusState::done)},
        {"state=clear:id=x", reported(StatusState::clear, {.id = {"x"}})},
        {"state = done", reported(StatusState::done)},
        {"\tstate\t=\tidle\t", reported(StatusState::idle)},
        {"state=idle:state=error", reported(StatusState::error)},   // the later field counts
        {"state=done:state=Done", ignoredStatus},
        {"State=done", ignoredStatus},                              // a key with a capital is only skipped
        {"state=busy", ignoredStatus},
        {"state=", ignoredStatus},
        {"id=x", ignoredStatus},
        {"=x:state=done:novalue::", reported(StatusState::done)},   // fields without a key or "=" are skipped
        {"state=done:note=two words", reported(StatusState::done)}, // a value with a space is only skipped
        {"state=done:abcdefghijklmnop=1", reported(StatusState::done)},
        {"state=done:abcdefghijklmnopq=1", ignoredStatus},          // any key over 16 letters drops it all
        {"abcdefghijklmnopQ=1:state=done", ignoredStatus},
    });
}

// Progress survives with working and blocked but not with idle, and kind only with blocked. A bad
// value here costs just its own field: progress=101 still gives a working report, only without
// progress. Leading zeros are allowed, so 007 reads as 7.
TEST(ProgramStatusTests, KindAndProgressBelongToTheirStates) {
    expectParses({
        {"state=working:progress=42", reported(StatusState::working, {.progress = 42})},
        {"state=idle:progress=42", reported(StatusState::idle)},
        {"state=blocked:kind=question:progress=100",
         reported(StatusState::blocked, {.kind = Blocker::question, .progress = 100})},
        {"state=blocked:kind=permission", reported(StatusState::blocked, {.kind = Blocker::permission})},
        {"state=working:kind=auth", reported(StatusState::working)},
        {"state=blocked:kind=Auth", reported(StatusState::blocked)},
        {"state=working:progress=007", reported(StatusState::working, {.progress = 7})},
        {"state=working:progress=0", reported(StatusState::working, {.progress = 0})},
        {"state=working:progress=101", reported(StatusState::working)},
        {"state=working:progress=1000", reported(StatusState::working)},
        {"state=working:progress=-1", reported(StatusState::working)},
        {"state=working:progress=4.5", reported(StatusState::working)},
        {"state=working:progress=", reported(StatusState::working)},
    });
}

// Unlike kind and progress, a bad id drops the whole report. A path has one to eight parts, none
// of them empty, of at most 32 bytes each and 128 bytes together with the slashes.
TEST(ProgramStatusTests, IdPaths) {
    const std::string eight = "a/b/c/d/e/f/g/h";
    // Three parts of 32, three slashes and a last part of 29 make 96 + 3 + 29 = 128. The row that
    // adds one more "s" has a last part of only 30 bytes, so nothing but the total limit can
    // refuse it.
    const std::string longest = std::string(32, 's') + "/" + std::string(32, 's') + "/" + std::string(32, 's') + "/" +
                                std::string(29, 's');  // 128 bytes
    expectParses({
        {"state=done:id=agent/sub-1", reported(StatusState::done, {.id = {"agent", "sub-1"}})},
        {"state=done:id=A+z_9.x", reported(StatusState::done, {.id = {"A+z_9.x"}})},
        {"state=done:id=" + eight, reported(StatusState::done, {.id = {"a", "b", "c", "d", "e", "f", "g", "h"}})},
        {"state=done:id=" + longest, reported(StatusState::done, {.id = {std::string(32, 's'), std::string(32, 's'),
                                                                    std::string(32, 's'), std::string(29, 's')}})},
        {"state=done:id=", ignoredStatus},  // the root is addressed by leaving the id out
        {"state=done:id=a//b", ignoredStatus},
        {"state=done:id=a/", ignoredStatus},
        {"state=done:id=" + eight + "/i", ignoredStatus},
        {"state=done:id=" + std::string(33, 's'), ignoredStatus},
        {"state=done:id=" + longest + "s", ignoredStatus},
        {"state=done:id=a,b", ignoredStatus},
        {"state=done:id=a=b", ignoredStatus},
    });
}

// The title limit is 192 decoded bytes, which is 256 characters of Base64. Control characters are
// refused after decoding, U+0085 (C2 85) among them, and so is text that is not UTF-8. An empty
// title leaves the field unset and keeps the report. Messages have their own limit of 2048 bytes
// and are checked the same way, but a good one leaves no trace: the expected report is the plain
// one.
TEST(ProgramStatusTests, TitlesAndMessagesAreBase64TextWithinTheirLimits) {
    expectParses({
        {"state=done:title=" + base64("build passed"), reported(StatusState::done, {.title = "build passed"})},
        {"state=done:title=" + base64("caf\xC3\xA9", false), reported(StatusState::done, {.title = "caf\xC3\xA9"})},
        {"state=done:title=", reported(StatusState::done)},
        {"state=done:title=" + base64(std::string(192, 't')), reported(StatusState::done, {.title = std::string(192, 't')})},
        {"state=done:title=" + base64(std::string(193, 't')), ignoredStatus},
        {"state=done:title=" + std::string(256, 'A'), ignoredStatus},  // 192 NUL bytes
        {"state=done:title=" + std::string(257, 'A'), ignoredStatus},
        {"state=done:title=" + base64("two\nlines"), ignoredStatus},
        {"state=done:title=" + base64("next\xC2\x85line"), ignoredStatus},
        {"state=done:title=" + base64("bad \xC3"), ignoredStatus},
        {"state=done:title=a-b_", ignoredStatus},
        {"state=done:title=Y", ignoredStatus},
        {"state=done:msg=" + base64("waiting for you"), reported(StatusState::done)},
        {"state=done:msg=" + base64(std::string(2048, 'm')), reported(StatusState::done)},
        {"state=done:msg=" + base64(std::string(2049, 'm')), ignoredStatus},
        {"state=done:msg=" + base64("tab\there"), ignoredStatus},
    });
}

// Length and characters are treated differently: 33 bytes drop the whole report, while a "," or
// "/" drops only the name. An empty name counts as none.
TEST(ProgramStatusTests, AppNames) {
    expectParses({
        {"state=done:app=claude", reported(StatusState::done, {.app = "claude"})},
        {"state=done:app=" + std::string(32, 'a'), reported(StatusState::done, {.app = std::string(32, 'a')})},
        {"state=done:app=" + std::string(33, 'a'), ignoredStatus},
        {"state=done:app=", reported(StatusState::done)},
        {"state=done:app=a,b", reported(StatusState::done)},
        {"state=done:app=a/b", reported(StatusState::done)},
    });
}

TEST(ProgramStatusTests, ReadsNoPayloadOverItsLimit) {
    const std::string head = "state=done:pad=";
    // The key "pad" is unknown and skipped, so only the length is under test. The head has 15
    // characters, leaving 4072 for the filler.
    const std::string longest = head + std::string(ProgramStatus::payloadLimit - head.size(), 'x');
    // Pins the limit itself, since the string above is built from payloadLimit and would follow
    // any change to it.
    ASSERT_EQ(longest.size(), 4087u);
    EXPECT_EQ(ProgramStatus::parse(longest), reported(StatusState::done));
    EXPECT_EQ(ProgramStatus::parse(longest + "x"), ignoredStatus);
    EXPECT_EQ(ProgramStatus::parse(std::string(5000, '?')), ignoredStatus);
}

TEST(ProgramStatusTests, RawValuesAndReply) {
    const std::string_view states[] = {"idle", "working", "blocked", "done", "error", "clear"};
    // The sizes are asserted first because the loop indexes allStates by the positions of this
    // array. It also makes a state added without its name here fail.
    ASSERT_EQ(ProgramStatus::allStates.size(), std::size(states));
    for (std::size_t index = 0; index < std::size(states); ++index) {
        EXPECT_EQ(rawValue(ProgramStatus::allStates[index]), states[index]);
        // The lookup gives an optional; an empty one is unequal to any state, so a name that is
        // not found fails here without being dereferenced.
        EXPECT_EQ(ProgramStatus::state(states[index]), ProgramStatus::allStates[index]);
    }
    const std::string_view blockers[] = {"permission", "question", "auth"};
    ASSERT_EQ(ProgramStatus::allBlockers.size(), std::size(blockers));
    for (std::size_t index = 0; index < std::size(blockers); ++index) {
        EXPECT_EQ(rawValue(ProgramStatus::allBlockers[index]), blockers[index]);
        EXPECT_EQ(ProgramStatus::blocker(blockers[index]), ProgramStatus::allBlockers[index]);
    }
    // Names are matched with their case, and an unknown blocker gives none instead of a default.
    EXPECT_EQ(ProgramStatus::state("Idle"), std::nullopt);
    EXPECT_EQ(ProgramStatus::blocker("sign-in"), std::nullopt);
    const unsigned char replyBytes[] = {0x1B, 0x5D, '7', '5', '0', '1', ';', '?', 0x1B, 0x5C};
    // The array has no terminating NUL, so the string is built from its two ends and not as a C
    // string.
    EXPECT_EQ(ProgramStatus::reply, std::string(std::begin(replyBytes), std::end(replyBytes)));
}

} // namespace
} // namespace lumvane
