#pragma once

#include <memory>

#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/MenuBar.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordFront.h"

namespace lumvane {

// Fills the action's slot of the menu with a handler of an owner held weakly: it runs only while
// the owner is there, given the owner, the action, the invocation and its target.
template <typename Owner, typename Handler>
void fillSlot(MenuBar& menuBar, const std::weak_ptr<Owner*>& owner, Action action, Handler handler) {
    menuBar.fill(action, [owner, action, handler](const CommandInvocation& invocation, const ChordFront::Target& target) {
        if (const auto held = owner.lock())
            handler(**held, action, invocation, target);
    });
}

} // namespace lumvane
