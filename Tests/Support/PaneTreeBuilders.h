#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane::testing {

// Readable, fixed session ids: id(1) is 00000000-0000-4000-8000-000000000001, and so on.
inline Uuid id(std::uint8_t number) {
    Uuid::Bytes bytes{};
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    bytes[15] = number;
    return Uuid(bytes);
}

inline std::vector<Uuid> ids(std::initializer_list<std::uint8_t> numbers) {
    std::vector<Uuid> result;
    for (auto number : numbers) result.push_back(id(number));
    return result;
}

inline PaneTree::Node pane(std::uint8_t number) {
    return PaneTree::Node::pane(id(number));
}

inline PaneTree::Node right(double fraction, PaneTree::Node first, PaneTree::Node second) {
    return PaneTree::Node::branch(PaneTree::Direction::right, fraction, std::move(first), std::move(second));
}

inline PaneTree::Node down(double fraction, PaneTree::Node first, PaneTree::Node second) {
    return PaneTree::Node::branch(PaneTree::Direction::down, fraction, std::move(first), std::move(second));
}

// A chain whose deepest pane, `bottom`, lies `levels` steps below the root: every branch holds a
// fresh pane first and the rest of the chain second.
inline PaneTree::Node chain(int levels, std::uint8_t bottom = 0) {
    PaneTree::Node node = pane(bottom);
    for (int level = 0; level < levels; ++level) {
        node = right(0.5, pane(static_cast<std::uint8_t>(100 + level % 100)), std::move(node));
    }
    return node;
}

inline PaneTree::Path path(std::initializer_list<PaneTree::Path::Child> children) {
    return PaneTree::Path(std::vector<PaneTree::Path::Child>(children));
}

constexpr auto first = PaneTree::Path::Child::first;
constexpr auto second = PaneTree::Path::Child::second;

} // namespace lumvane::testing

namespace lumvane {

// Failure messages name ids by their last byte and trees in the builders' own notation.
inline void PrintTo(const Uuid& uuid, std::ostream* out) {
    *out << "id(" << int(uuid.bytes()[15]) << ")";
}

inline void PrintTo(const PaneTree::Node& node, std::ostream* out) {
    if (const auto* leaf = node.asPane()) {
        PrintTo(leaf->id, out);
        return;
    }
    const auto& branch = *node.asBranch();
    *out << rawValue(branch.direction) << "(" << branch.fraction << ", ";
    PrintTo(branch.first(), out);
    *out << ", ";
    PrintTo(branch.second(), out);
    *out << ")";
}

inline void PrintTo(const PaneTree& tree, std::ostream* out) {
    *out << "tree ";
    PrintTo(tree.root, out);
    *out << " focus ";
    PrintTo(tree.focus, out);
}

} // namespace lumvane
