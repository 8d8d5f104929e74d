#pragma once

#include <functional>
#include <optional>

#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Panes/TreeAct.h"
#include "LumvaneCore/Panes/WindowRound.h"
#include "LumvaneCore/SessionList/SessionList.h"

namespace lumvane {

// Where a pane-tree action on a pane acts: the row holding the pane, focused on it, as its host
// window laid it out, with the row it would join in the main window. The validation of commands
// and the actions themselves ask the same question here. Pure.
struct PanePlace {
    // What the windows show, as far as a place needs it.
    struct Hosts {
        const JoinedRows& joined;
        const SessionList& mainList;
        const DetachedSessions& detached;
        // The frames the host last laid the row out in; none before it did.
        std::function<std::optional<PaneFrames>(const WindowRound::Window& host, const PaneTree& row)> frames;
        // Where the main window lays out a row it has not laid out yet.
        Rect mainRoom;
        Size cell;
        bool panelInFront = false;
    };

    // Nothing without a pane; a closed window when the host is gone. Only the main window and
    // session windows host rows: any other host gives nothing.
    static TreeAct::Place place(const std::optional<Uuid>& pane, const WindowRound::Window& host, bool hostIsGone,
                                const Hosts& hosts);

private:
    static PaneTree rowHolding(const Uuid& pane, const JoinedRows& joined);
    static void addNeighbour(TreeAct::Context& context, const Uuid& pane, const Hosts& hosts);
};

} // namespace lumvane
