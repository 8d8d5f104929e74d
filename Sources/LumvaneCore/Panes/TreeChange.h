#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"

namespace lumvane {

// The arrangement after a pane-tree edit: the order of every session, the joined rows, the
// sidebar's selection and the detached windows, with the terminals that change size. Every edit
// is a static that reads a snapshot and answers a change, or none to refuse; it never touches its
// inputs, and the caller applies the change's state whole.
class TreeChange {
public:
    // A session window: one session, or all panes of one joined row.
    struct Window {
        std::uint64_t id = 0; // handed out by the detached sessions, from 1 upward
        std::unordered_set<Uuid> panes;
        Uuid focus;

        friend bool operator==(const Window&, const Window&) = default;
    };

    struct State {
        std::vector<Uuid> order; // every live session of every project, in session order
        JoinedRows joined;
        std::optional<SidebarSelection> selection;
        std::vector<Window> windows;

        friend bool operator==(const State&, const State&) = default;
    };

    // A terminal's size before and after, in points; no "before" for a pane not measured in the
    // snapshot. Compared exactly: a change of any fraction of a point is a change.
    struct SizeChange {
        std::optional<Size> before;
        Size after;

        friend bool operator==(const SizeChange&, const SizeChange&) = default;
    };

    // The rooms terminal sizes are measured in: the main window's pane area and each detached
    // window's, by window id. A window may have none; its panes are then not measured.
    struct Layout {
        Rect main;
        std::unordered_map<std::uint64_t, Rect> windows;
        Size cell;
        PaneFrames::Chrome chrome;
        double gutter = 0;

        // The terminal size of every pane of the state that has a room to be measured in.
        std::unordered_map<Uuid, Size> sizes(const State& state) const;
    };

    // Called only while a change is made, never kept.
    using ProjectOf = JoinedRows::ProjectOf;

    // Repairs the candidate's joined rows against its order, then its windows against the repaired
    // rows, and measures both states. Never refuses.
    TreeChange(const State& before, State candidate, const Layout& layout, const ProjectOf& project);

    // A new session opened beside `pane`: it takes the second side of the split and the focus,
    // follows the pane in the order and is selected, or focused in the window showing the pane.
    static std::optional<TreeChange> opening(const Uuid& session, const Uuid& pane, PaneTree::Direction direction,
                                             const State& state, const Layout& layout, const ProjectOf& project);
    // The line holding `session` joined side by side with its project's next line, or with the
    // line above when it is the last.
    static std::optional<TreeChange> joining(const Uuid& session, const State& state, const Layout& layout,
                                             const ProjectOf& project);
    // The session gone from the order, its row, its window and the selection.
    static std::optional<TreeChange> closing(const Uuid& session, const State& state, const Layout& layout,
                                             const ProjectOf& project);
    // The session out of its row, shown alone next to the row it left.
    static std::optional<TreeChange> separating(const Uuid& session, const State& state, const Layout& layout,
                                                const ProjectOf& project);
    // The line holding `session` joined with the line holding `onto`, dragged line on the left,
    // and moved directly before it in the order. `visiblePane` is the main window's session.
    static std::optional<TreeChange> dropping(const Uuid& session, const Uuid& onto, const State& state,
                                              const Layout& layout, const std::optional<Uuid>& visiblePane,
                                              const ProjectOf& project);

    // The windows narrowed to what can stand in `state`: each keeps only its focus row, which
    // must lie wholly among its live panes that no earlier window claimed; the others are dropped.
    static std::vector<Window> repairedWindows(const std::vector<Window>& windows, const State& state);

    // The steps the edits build their candidates from; public so that they can be checked alone.
    //
    // The rows without every row touching `containing`, with `replacement` (when given) in the
    // place of the first row taken out, or at the end when none was.
    static JoinedRows replacing(const JoinedRows& rows, const std::unordered_set<Uuid>& containing,
                                const std::optional<PaneTree>& replacement);
    // The session list's lines as the state describes them, each its sessions: a row's panes in
    // pane order, or one session alone, standing where its first session stands in the order.
    static std::vector<std::vector<Uuid>> linePanes(const State& state);
    // The order with the places of the project's sessions filled front to back from `fillers`;
    // sessions of other projects keep their places. The fillers must be a rearrangement of
    // exactly the project's sessions: extra ones are left out, missing ones leave old sessions.
    static std::vector<Uuid> refilling(const std::vector<Uuid>& order, const Uuid& project,
                                       const std::vector<Uuid>& fillers, const ProjectOf& owner);

    // The candidate after repair: what the caller applies.
    const State& state() const { return state_; }
    // One entry per pane whose terminal is new or changes size; closed panes and panes without a
    // room have none.
    const std::unordered_map<Uuid, SizeChange>& sizes() const { return sizes_; }
    // What the joined-row repair fixed in the candidate, in the order it found it.
    const std::vector<JoinedRows::Repair>& repairs() const { return repairs_; }

private:
    State state_;
    std::unordered_map<Uuid, SizeChange> sizes_;
    std::vector<JoinedRows::Repair> repairs_;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::TreeChange::Window> {
    std::size_t operator()(const lumvane::TreeChange::Window& window) const noexcept;
};

template <>
struct std::hash<lumvane::TreeChange::State> {
    std::size_t operator()(const lumvane::TreeChange::State& state) const noexcept;
};
