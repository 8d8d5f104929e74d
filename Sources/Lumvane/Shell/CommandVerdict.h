#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/CommandContext.h"
#include "LumvaneCore/Sessions/ProjectClosing.h"
#include "LumvaneCore/State/TerminalTextSize.h"

namespace lumvane {

// The shell's own verdict on whether an action can run now, before the command answer refines
// it: false exactly when the action's fixed refusal holds. The pane-tree actions, folding and the
// find's next and previous are true here; their own rules decide. Pure.
struct CommandVerdict {
    // The kind of the focus widget the command came with, for copying, pasting and selecting.
    struct Responder {
        enum class Kind { other, terminal, text } kind = Kind::other;
        bool hasSelection = false;
        bool editable = false;
    };

    // What the shell gathered of its model and windows for one invocation.
    struct Facts {
        const CommandContext& context;
        const SessionList& mainList;
        const WorkspaceList& workspaces;
        const CommandContext::Windows& windows;
        bool panelInFront = false;
        // While the main window is closed, the actions its key window admits.
        std::optional<std::unordered_set<Action>> admitted;
        // The project header the main window's selection stands on.
        std::optional<ProjectClosing::OnHeader> onProjectHeader;
        bool canMoveUp = false;
        bool canMoveDown = false;
        bool canAdjustPaneDividers = false;
        bool canAdjustSidebarWidth = false;
        TerminalTextSize textSize;
        bool anyoneWaiting = false;
        std::size_t windowsInRound = 1;
        bool hasCopyableID = false;
        Responder responder;
        bool clipboardHasText = false;
        bool updaterCanCheck = false;
    };

    static bool available(Action action, const Facts& facts);
    // The note a refused close on a project header shows; none otherwise.
    static std::optional<std::string> closeNote(const Facts& facts, const Keymap& keymap, const KeyLabels& labels);

private:
    static bool ownRule(Action action, const Facts& facts);
};

} // namespace lumvane
