/*
 * Follows what is known about agent programs the login shell could not find. toAskAfter decides
 * from a session's kind and exit code whether to ask about a program at all; heard records the
 * answer, and toAskAgain and choose read that record when a new session is wanted. The second test
 * keeps one MissingPrograms through its stages, so each stage builds on the answers heard before
 * it.
 */
#include "LumvaneCore/Sessions/MissingPrograms.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace lumvane {
namespace {

TEST(MissingProgramsTests, OnlyAnAgentWhoseShellEndedAsIfExecFoundNothingHasTheLoginShellAsked) {
    struct Case {
        const char* name;
        SessionKind kind;
        std::optional<int> exitCode;
        std::optional<std::string_view> asked;
    };
    // 127 is the status a shell gives for a command it cannot find, 1 is an ordinary failure, and
    // 128 + 9 = 137 is how a shell reports death by signal 9. A terminal names no program even at
    // 127.
    const Case cases[] = {
        {"an agent whose shell found nothing", SessionKind::claude, 127, "claude"},
        {"another agent", SessionKind::codex, 127, "codex"},
        {"an agent that ended otherwise", SessionKind::fx, 1, std::nullopt},
        {"an agent ended by a signal", SessionKind::vorel, 128 + 9, std::nullopt},
        {"an agent whose end is not known", SessionKind::claude, std::nullopt, std::nullopt},
        {"a plain terminal", SessionKind::terminal, 127, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MissingPrograms::toAskAfter(c.kind, c.exitCode), c.asked);
    }
}

// A program found missing makes new sessions of its kind plain terminals, and only its kind, and
// has the login shell asked about it again before each; found again, it runs and is not asked
// about any more.
TEST(MissingProgramsTests, ANewSessionOfAMissingKindIsAPlainTerminalUntilTheProgramIsFound) {
    MissingPrograms missing;
    using Choice = FirstSessionKind::Choice;
    // asked is the program to put to the login shell before the session starts; choice pairs the
    // kind to start with the name of the missing program, if there is one.
    struct Expected {
        SessionKind kind;
        std::optional<std::string_view> asked;
        Choice choice;
    };
    const auto expect = [&](const char* stage, std::initializer_list<Expected> cases) {
        for (const Expected& c : cases) {
            SCOPED_TRACE(::testing::Message() << stage << ", kind " << static_cast<int>(c.kind));
            EXPECT_EQ(missing.toAskAgain(c.kind), c.asked);
            EXPECT_EQ(missing.choose(c.kind), c.choice);
        }
    };
    // A program nothing was heard about counts as present, so its kind passes through unchanged.
    expect("never missed", {{SessionKind::claude, std::nullopt, {SessionKind::claude, std::nullopt}},
                            {SessionKind::terminal, std::nullopt, {SessionKind::terminal, std::nullopt}}});

    missing.heard("claude", false);
    expect("missing", {{SessionKind::claude, "claude", {SessionKind::terminal, "claude"}},
                       {SessionKind::codex, std::nullopt, {SessionKind::codex, std::nullopt}},
                       {SessionKind::terminal, std::nullopt, {SessionKind::terminal, std::nullopt}}});
    // Hearing the same miss twice must not cancel it or change the answers.
    missing.heard("claude", false);
    expect("still missing", {{SessionKind::claude, "claude", {SessionKind::terminal, "claude"}}});
    // Good news about codex, which was never missing, must leave the record for claude alone.
    missing.heard("codex", true);
    expect("another found", {{SessionKind::codex, std::nullopt, {SessionKind::codex, std::nullopt}},
                             {SessionKind::claude, "claude", {SessionKind::terminal, "claude"}}});

    missing.heard("claude", true);
    expect("found again", {{SessionKind::claude, std::nullopt, {SessionKind::claude, std::nullopt}}});

    // What the first start's own search found missing counts the same.
    missing.heard("vorel", false);
    expect("missing at the first start", {{SessionKind::vorel, "vorel", {SessionKind::terminal, "vorel"}}});
}

} // namespace
} // namespace lumvane
