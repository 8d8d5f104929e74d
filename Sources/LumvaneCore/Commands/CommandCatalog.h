#pragma once

#include <string>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Panes/TreeAct.h"

namespace lumvane {

// The fixed vocabulary every surface that lists or refuses actions shares.
struct CommandCatalog {
    // Every action in menu-bar order: menu by menu, each in declaration order. The palette and the
    // shortcut map ask for answers in this order.
    static const std::vector<Action>& actions();

    // The one-sentence refusal of an action that cannot run, before the context refines it.
    static std::string unavailableReason(Action action);

    // The refusal of a pane-tree action the pane layout turned down.
    static std::string reason(TreeAct::Reason reason, Action action);
};

} // namespace lumvane
