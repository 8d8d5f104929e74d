/*
 * Checks how a sidebar line is summed up in words, from its rows, a map of session states and a
 * lookup for the reason a session waits. The reading is built first; its spoken form then wraps
 * the body with the window, age and chord. Age is worked out apart from the reading, from the time
 * of each session's last byte.
 */
#include "LumvaneCore/SessionList/LineReading.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using State = SessionState;
using Edge = WaitingNotice::Edge;
using namespace std::chrono_literals;

namespace {

// A line of sessions titled "t" and their number; `waiting` are those whose own flag is set.
SessionList::Line line(std::initializer_list<std::uint8_t> sessions, std::initializer_list<std::uint8_t> waiting = {}) {
    SessionList::Line built;
    for (auto number : sessions) {
        SessionList::Row row;
        row.id = id(number);
        row.title = "t" + std::to_string(number);
        row.isWaiting = std::find(waiting.begin(), waiting.end(), number) != waiting.end();
        built.rows.push_back(row);
    }
    return built;
}

// Gives no reason for waiting, so a flagged session falls back to the general words "Waiting for
// you".
std::optional<Edge> noEdge(const Uuid&) { return std::nullopt; }

// Sessions missing from the map count as idle. A single row passes on ended or stopped as its own
// state, but a joined row whose sessions have all ended reads as idle, with the endings told in
// the body alone.
TEST(LineReadingTests, AOneRowLineReadsItsSessionsStateAndOnlyItsOwnFlagMakesItWait) {
    struct Case {
        const char* name;
        SessionList::Line line;
        std::unordered_map<Uuid, State> states;
        State state;
        LineMark mark;
        const char* word;
        const char* body;
    };
    const Case cases[] = {
        {"ended", line({1}), {{id(1), State::ended}}, State::ended, LineMark::blank, "Ended", "t1, ended"},
        {"stopped", line({1}), {{id(1), State::stopped}}, State::stopped, LineMark::blank, "Stopped", "t1, stopped"},
        {"working", line({1}), {{id(1), State::working}}, State::working, LineMark::ring, "Working", "t1, working"},
        {"unknown", line({1}), {}, State::idle, LineMark::blank, "Idle", "t1"},
        {"waiting in the map only", line({1}), {{id(1), State::waiting}}, State::idle, LineMark::blank, "Idle", "t1"},
        {"its own flag", line({1}, {1}), {{id(1), State::working}}, State::waiting, LineMark::dot, "Waiting for you",
         "t1, waiting for you"},
        {"a joined row of ended sessions", line({1, 2}), {{id(1), State::ended}, {id(2), State::ended}}, State::idle,
         LineMark::blank, "Idle", "t1, ended; t2, ended"},
        {"a joined row at work", line({1, 2}), {{id(2), State::working}}, State::working, LineMark::ring, "Working",
         "t1; t2, working"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineReading reading(c.line, c.states, noEdge);
        EXPECT_EQ(reading.state, c.state);
        EXPECT_EQ(reading.mark, c.mark);
        EXPECT_EQ(reading.word, c.word);
        EXPECT_EQ(reading.body, c.body);
        EXPECT_EQ(reading.count, static_cast<std::int64_t>(c.line.rows.size()));
    }
}

TEST(LineReadingTests, AJoinedRowSpeaksOfTheSessionThatWaitsAndWhy) {
    const auto edge = [](const Uuid& session) -> std::optional<Edge> {
        if (session == id(2)) return Edge::permission;
        if (session == id(3)) return Edge::question;
        return std::nullopt;
    };
    // Sessions 2 and 3 both wait; the first in row order gives the line its waiting pane and its
    // word. The body still gives each session's own reason.
    const LineReading reading(line({1, 2, 3, 4}, {2, 3}), {{id(1), State::idle}, {id(4), State::working}}, edge);
    EXPECT_EQ(reading.waitingPane, id(2));
    EXPECT_EQ(reading.state, State::waiting);
    EXPECT_EQ(reading.mark, LineMark::dot);
    EXPECT_EQ(reading.word, "Needs your permission");
    EXPECT_EQ(reading.body, "t1; t2, needs your permission; t3, has a question for you; t4, working");
    EXPECT_EQ(reading.count, 4);

    struct Case {
        bool detached;
        std::string age;
        std::optional<std::string> chord;
        std::string spoken;
    };
    // An age of "—" means that none is known and is left out of the speech, as is a missing chord.
    // The parts that remain keep the order window, body, age, chord.
    const std::string said = ": " + reading.body;
    const Case cases[] = {
        {false, "—", std::nullopt, "Joined row, 4 sessions" + said},
        {true, "—", std::nullopt, "Joined row, 4 sessions, in its own window" + said},
        {false, "5m", std::nullopt, "Joined row, 4 sessions" + said + ", 5m"},
        {true, "5m", "⌘3", "Joined row, 4 sessions, in its own window" + said + ", 5m, ⌘3"},
        {false, "—", "⌘3", "Joined row, 4 sessions" + said + ", ⌘3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoken);
        EXPECT_EQ(reading.spoken(c.detached, c.age, c.chord), c.spoken);
    }
}

TEST(LineReadingTests, TheAgeCountsFromTheLatestByteOfAnySession) {
    // One fixed instant serves as both the base of the offsets and the time passed in, so slow
    // test runs cannot change the ages.
    const auto now = LineReading::Clock::now();
    const auto lastByte = [&](const Uuid& session) -> std::optional<LineReading::Clock::time_point> {
        if (session == id(1)) return now - 90s;
        if (session == id(2)) return now - 30s;
        if (session == id(3)) return now - 2h;
        return std::nullopt;
    };
    EXPECT_EQ(LineReading::age(ids({1, 2, 3}), now, lastByte), "30s");
    // The newer of 2 h and 90 s is 90 s, and whole minutes are cut off rather than rounded: 1m.
    EXPECT_EQ(LineReading::age(ids({3, 1}), now, lastByte), "1m");
    // Session 4 has no last byte and is skipped, so it does not hide the age of session 3.
    EXPECT_EQ(LineReading::age(ids({3, 4}), now, lastByte), "2h");
    EXPECT_EQ(LineReading::age(ids({4, 5}), now, lastByte), "—");
    EXPECT_EQ(LineReading::age({}, now, lastByte), "—");
}

} // namespace
