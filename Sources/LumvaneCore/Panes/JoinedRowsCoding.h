#pragma once

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The stored form of the joined rows: the value of "joined" in sessions.json. Each row is
// {"focus": session id, "panes": [token ...]}, its tree written in prefix order (a branch before
// its first side, the first side completely before the second), each token an object with
// exactly one key: "session" with a session id, or "right" or "down" with the branch's fraction.
// Tree ids are not stored. The value is read apart from the rest of the file and element by
// element, so a damaged row is dropped alone and never costs the sessions or the other rows.
struct JoinedRowsCoding {
    struct Token {
        struct Pane {
            Uuid session;
            friend bool operator==(const Pane&, const Pane&) = default;
        };
        struct Branch {
            PaneTree::Direction direction = PaneTree::Direction::right;
            double fraction = 0.5;
            friend bool operator==(const Branch&, const Branch&) = default;
        };

        std::variant<Pane, Branch> value;

        static Token pane(Uuid session) { return {Pane{session}}; }
        static Token branch(PaneTree::Direction direction, double fraction) { return {Branch{direction, fraction}}; }

        friend bool operator==(const Token&, const Token&) = default;
    };

    // One joined row as stored.
    struct Entry {
        Uuid focus;
        std::vector<Token> panes;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Why a stored value could not be read, and where in it (for example "panes[2]").
    struct Failure {
        std::string text;
        std::string path;
        friend bool operator==(const Failure&, const Failure&) = default;
    };

    struct Decoded {
        JoinedRows rows;
        // Some element of "joined" could not be used, or the value was no array: the file needs
        // writing again.
        bool dropped = false;
    };

    // One entry per tree, in order. Fractions are written as they stand, also outside (0, 1);
    // only NaN and infinities, which JSON cannot hold, are written as 0.5, which is what the
    // frames and the repair make of them.
    static std::vector<Entry> entries(const JoinedRows& rows);
    // The rows stored under "joined" in the whole file's value. Every tree gets a new random id;
    // focus, shape and fractions are taken as stored and left to the repair. Never throws.
    static Decoded decode(const nlohmann::json& file, int sessionCount);

    static std::variant<Token, Failure> readToken(const nlohmann::json& value, const std::string& path);
    static std::variant<Entry, Failure> readEntry(const nlohmann::json& value);
    // Whether the tokens make exactly one tree of at least two distinct panes, no more panes than
    // there are sessions, and no branch at PaneTree::maximumDepth.
    static bool valid(const std::vector<Token>& tokens, int sessionCount);
    static std::optional<PaneTree::Node> build(const std::vector<Token>& tokens);
};

void to_json(nlohmann::json& json, const JoinedRowsCoding::Token& token);
void to_json(nlohmann::json& json, const JoinedRowsCoding::Entry& entry);

} // namespace lumvane
