#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The joined rows of every project: each a pane tree of two or more consecutive sessions of one
// project, shown together. The order of the trees decides which tree a lookup finds first, which
// of two trees keeps a shared pane during repair, and the order of the stored form.
//
// After `repaired` the rows hold, for the sessions and projects given to it: unique tree ids; at
// least two panes per tree; every pane a live session with a project, no session twice; one
// project per tree, its panes (in pane order) consecutive sessions of that project; every
// fraction strictly between 0 and 1; no node deeper than PaneTree::maximumDepth; the focus one of
// the panes. Rows built any other way may break any of these until repaired.
struct JoinedRows {
    // One fix the repair made, named by the id of the tree concerned.
    struct Repair {
        enum class Reason {
            missingPane,     // not a live session, or one without a project: the pane goes
            duplicatePane,   // already taken in this tree or by an earlier kept tree: it goes
            foreignProject,  // another project than the tree's: the pane goes
            invalidFraction, // not strictly between 0 and 1: set to 0.5
            invalidFocus,    // not the focus the repaired tree ends with: moved
            brokenRun,       // the panes are no run of their project's sessions: the tree goes
            plainSurvivor,   // fewer than two panes left: the tree goes
            depthBound,      // a node deeper than PaneTree::maximumDepth: the tree goes
            duplicateTree,   // an id an earlier tree already used: the later tree goes
        };
        static constexpr std::array allReasons{
            Reason::missingPane,  Reason::duplicatePane, Reason::foreignProject,
            Reason::invalidFraction, Reason::invalidFocus, Reason::brokenRun,
            Reason::plainSurvivor, Reason::depthBound,   Reason::duplicateTree,
        };

        Uuid tree;
        Reason reason = Reason::missingPane;

        friend bool operator==(const Repair&, const Repair&) = default;
    };

    struct Repaired;

    // Names a session's project; none when it has none. Asked many times about one session, it
    // must answer the same each time.
    using ProjectOf = std::function<std::optional<Uuid>(const Uuid& session)>;

    std::vector<PaneTree> trees;

    JoinedRows() = default;
    explicit JoinedRows(std::vector<PaneTree> trees) : trees(std::move(trees)) {}

    // The first tree, in list order, holding the session.
    std::optional<PaneTree> tree(const Uuid& holding) const;
    // Makes the session the focus of the first tree holding it.
    [[nodiscard]] bool focus(const Uuid& session);
    // The rows made valid against the live sessions in session order, and every fix made, tree by
    // tree in list order. Never fails: what cannot be mended is dropped and reported.
    Repaired repaired(const std::vector<Uuid>& sessions, const ProjectOf& project) const;

    friend bool operator==(const JoinedRows&, const JoinedRows&) = default;
};

struct JoinedRows::Repaired {
    JoinedRows rows;
    std::vector<Repair> repairs;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::JoinedRows::Repair> {
    std::size_t operator()(const lumvane::JoinedRows::Repair& repair) const noexcept;
};

template <>
struct std::hash<lumvane::JoinedRows> {
    std::size_t operator()(const lumvane::JoinedRows& rows) const noexcept;
};
