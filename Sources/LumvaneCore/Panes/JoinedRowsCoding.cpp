/*
 * Turns joined rows into a flat stored form and back. Writing goes through `entries`, which lists
 * each tree's nodes in pre-order, a branch before its first and then its second side; `to_json`
 * gives tokens and entries their JSON shape. Reading runs `readEntry`, `valid` and `build` in that
 * order for each row, and a row failing any of them is dropped while the others stay. Fraction
 * ranges and the focus are not checked here but left to the repair of the rows.
 */
#include "LumvaneCore/Panes/JoinedRowsCoding.h"

#include <cmath>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace lumvane {

namespace {

using Token = JoinedRowsCoding::Token;
using Entry = JoinedRowsCoding::Entry;
using Failure = JoinedRowsCoding::Failure;
using Node = PaneTree::Node;

// JSON holds no NaN or infinity. Any finite fraction is written as the tree holds it, even one
// outside (0, 1): the repair reports and mends that, and a rewrite must not hide it from the
// comparison of stored forms.
double storableFraction(double fraction) {
    // The JSON library would write a non-finite number as null, which `readToken` refuses as a
    // fraction, and the whole row would be lost.
    return std::isfinite(fraction) ? fraction : 0.5;
}

std::vector<Token> tokens(const Node& root) {
    std::vector<Token> written;
    // An explicit stack, last in first out: the second side is pushed before the first so that the
    // first is written first. A branch of A and a branch of B and C gives branch, A, branch, B, C.
    std::vector<const Node*> stack{&root};
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        if (const auto* pane = node->asPane()) {
            written.push_back(Token::pane(pane->id));
            continue;
        }
        const auto& branch = *node->asBranch();
        written.push_back(Token::branch(branch.direction, storableFraction(branch.fraction)));
        stack.push_back(&branch.second());
        stack.push_back(&branch.first());
    }
    return written;
}

Failure typeMismatch(const std::string& expected, const std::string& path) {
    return {"Expected " + expected, path};
}

std::optional<Uuid> uuid(const nlohmann::json& value) {
    // `get_ref` throws on a value of another type, so the type is tested first.
    if (!value.is_string()) return std::nullopt;
    return Uuid::parse(value.get_ref<const std::string&>());
}

} // namespace

std::vector<Entry> JoinedRowsCoding::entries(const JoinedRows& rows) {
    std::vector<Entry> written;
    written.reserve(rows.trees.size());
    for (const auto& tree : rows.trees) written.push_back({tree.focus, tokens(tree.root)});
    return written;
}

std::variant<Token, Failure> JoinedRowsCoding::readToken(const nlohmann::json& value, const std::string& path) {
    if (!value.is_object()) return typeMismatch("a pane token object", path);
    // With exactly one key, `begin` below is the whole token, and no token can be both a pane and
    // a branch.
    if (value.size() != 1) return Failure{"Expected one pane token key", path};
    auto only = value.begin();
    const std::string& key = only.key();
    const nlohmann::json& payload = only.value();
    const auto at = path + "." + key;
    if (key == "session") {
        auto session = uuid(payload);
        if (!session) return typeMismatch("a session id", at);
        return Token::pane(*session);
    }
    // Any key other than `session` has to name a split direction.
    auto direction = PaneTree::direction(key);
    if (!direction) return Failure{"Unknown pane token key", path};
    if (!payload.is_number()) return typeMismatch("a fraction", at);
    // Whole numbers pass too, and the range is not tested: a stored 1.5 reaches the tree
    // unchanged.
    return Token::branch(*direction, payload.get<double>());
}

// Stops at the first fault and names its place, such as `panes[2].session`; keys other than
// `focus` and `panes` are ignored.
std::variant<Entry, Failure> JoinedRowsCoding::readEntry(const nlohmann::json& value) {
    if (!value.is_object()) return typeMismatch("a joined row object", "");
    auto focusValue = value.find("focus");
    if (focusValue == value.end()) return Failure{"No value for focus", ""};
    auto focus = uuid(*focusValue);
    if (!focus) return typeMismatch("a session id", "focus");
    auto panesValue = value.find("panes");
    if (panesValue == value.end()) return Failure{"No value for panes", ""};
    if (!panesValue->is_array()) return typeMismatch("an array of pane tokens", "panes");
    Entry entry{*focus, {}};
    for (std::size_t index = 0; index < panesValue->size(); ++index) {
        auto token = readToken((*panesValue)[index], "panes[" + std::to_string(index) + "]");
        if (auto* failure = std::get_if<Failure>(&token)) return *failure;
        entry.panes.push_back(std::get<Token>(token));
    }
    return entry;
}

