#pragma once

namespace lumvane {

// Why the panes of a view are laid out.
enum class PaneLayoutCause {
    hostRoom, // the room of the hosting view changed
    treeAct,  // the user changed the tree, such as by releasing a gutter drag
    arrival,  // a tree arrived in the view, or the first room size settled
};

// Only a new room of the host must also size the joined rows that are not on screen: they will be
// shown in that same room.
bool sizesHiddenTrees(PaneLayoutCause cause);

} // namespace lumvane
