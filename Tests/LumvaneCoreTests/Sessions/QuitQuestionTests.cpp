/*
 * Builds quit questions from made-up working sessions and compares the count, the listed rows, the
 * leftover number and the wording with a table of expected values. The wording differs for none,
 * one and several sessions, and the verb comes from the caller.
 */
#include "LumvaneCore/Sessions/QuitQuestion.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

std::vector<QuitQuestion::Row> rows(std::size_t count) {
    std::vector<QuitQuestion::Row> all;
    for (std::size_t index = 0; index < count; ++index)
        all.push_back({Uuid::random(), SessionState::working, "session " + std::to_string(index), "project"});
    return all;
}

// Tries counts on both sides of the cap: with 5 sessions the first 4 are listed, more is 1 and the
// remainder reads "and 1 more", while 4 sessions give no remainder rather than "and 0 more".
TEST(QuitQuestionTests, CountsShowsAtMostFourRowsAndWordsTheLoss) {
    struct Case {
        std::size_t count;
        std::size_t shownRows;
        std::size_t more;
        std::string heading;
        std::string line;
        std::optional<std::string> remainder;
    };
    const Case cases[] = {
        {0, 0, 0, "Nothing is running now.", "Quitting ends no work.", std::nullopt},
        {1, 1, 0, "1 session is still running.", "Quitting ends it.", std::nullopt},
        {3, 3, 0, "3 sessions are still running.", "Quitting ends them.", std::nullopt},
        {4, 4, 0, "4 sessions are still running.", "Quitting ends them.", std::nullopt},
        {5, 4, 1, "5 sessions are still running.", "Quitting ends them.", "and 1 more"},
        {12, 4, 8, "12 sessions are still running.", "Quitting ends them.", "and 8 more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Kept in a variable because the ids are random; calling rows() again for the comparison
        // would give other ids.
        const auto all = rows(c.count);
        const QuitQuestion question(all, "Quitting");
        EXPECT_EQ(question.count, c.count);
        // The expected rows are the leading ones of the input, so the question has to keep the
        // given order too.
        EXPECT_EQ(question.rows, std::vector<QuitQuestion::Row>(all.begin(), all.begin() + c.shownRows));
        EXPECT_EQ(question.more, c.more);
        EXPECT_EQ(question.heading, c.heading);
        EXPECT_EQ(question.line, c.line);
        EXPECT_EQ(question.remainder(), c.remainder);
    }
}

TEST(QuitQuestionTests, TheLineUsesTheGivenVerb) {
    EXPECT_EQ(QuitQuestion(rows(2), "Updating").line, "Updating ends them.");
    EXPECT_EQ(QuitQuestion(rows(1), "Updating").line, "Updating ends it.");
}

} // namespace
} // namespace lumvane
