/*
 * Checks how joined rows are written into the sessions file and read back. A row becomes its focus
 * and a flat list of tokens in prefix order: a branch token with direction and fraction, then
 * everything of its first side, then its second. Reading rebuilds each tree on its own, drops the
 * damaged elements and reports that something was dropped. Tree ids are not stored, so results are
 * compared by shape and focus. Faults that can be mended, such as a focus outside the row, pass
 * through decoding and are left to `repaired`, which the generated test runs on both sides of the
 * coding.
 */
#include "LumvaneCore/Panes/JoinedRowsCoding.h"

#include <limits>
#include <random>
#include <unordered_set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using nlohmann::json;
using Coding = JoinedRowsCoding;
using Token = JoinedRowsCoding::Token;
using Direction = PaneTree::Direction;

namespace {

std::string text(std::uint8_t number) {
    return id(number).uuidString();
}

json session(std::uint8_t number) {
    return {{"session", text(number)}};
}

json row(std::uint8_t focus, std::vector<json> panes) {
    return {{"focus", text(focus)}, {"panes", panes}};
}

// A sessions file holding the given "joined" value beside the sessions themselves.
std::string fileWith(const json& joined) {
    return json{{"sessions", json::array()}, {"joined", joined}}.dump();
}

// The same with "joined" an array of these elements.
std::string file(const std::vector<json>& elements) {
    return fileWith(json(elements));
}

// The rows of a file's bytes, as the session store reads them from the file's value.
Coding::Decoded decode(const std::string& bytes, int sessionCount) {
    // Parsing is told not to throw, so broken bytes give a discarded value. `decode` must take
    // that value too and answer no rows.
    return Coding::decode(json::parse(bytes, nullptr, false), sessionCount);
}

// The inner braces make an object with the single key "right", since the JSON library reads a list
// of pairs that start with text as an object. As a token list this is one branch followed by its
// two panes.
const std::vector<json> ab{{{"right", 0.5}}, session(1), session(2)};
const std::vector<json> cd{{{"down", 0.25}}, session(3), session(4)};

// The shape and focus of decoded trees, which get new ids on every read.
struct Shape {
    PaneTree::Node root;
    Uuid focus;
    friend bool operator==(const Shape&, const Shape&) = default;
};

std::vector<Shape> shapes(const JoinedRows& rows) {
    std::vector<Shape> result;
    for (const auto& tree : rows.trees) result.push_back({tree.root, tree.focus});
    return result;
}

Shape shape(PaneTree::Node root, std::uint8_t focus) {
    return {std::move(root), id(focus)};
}

// This stands in the same namespace as `Shape`, where the test library finds it by argument lookup
// and prints readable trees on a mismatch.
void PrintTo(const Shape& shape, std::ostream* out) {
    PrintTo(shape.root, out);
    *out << " focus ";
    PrintTo(shape.focus, out);
}

std::string failureText(const std::variant<Token, Coding::Failure>& read) {
    const auto* failure = std::get_if<Coding::Failure>(&read);
    // A successful read gives empty text, so a case that expects a failure also fails when the
    // token was accepted.
    return failure ? failure->text : "";
}

} // namespace


TEST(JoinedRowsCodingTests, WritesRowsAsPrefixOrderTokensWithOneKeyEach) {
    // A and B side by side with B focused; then C below B.
    const JoinedRows rows({PaneTree(id(200), right(0.5, pane(1), pane(2)), id(2)),
                           PaneTree(id(201), right(0.5, pane(1), down(0.5, pane(2), pane(3))), id(2))});
    auto entries = Coding::entries(rows);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Coding::Entry{id(2), {Token::branch(Direction::right, 0.5), Token::pane(id(1)), Token::pane(id(2))}}));
    // The nested branch stands where the second side begins. No end marks are needed: a branch
    // takes exactly two subtrees, so right, 1, down, 2, 3 has one reading.
    EXPECT_EQ(entries[1].panes, (std::vector<Token>{Token::branch(Direction::right, 0.5), Token::pane(id(1)),
                                                    Token::branch(Direction::down, 0.5), Token::pane(id(2)), Token::pane(id(3))}));
    // The JSON library keeps object keys sorted by default, so "focus" comes before "panes" and
    // the text can be compared as a whole.
    EXPECT_EQ(json(entries[0]).dump(), "{\"focus\":\"" + text(2) + "\",\"panes\":[{\"right\":0.5},{\"session\":\"" + text(1)
                                           + "\"},{\"session\":\"" + text(2) + "\"}]}");
    // Tree ids are no part of the stored form.
    auto renamed = rows;
    renamed.trees[0].id = id(210);
    EXPECT_EQ(Coding::entries(renamed), entries);
}

