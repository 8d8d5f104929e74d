#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Panes/WindowRound.h"

namespace lumvane {

// Moving the dividers of one pane tree from the keyboard: starts on the divider of the branch
// directly holding a pane, steps it by 1 % or 5 % of the length its two sides share, walks from
// divider to divider, and keeps every change in a preview tree until the user confirms. A divider
// never squeezes a side below its minimum, and a divider that cannot move carries `noRoom`.
class PaneDividerEditing {
public:
    static constexpr const char* noRoom = "Not enough room to adjust this divider.";

    // None when the pane is not in the tree, is the whole tree, or has no gutter above it in
    // `frames`.
    static std::optional<PaneDividerEditing> make(const PaneTree& tree, const Uuid& pane,
                                                  const WindowRound::Window& host, std::uint64_t generation,
                                                  const PaneFrames& frames);

    // Whether the editor still stands for what is shown: the same tree (id, root and focus), host
    // and view generation, and the same room, cell, chrome and gutter. Pane rectangles are not
    // compared.
    bool matches(const PaneTree& tree, const WindowRound::Window& host, std::uint64_t generation,
                 const PaneFrames& frames) const;

    // The preview placed in the geometry editing began with.
    PaneFrames frames() const;
    // Every divider whose preview fraction differs from the original one.
    std::unordered_map<PaneTree::Path, double> changes() const;
    std::optional<PaneTree::Direction> direction() const;
    // The help line shown while editing, led by the refusal while there is one.
    std::string hint() const;

    // Walks to the next or previous divider, in pre-order, wrapping at both ends.
    void cycle(bool backward);
    // One step of 5 % (coarse) or 1 % of the shared length; false when the divider did not move.
    [[nodiscard]] bool adjust(bool increasing, bool coarse);
    // Moves the current divider to `value`, kept within its limits; false when it did not move.
    [[nodiscard]] bool set(double value);
    // Makes the divider at `path` the current one; false when the preview has none there.
    [[nodiscard]] bool focus(const PaneTree::Path& path);

    const WindowRound::Window& host() const { return host_; }
    std::uint64_t generation() const { return generation_; }
    const PaneTree& original() const { return original_; }
    const PaneTree& preview() const { return preview_; }
    const PaneTree::Path& path() const { return path_; }
    const PaneFrames& entryFrames() const { return entryFrames_; }
    const std::optional<std::string>& refusal() const { return refusal_; }

private:
    PaneDividerEditing(const PaneTree& tree, const WindowRound::Window& host, std::uint64_t generation,
                       PaneTree::Path path, const PaneFrames& frames);

    const PaneTree::Node::Branch* currentBranch() const;
    void refuseWhenStuck(const PaneFrames& frames);
    bool refuse();

    WindowRound::Window host_;
    std::uint64_t generation_;
    PaneTree original_;
    PaneTree preview_;
    PaneTree::Path path_;
    PaneFrames entryFrames_;
    std::optional<std::string> refusal_;
};

} // namespace lumvane