// Checks the shape without building a node. Each token fills one open place and a branch opens
// two: for branch, A, B the open places go from 1 to 2, 1 and 0, and the row is complete with two
// panes.
bool JoinedRowsCoding::valid(const std::vector<Token>& tokens, int sessionCount) {
    // The open places still to be filled, each with its level below the root.
    std::vector<int> open{0};
    int paneCount = 0;
    std::unordered_set<Uuid> seen;
    for (std::size_t index = 0; index < tokens.size(); ++index) {
        if (open.empty()) return false; // tokens after a complete tree
        int level = open.back();
        open.pop_back();
        if (const auto* pane = std::get_if<Token::Pane>(&tokens[index].value)) {
            // Panes must be distinct, so more of them than there are sessions cannot all be live.
            if (++paneCount > sessionCount) return false;
            if (!seen.insert(pane->session).second) return false;
            continue;
        }
        // A branch here would put its sides below the deepest level a pane may take.
        if (level >= PaneTree::maximumDepth || index + 1 == tokens.size()) return false;
        open.push_back(level + 1);
        open.push_back(level + 1);
    }
    // A place still open means the list ended too early; a lone pane is complete but no joined
    // row.
    return open.empty() && paneCount >= 2;
}

// Reads the tokens backwards, so both sides of a branch are ready when it is met. It tests only
// that the tokens form one tree; depth, duplicates and pane count are for `valid` to refuse
// beforehand.
std::optional<PaneTree::Node> JoinedRowsCoding::build(const std::vector<Token>& tokens) {
    std::vector<Node> stack;
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        if (const auto* pane = std::get_if<Token::Pane>(&token->value)) {
            stack.push_back(Node::pane(pane->session));
            continue;
        }
        if (stack.size() < 2) return std::nullopt;
        const auto& branch = std::get<Token::Branch>(token->value);
        // Backwards, the first side was pushed last and so lies on top; swapping the two pops
        // would mirror every split.
        Node first = std::move(stack.back());
        stack.pop_back();
        Node second = std::move(stack.back());
        stack.pop_back();
        stack.push_back(Node::branch(branch.direction, branch.fraction, std::move(first), std::move(second)));
    }
    if (stack.size() != 1) return std::nullopt;
    return std::move(stack.back());
}

JoinedRowsCoding::Decoded JoinedRowsCoding::decode(const nlohmann::json& file, int sessionCount) {
    if (!file.is_object()) return {};
    auto joined = file.find("joined");
    // A file without the key simply has no joined rows and reports no loss, unlike a key holding
    // something other than an array.
    if (joined == file.end()) return {};
    if (!joined->is_array()) return {JoinedRows(), true};
    Decoded decoded;
    for (const auto& element : *joined) {
        auto read = readEntry(element);
        const auto* entry = std::get_if<Entry>(&read);
        // A failed read leaves `entry` null, and the `&&` then keeps both `valid` and `build` from
        // touching it.
        auto root = entry && valid(entry->panes, sessionCount) ? build(entry->panes) : std::nullopt;
        if (!root) {
            decoded.dropped = true;
            continue;
        }
        // The stored focus is kept as it is, even when it names no pane: the repair decides.
        PaneTree tree(Uuid::random(), std::move(*root), entry->focus);
        tree.focus = entry->focus;
        decoded.rows.trees.push_back(std::move(tree));
    }
    return decoded;
}

void to_json(nlohmann::json& json, const JoinedRowsCoding::Token& token) {
    if (const auto* pane = std::get_if<Token::Pane>(&token.value)) {
        json = nlohmann::json{{"session", pane->session}};
        return;
    }
    const auto& branch = std::get<Token::Branch>(token.value);
    // Starts from an empty object so that the token ends with exactly one key, as `readToken`
    // demands.
    json = nlohmann::json::object();
    json[std::string(rawValue(branch.direction))] = storableFraction(branch.fraction);
}

void to_json(nlohmann::json& json, const JoinedRowsCoding::Entry& entry) {
    // The `panes` vector is converted through the token overload above. The tree's id is not
    // stored, which is why `decode` gives each row a new one.
    json = nlohmann::json{{"focus", entry.focus}, {"panes", entry.panes}};
}

} // namespace lumvane
