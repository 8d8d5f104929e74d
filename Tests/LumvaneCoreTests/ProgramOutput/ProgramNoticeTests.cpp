/*
 * Checks how the payloads of OSC 777 and OSC 9 are sorted into progress, notice or ignored. Each
 * row pairs a payload with the whole expected Parsed value, so state and percentage are compared
 * together. PrintTo turns a mismatch into readable words, and the last test ties the progress
 * states to their raw numbers.
 */
#include "LumvaneCore/ProgramOutput/ProgramNotice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lumvane {

// GoogleTest finds this by argument-dependent lookup, so it stays out of the unnamed namespace
// below, where that lookup does not reach.
void PrintTo(const ProgramNotice::Parsed& parsed, std::ostream* out) {
    if (const auto* progress = std::get_if<ProgramNotice::Progress>(&parsed.value)) {
        *out << "progress " << rawValue(progress->state);
        // The value is a std::uint8_t, which a stream would write as a character, 50 as "2"; hence
        // the cast to int.
        if (progress->value)
            *out << " value " << static_cast<int>(*progress->value);
    } else {
        *out << (std::holds_alternative<ProgramNotice::Parsed::Notice>(parsed.value) ? "notice" : "ignored");
    }
}

namespace {

using State = ProgramNotice::ProgressState;
using Parsed = ProgramNotice::Parsed;

const Parsed notice = Parsed::notice();
const Parsed ignored = Parsed::ignored();

// Leaving the value out expects none at all, which differs from 0: "4;2" gives an error without a
// value, but "4;1" gives set with 0.
Parsed progress(State state, std::optional<std::uint8_t> value = std::nullopt) {
    return Parsed::progress({state, value});
}

struct Case {
    std::string payload;
    Parsed parsed;
};

// The first field must be exactly "notify", case included; what follows may be empty or absent.
// The last row ends in a UTF-8 lead byte with nothing after it, and that drops the whole payload.
TEST(ProgramNoticeTests, Osc777NotifyIsANotice) {
    const Case cases[] = {
        {"notify;Done;Build finished", notice},
        {"notify", notice},
        {"notify;", notice},
        {"Notify;x", ignored},
        {"notifyx;y", ignored},
        {"", ignored},
        {"notify;caf\xC3", ignored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.payload));
        EXPECT_EQ(ProgramNotice::osc777(c.payload), c.parsed);
    }
}

TEST(ProgramNoticeTests, Osc9ProgressNoticesAndNumberedCommands) {
    // Numbers that fit 64 bits are clamped to 0 through 100, so 150 gives 100 and -5 gives 0; one
    // step beyond either 64-bit end is not clamped but refused. The split in the "code" literal is
    // needed because a hex escape takes every hex digit after it, and would swallow the "c".
    const Case cases[] = {
        {"4;1;50", progress(State::set, 50)},
        {"4;1", progress(State::set, 0)},
        {"4;1;", progress(State::set, 0)},
        {"4;2", progress(State::error)},
        {"4;2;30", progress(State::error, 30)},
        {"4;3;150", progress(State::indeterminate, 100)},
        {"4;4;+7", progress(State::pause, 7)},
        {"4;1;-5", progress(State::set, 0)},
        {"4;0;70", progress(State::remove)},
        {"4;1;50;extra", progress(State::set, 50)},
        {"4;1;9223372036854775807", progress(State::set, 100)},
        {"4;1;-9223372036854775808", progress(State::set, 0)},
        // Not progress, and numbered like the other OSC 9 commands, so not a notice either.
        {"4;1;9223372036854775808", ignored},
        {"4;1;-9223372036854775809", ignored},
        {"4;5;10", ignored},
        {"4;12;10", ignored},
        {"4;;10", ignored},
        {"4;1;abc", ignored},
        {"4;1;+", ignored},
        {"4;1;5x", ignored},
        {"4", ignored},
        {"42", ignored},
        {"9;x", ignored},
        {"", ignored},
        // Text.
        {"Build finished", notice},
        {"4 done", notice},
        {"\xC3\xBCn\xC3\xAF" "code", notice},
        {"4;1;\xC3\xA9", ignored},          // never progress with a byte over 0x7F, and numbered
        {"bad \xC3 text", ignored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.payload));
        EXPECT_EQ(ProgramNotice::osc9(c.payload), c.parsed);
    }
}

TEST(ProgramNoticeTests, ProgressStatesHaveTheirNumbers) {
    for (int raw = 0; raw <= 4; ++raw) {
        // An assertion, because the next line dereferences the result.
        ASSERT_TRUE(ProgramNotice::progressState(raw));
        EXPECT_EQ(rawValue(*ProgramNotice::progressState(raw)), raw);
        // The position in allProgressStates must equal the raw number, so reordering that list
        // fails here.
        EXPECT_EQ(ProgramNotice::allProgressStates[static_cast<std::size_t>(raw)], ProgramNotice::progressState(raw));
    }
    EXPECT_EQ(ProgramNotice::progressState(5), std::nullopt);
    EXPECT_EQ(ProgramNotice::progressState(-1), std::nullopt);
}

} // namespace
} // namespace lumvane