TEST(JoinedRowsCodingTests, WritesFiniteFractionsAsTheyStandAndOthersAsHalf) {
    struct Case { double fraction; double written; };
    const double infinity = std::numeric_limits<double>::infinity();
    // JSON has no infinity or NaN, and the library would write them as null, which the reader
    // refuses as a fraction. Half keeps the row readable. Finite values outside 0 to 1 are not
    // clamped here.
    const Case cases[] = {{0.3, 0.3}, {0.999, 0.999}, {0, 0}, {1, 1}, {-0.2, -0.2}, {1.5, 1.5},
                          {infinity, 0.5}, {-infinity, 0.5}, {std::numeric_limits<double>::quiet_NaN(), 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        auto entries = Coding::entries(JoinedRows({PaneTree(id(200), down(c.fraction, pane(1), pane(2)), id(1))}));
        EXPECT_EQ(entries[0].panes[0], Token::branch(Direction::down, c.written));
        auto written = json(entries[0]);
        // Whole values such as 0 and 1 must also be written as floating-point numbers. The reader
        // does accept an integer, as the next test shows with a 1.
        ASSERT_TRUE(written["panes"][0]["down"].is_number_float());
        EXPECT_EQ(written["panes"][0]["down"].get<double>(), c.written);
        // A token made by hand is written the same way.
        EXPECT_EQ(json(Token::branch(Direction::right, c.fraction))["right"].get<double>(), c.written);
    }
}

TEST(JoinedRowsCodingTests, ReadsTokensWithExactlyOneKnownKey) {
    struct Case { const char* name; json value; std::optional<Token> token; const char* failure; };
    // The number of keys is checked apart from their names, so "session" beside "right" fails
    // although both are known. Key names depend on case, but the letters of a session id do not. A
    // boolean is no number here, and a fraction of 1.5 is accepted as it stands.
    const Case cases[] = {
        {"a session", session(1), Token::pane(id(1)), ""},
        {"a lower-case session id", {{"session", id(1).shownText()}}, Token::pane(id(1)), ""},
        {"a right branch", {{"right", 0.25}}, Token::branch(Direction::right, 0.25), ""},
        {"a down branch with a whole number", {{"down", 1}}, Token::branch(Direction::down, 1), ""},
        {"a fraction out of range is read as it is", {{"down", 1.5}}, Token::branch(Direction::down, 1.5), ""},
        {"two keys", {{"session", text(1)}, {"right", 0.5}}, std::nullopt, "Expected one pane token key"},
        {"no key", json::object(), std::nullopt, "Expected one pane token key"},
        {"an unknown key", {{"left", 0.5}}, std::nullopt, "Unknown pane token key"},
        {"a key in the wrong case", {{"Right", 0.5}}, std::nullopt, "Unknown pane token key"},
        {"a session that is no id", {{"session", "nope"}}, std::nullopt, "Expected a session id"},
        {"a session that is a number", {{"session", 5}}, std::nullopt, "Expected a session id"},
        {"a fraction that is text", {{"right", "0.5"}}, std::nullopt, "Expected a fraction"},
        {"a fraction that is a boolean", {{"right", true}}, std::nullopt, "Expected a fraction"},
        {"a fraction that is null", {{"down", nullptr}}, std::nullopt, "Expected a fraction"},
        {"no object", json::array({1}), std::nullopt, "Expected a pane token object"},
        {"a bare number", 3, std::nullopt, "Expected a pane token object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = Coding::readToken(c.value, "panes[1]");
        if (c.token) {
            ASSERT_TRUE(std::holds_alternative<Token>(read));
            EXPECT_EQ(std::get<Token>(read), *c.token);
        } else {
            EXPECT_EQ(failureText(read), c.failure);
        }
    }
    auto unknown = Coding::readToken({{"left", 0.5}}, "panes[1]");
    // A fault of the token as a whole carries the path that the caller passed in.
    EXPECT_EQ(std::get<Coding::Failure>(unknown).path, "panes[1]");
    auto badId = Coding::readEntry(row(1, {{{"right", 0.5}}, session(1), {{"session", 7}}}));
    // Reading a whole entry builds the path itself. The index counts from zero, so the third token
    // is "panes[2]", and a bad value adds its key.
    EXPECT_EQ(std::get<Coding::Failure>(badId), (Coding::Failure{"Expected a session id", "panes[2].session"}));
}

TEST(JoinedRowsCodingTests, DecodesEachElementAloneAndDropsOnlyTheDamagedOnes) {
    // Chains whose deepest pane lies 64 and 65 levels down.
    auto atBound = json(Coding::entries(JoinedRows({PaneTree(id(200), chain(64, 1), id(1))}))[0]);
    auto pastBound = json(Coding::entries(JoinedRows({PaneTree(id(200), chain(65, 1), id(1))}))[0]);
    struct Case { const char* name; std::string bytes; int sessionCount; std::vector<Shape> rows; bool dropped; };
    // Bytes that cannot be read, a missing "joined" and an empty array hold no rows to lose, so
    // nothing counts as dropped. A "joined" of the wrong type, null included, does count. In the
    // case with 2 sessions, the row of three panes is dropped for its size while the row of two
    // stays. With 100 sessions the chain of 64 levels has room for its panes, so depth is what
    // tells the two chains apart.
    const Case cases[] = {
        {"two good rows", file({row(2, ab), row(3, cd)}), 4,
         {shape(right(0.5, pane(1), pane(2)), 2), shape(down(0.25, pane(3), pane(4)), 3)}, false},
        {"a file that is no JSON", "{\"joined\": [", 4, {}, false},
        {"a top level that is no object", "[1, 2]", 4, {}, false},
        {"no joined key", json{{"sessions", json::array()}}.dump(), 4, {}, false},
        {"an empty joined array", fileWith(json::array()), 4, {}, false},
        {"joined as an object", fileWith(json::object()), 4, {}, true},
        {"joined as a number", fileWith(3), 4, {}, true},
        {"joined as null", fileWith(nullptr), 4, {}, true},
        {"bare elements", file({3, "row", row(2, ab), nullptr, json::array()}), 4, {shape(right(0.5, pane(1), pane(2)), 2)}, true},
        {"a token with two keys", file({row(2, {{{"right", 0.5}, {"down", 0.5}}, session(1), session(2)}), row(3, cd)}), 4,
         {shape(down(0.25, pane(3), pane(4)), 3)}, true},
        {"a token with no key", file({row(3, cd), row(2, {{{"right", 0.5}}, json::object(), session(2)})}), 4,
         {shape(down(0.25, pane(3), pane(4)), 3)}, true},
        {"an unknown token key", file({row(2, {{{"left", 0.5}}, session(1), session(2)}), row(3, cd)}), 4,
         {shape(down(0.25, pane(3), pane(4)), 3)}, true},
        {"a row of one pane", file({row(1, {session(1)}), row(3, cd)}), 4, {shape(down(0.25, pane(3), pane(4)), 3)}, true},
        {"more panes than sessions", file({row(2, ab), row(3, {{{"down", 0.5}}, session(3), {{"right", 0.5}}, session(4), session(5)})}), 2,
         {shape(right(0.5, pane(1), pane(2)), 2)}, true},
        {"a session twice in a row", file({row(1, {{{"right", 0.5}}, session(1), session(1)})}), 4, {}, true},
        {"a session in two rows is left to the repair", file({row(2, ab), row(2, {{{"down", 0.5}}, session(2), session(3)})}), 4,
         {shape(right(0.5, pane(1), pane(2)), 2), shape(down(0.5, pane(2), pane(3)), 2)}, false},
        {"a branch as the last token", file({row(2, {{{"right", 0.5}}, session(1), session(2), {{"down", 0.5}}})}), 4, {}, true},
        {"tokens after a complete tree", file({row(2, {{{"right", 0.5}}, session(1), session(2), session(3)})}), 4, {}, true},
        {"a branch without its second side", file({row(2, {{{"right", 0.5}}, session(1)})}), 4, {}, true},
        {"no tokens", file({row(2, {})}), 4, {}, true},
        {"a pane at level 64", file({atBound}), 100, {shape(chain(64, 1), 1)}, false},
        {"a branch at level 64", file({pastBound}), 100, {}, true},
        {"a fraction of 1.5 and a focus outside the row, read unchanged", file({row(9, {{{"right", 1.5}}, session(1), session(2)})}), 4,
         {shape(right(1.5, pane(1), pane(2)), 9)}, false},
        {"other keys of a row are ignored", file({{{"focus", text(2)}, {"panes", ab}, {"colour", "red"}}}), 4,
         {shape(right(0.5, pane(1), pane(2)), 2)}, false},
        {"a row without focus", file({{{"panes", ab}}}), 4, {}, true},
        {"a row without panes", file({{{"focus", text(2)}}}), 4, {}, true},
        {"a focus that is no id", file({{{"focus", "B"}, {"panes", ab}}}), 4, {}, true},
        {"panes that are no array", file({{{"focus", text(2)}, {"panes", session(1)}}}), 4, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decode(c.bytes, c.sessionCount);
        // The flag is compared apart from the rows because good rows and dropped ones can come
        // from the same file.
        EXPECT_EQ(shapes(decoded.rows), c.rows);
        EXPECT_EQ(decoded.dropped, c.dropped);
    }
}

TEST(JoinedRowsCodingTests, ReadsBackWhatItWroteWithNewIds) {
    const JoinedRows rows({PaneTree(id(200), right(0.3, pane(1), down(0.6, pane(2), pane(3))), id(3)),
                           PaneTree(id(201), down(0.5, pane(4), pane(5)), id(4))});
    auto bytes = fileWith(Coding::entries(rows));
    auto first = decode(bytes, 5);
    auto second = decode(bytes, 5);
    EXPECT_FALSE(first.dropped);
    EXPECT_EQ(shapes(first.rows), shapes(rows));
    // The set starts with the two written ids, and both reads insert into it. Each insert must
    // succeed, so an id that came from the file, or was repeated between reads, would fail.
    std::unordered_set<Uuid> ids{id(200), id(201)};
    for (const auto& decoded : {first, second}) {
        for (const auto& tree : decoded.rows.trees) EXPECT_TRUE(ids.insert(tree.id).second);
    }
}

namespace {

// A random tree over the given consecutive sessions, split at random places.
PaneTree::Node randomNode(std::mt19937& random, const std::vector<Uuid>& sessions, std::size_t from, std::size_t count) {
    // Needs a count of at least one, because zero would give the cut below an impossible range.
    if (count == 1) return PaneTree::Node::pane(sessions[from]);
    // The cut leaves at least one session on each side. With 5 sessions and a cut of 2, the first
    // side takes two from `from` and the second takes three from `from + 2`, so the panes keep the
    // order of the list.
    std::uniform_int_distribution<std::size_t> cut(1, count - 1);
    // These bounds stay well inside 0 to 1, so an undamaged tree gives the repair no fraction to
    // mend.
    std::uniform_real_distribution<double> fraction(0.05, 0.95);
    auto firstCount = cut(random);
    auto direction = random() % 2 ? Direction::right : Direction::down;
    return PaneTree::Node::branch(direction, fraction(random), randomNode(random, sessions, from, firstCount),
                                  randomNode(random, sessions, from + firstCount, count - firstCount));
}

// Damage of every kind the repair mends: ended sessions, strangers from other trees, bad
// fractions, a focus outside the tree, repeated ids.
PaneTree::Node damaged(std::mt19937& random, const PaneTree::Node& node, const std::vector<Uuid>& strangers) {
    if (node.asPane()) {
        // About one pane in eight is swapped. The stranger may be a session of the other project,
        // one already shown in this or another tree, or an id that no session has, so a single
        // swap can cause different faults.
        if (random() % 8 == 0) return PaneTree::Node::pane(strangers[random() % strangers.size()]);
        return node;
    }
    const auto& branch = *node.asBranch();
    // About one branch in six gets one of these values, which are the ends of the range, values
    // beyond it and infinity. The shape of the tree stays as it was, since just fractions and
    // panes are replaced.
    const double wild[] = {0, 1, -0.5, 2, std::numeric_limits<double>::infinity()};
    double fraction = random() % 6 == 0 ? wild[random() % 5] : branch.fraction;
    return PaneTree::Node::branch(branch.direction, fraction, damaged(random, branch.first(), strangers),
                                  damaged(random, branch.second(), strangers));
}

} // namespace

TEST(JoinedRowsCodingTests, GeneratedRowsSurviveEncodingDecodingAndRepairAndRepairIsIdempotent) {
    // The fixed seed repeats the choices from run to run. The session and tree ids come from
    // `Uuid::random()` and not from this generator, so they differ each time and the checks must
    // not rest on them.
    std::mt19937 random(20261227);
    std::size_t keptTrees = 0;
    std::size_t repairs = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Two projects with their sessions interleaved in session order.
        std::vector<Uuid> order;
        std::unordered_map<Uuid, Uuid> projectOf;
        const Uuid projects[] = {Uuid::random(), Uuid::random()};
        std::vector<Uuid> perProject[2];
        auto sessionCount = 2 + random() % 40;
        for (std::size_t n = 0; n < sessionCount; ++n) {
            auto session = Uuid::random();
            // The owner is drawn per session, so the projects mix in the order, and one of them
            // may end up with no session or a single one.
            auto owner = random() % 2;
            order.push_back(session);
            projectOf[session] = projects[owner];
            perProject[owner].push_back(session);
        }
        auto project = [&](const Uuid& session) -> std::optional<Uuid> {
            auto found = projectOf.find(session);
            // An id without an owner gives no project, which is how the repair can tell a stranger
            // from a living session.
            if (found == projectOf.end()) return std::nullopt;
            return found->second;
        };

        // Runs of each project's sessions, each a random tree with a random focus.
        std::vector<PaneTree> trees;
        for (const auto& sessions : perProject) {
            std::size_t at = 0;
            // Adding on the left avoids taking one from an unsigned size of zero, so an empty
            // project is passed over. A last single session is left out as well, because a row
            // needs two panes.
            while (at + 1 < sessions.size()) {
                auto count = std::min<std::size_t>(sessions.size() - at, 1 + random() % 6);
                // A run of one makes no tree but still moves on, which leaves sessions that are in
                // no row. Seven sessions with runs of 4, 1 and 2 give trees over the first four
                // and the last two.
                if (count >= 2) {
                    auto root = randomNode(random, sessions, at, count);
                    trees.emplace_back(Uuid::random(), root, sessions[at + random() % count]);
                }
                at += count;
            }
        }
        std::vector<Uuid> strangers = order;
        // Three ids that no session has go to the end of the list. The focus damage below takes
        // the last one, so it points to a session that does not exist.
        for (int n = 0; n < 3; ++n) strangers.push_back(Uuid::random());
        std::vector<PaneTree> damagedTrees;
        for (const auto& tree : trees) {
            // About one tree in ten takes the id of the tree before it, already damaged, so ids
            // can repeat. The first tree has none before it and keeps its own.
            PaneTree broken(random() % 10 == 0 && !damagedTrees.empty() ? damagedTrees.back().id : tree.id,
                            damaged(random, tree.root, strangers), tree.focus);
            if (random() % 7 == 0) broken.focus = strangers.back();
            damagedTrees.push_back(broken);
        }

        auto repaired = JoinedRows(damagedTrees).repaired(order, project);
        keptTrees += repaired.rows.trees.size();
        repairs += repaired.repairs.size();
        auto again = repaired.rows.repaired(order, project);
        // A second repair must find nothing to do. If it still changed rows, each load of the file
        // could change them again.
        EXPECT_EQ(again.rows, repaired.rows);
        EXPECT_TRUE(again.repairs.empty());
        // Undamaged runs come through unchanged.
        auto clean = JoinedRows(trees).repaired(order, project);
        EXPECT_EQ(clean.rows, JoinedRows(trees));
        EXPECT_TRUE(clean.repairs.empty());

        // Both sets of rows are already repaired, so the decoder must accept them whole: no
        // session twice in a row, no row larger than the session count, and no single panes.
        for (const auto* rows : {&repaired.rows, &clean.rows}) {
            auto bytes = fileWith(Coding::entries(*rows));
            auto decoded = decode(bytes, static_cast<int>(order.size()));
            EXPECT_FALSE(decoded.dropped);
            auto restored = decoded.rows.repaired(order, project);
            EXPECT_TRUE(restored.repairs.empty());
            // The restored trees have new ids, so the rows are not compared directly. Shape and
            // focus must match, and so must the entries that would be written next.
            EXPECT_EQ(shapes(restored.rows), shapes(*rows));
            EXPECT_EQ(Coding::entries(restored.rows), Coding::entries(*rows));
        }
    }
    // The generator really makes rows that survive damage, and damage that needs mending.
    EXPECT_GT(keptTrees, 300u);
    // Over 300 rounds this asks for more than one repair a round on average. If the damage became
    // too rare, the checks above would pass without testing much.
    EXPECT_GT(repairs, 300u);
}
