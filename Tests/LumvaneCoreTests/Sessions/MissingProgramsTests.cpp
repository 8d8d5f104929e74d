#include "LumvaneCore/Sessions/MissingPrograms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumvane {
namespace {

// A login shell that finds what it is told to, and remembers what it was asked.
struct LoginShell {
    bool finds = false;
    std::vector<std::string> asked;

    MissingPrograms::Finding finding() {
        return [this](std::string_view program) {
            asked.emplace_back(program);
            return finds;
        };
    }
};

TEST(MissingProgramsTests, OnlyAnAgentWhoseShellEndedAsIfExecFoundNothingHasTheLoginShellAsked) {
    struct Case {
        const char* name;
        SessionKind kind;
        std::optional<int> exitCode;
        bool found;
        std::optional<std::string_view> missing;
        bool asked;
    };
    const Case cases[] = {
        {"an agent not found", SessionKind::claude, 127, false, "claude", true},
        {"an agent that ended with 127 itself", SessionKind::codex, 127, true, std::nullopt, true},
        {"an agent that ended otherwise", SessionKind::fx, 1, false, std::nullopt, false},
        {"an agent ended by a signal", SessionKind::vorel, 128 + 9, false, std::nullopt, false},
        {"a plain terminal", SessionKind::terminal, 127, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissingPrograms missing;
        LoginShell shell;
        shell.finds = c.found;
        EXPECT_EQ(missing.ended(c.kind, c.exitCode, shell.finding()), c.missing);
        EXPECT_EQ(shell.asked.size(), c.asked ? 1u : 0u);
    }
}

// A program found missing makes new sessions of its kind plain terminals while the login shell
// still does not find it, and only its kind; found again, it runs.
TEST(MissingProgramsTests, ANewSessionOfAMissingKindIsAPlainTerminalUntilTheProgramIsFound) {
    MissingPrograms missing;
    LoginShell shell;
    using Choice = FirstSessionKind::Choice;
    EXPECT_EQ(missing.choose(SessionKind::claude, shell.finding()), (Choice{SessionKind::claude, std::nullopt}));
    EXPECT_TRUE(shell.asked.empty()) << "nothing is asked about a program never missed";

    ASSERT_EQ(missing.ended(SessionKind::claude, 127, shell.finding()), "claude");
    shell.asked.clear();
    EXPECT_EQ(missing.choose(SessionKind::claude, shell.finding()), (Choice{SessionKind::terminal, "claude"}));
    EXPECT_EQ(missing.choose(SessionKind::claude, shell.finding()), (Choice{SessionKind::terminal, "claude"}));
    EXPECT_EQ(missing.choose(SessionKind::codex, shell.finding()), (Choice{SessionKind::codex, std::nullopt}));
    EXPECT_EQ(missing.choose(SessionKind::terminal, shell.finding()), (Choice{SessionKind::terminal, std::nullopt}));
    EXPECT_EQ(shell.asked, (std::vector<std::string>{"claude", "claude"}));

    shell.finds = true;
    EXPECT_EQ(missing.choose(SessionKind::claude, shell.finding()), (Choice{SessionKind::claude, std::nullopt}));
    shell.asked.clear();
    EXPECT_EQ(missing.choose(SessionKind::claude, shell.finding()), (Choice{SessionKind::claude, std::nullopt}));
    EXPECT_TRUE(shell.asked.empty()) << "a program found again is not asked about again";

    // What the first start's own search found missing counts the same.
    missing.heard("vorel", false);
    shell.finds = false;
    EXPECT_EQ(missing.choose(SessionKind::vorel, shell.finding()), (Choice{SessionKind::terminal, "vorel"}));
}

} // namespace
} // namespace lumvane
