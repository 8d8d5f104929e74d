#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The layout of sessions shown together: a two-way split tree whose leaves are sessions and whose
// branches share their room between two sides at a fraction. The tree also knows which pane has
// the focus. A plain value; every edit makes a new one.
struct PaneTree {
    // No tree grows deeper than this: a pane is split only while it lies fewer steps below the
    // root, so new panes sit at most this deep.
    static constexpr int maximumDepth = 64;

    enum class Direction { right, down };
    static constexpr std::array allDirections{Direction::right, Direction::down};
    // Where a divider with this fraction stands: a fraction that is not strictly between 0 and 1
    // (NaN included) stands as an even split.
    static double placedFraction(double fraction) { return fraction > 0 && fraction < 1 ? fraction : 0.5; }

    // Exactly "right" or "down", case-sensitive; none for anything else.
    static std::optional<Direction> direction(std::string_view raw);

    // The steps from the root to a node; the empty path addresses the root. Dividers, minimums
    // and regions are keyed by the path of their node.
    struct Path {
        enum class Child { first, second };

        std::vector<Child> children;

        Path() = default;
        explicit Path(std::vector<Child> children) : children(std::move(children)) {}
        Path appending(Child child) const;

        friend bool operator==(const Path&, const Path&) = default;
    };

    // A pane holding a session, or a branch over two sides. Sides are shared, immutable nodes, so
    // copying a tree is cheap and an edit rebuilds only the nodes on its path.
    struct Node {
        struct Pane {
            Uuid id;
            friend bool operator==(const Pane&, const Pane&) = default;
        };
        struct Branch {
            Direction direction = Direction::right;
            // The share of the room (after the gutter) that goes to `first`; valid strictly
            // between 0 and 1, though only `setFraction` insists on it.
            double fraction = 0.5;
            std::shared_ptr<const Node> firstSide;
            std::shared_ptr<const Node> secondSide;

            // The left or upper side, and the right or lower one.
            const Node& first() const { return *firstSide; }
            const Node& second() const { return *secondSide; }
            friend bool operator==(const Branch& a, const Branch& b);
        };

        std::variant<Pane, Branch> value;

        static Node pane(Uuid id);
        static Node branch(Direction direction, double fraction, Node first, Node second);

        const Pane* asPane() const { return std::get_if<Pane>(&value); }
        const Branch* asBranch() const { return std::get_if<Branch>(&value); }

        // The panes of first, then of second, recursively: left to right and top to bottom.
        std::vector<Uuid> panes() const;
        // A pane is 0; a branch is one more than its deeper side.
        int depth() const;
        // The path to the first pane, in pane order, that holds `id`.
        std::optional<Path> path(const Uuid& id) const;
        std::optional<Node> node(const Path& path) const;
        // A copy with the node at `path` replaced; none when the path goes below a pane.
        std::optional<Node> replacing(const Path& path, const Node& node) const;

        friend bool operator==(const Node&, const Node&) = default;
    };

    Uuid id;
    Node root;
    Uuid focus;

    // The focus is kept when `root` holds it, otherwise the first pane takes it.
    PaneTree(Uuid id, Node root, Uuid focus);

    std::vector<Uuid> panes() const { return root.panes(); }

    [[nodiscard]] bool select(const Uuid& session);
    // Splits the pane `existing` in two: it stays first, the new pane `session` goes second and
    // takes the focus. Refused for a session already in the tree, an unknown `existing`, or a pane
    // already `maximumDepth` steps deep.
    [[nodiscard]] bool open(const Uuid& session, const Uuid& existing, Direction direction);
    // The tree without the first pane holding `session`; none when nothing would remain. The
    // sibling of the removed pane takes its parent's place, and a removed focus moves to the pane
    // that stood next to it.
    std::optional<PaneTree> removing(const Uuid& session) const;
    // Refused unless 0 < fraction < 1 and `path` names a branch.
    [[nodiscard]] bool setFraction(double fraction, const Path& path);

    friend bool operator==(const PaneTree&, const PaneTree&) = default;
};

std::string_view rawValue(PaneTree::Direction direction);

} // namespace lumvane

template <>
struct std::hash<lumvane::PaneTree::Path> {
    std::size_t operator()(const lumvane::PaneTree::Path& path) const noexcept;
};

template <>
struct std::hash<lumvane::PaneTree::Node> {
    std::size_t operator()(const lumvane::PaneTree::Node& node) const noexcept;
};

template <>
struct std::hash<lumvane::PaneTree> {
    std::size_t operator()(const lumvane::PaneTree& tree) const noexcept;
};
