#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordFront.h"
#include "LumvaneCore/Commands/CommandContext.h"
#include "LumvaneCore/Commands/Key.h"
#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Panes/TreeAct.h"

namespace lumvane {

// Everything a surface shows of one action in one context: where it lands, its title there, what
// it acts on, its keys and, when it cannot run, why. The menus, the palette and the shortcut map all
// ask `resolve`, so they agree on every word.
class CommandAnswer {
public:
    // What the shell gathered of its windows and model for one invocation.
    struct Facts {
        const CommandContext context;
        std::string workspace;              // the workspace's display title; empty when it has none
        std::optional<std::string> project; // the project's display name
        std::optional<std::string> pane;    // the selected session's title as the list shows it
        bool fullScreen = false;
        bool stopped = false;               // the session in front ran and its process has ended
        bool paletteOpen = false;           // only the palette sets it, while it is open
        std::optional<std::string> findRefusal;
        bool findHasQuery = false;
        bool findOwnsInput = false;
        bool projectCollapsed = false;   // of the context's folding project
        bool projectHasSessions = false; // of the context's folding project
        bool detached = false;           // the selected session stands in a window of its own
        TreeAct::Place place;
        // What the last check of closing found for this very context.
        std::optional<std::string> projectCloseNote;

        Facts(CommandContext context, std::string workspace, std::optional<std::string> project,
              std::optional<std::string> pane, bool fullScreen, bool stopped, bool detached, TreeAct::Place place,
              std::optional<std::string> projectCloseNote);
    };

    // `available` is the caller's own verdict; `invalidReason` a refusal it has settled already,
    // which only the session list's and the find bar's refusals override.
    static CommandAnswer resolve(Action action, const Facts& facts, bool available, const Keymap& keymap,
                                 const KeyLabels& labels, const std::optional<std::string>& invalidReason);

    Action action() const { return action_; }
    const CommandContext& context() const { return context_; }
    const ChordFront::Target& target() const { return target_; }
    const std::optional<Key>& binding() const { return binding_; }
    const KeyLabels& labels() const { return labels_; }
    const std::vector<Key>& aliases() const { return aliases_; }
    const std::string& title() const { return title_; }
    const std::optional<std::string>& scope() const { return scope_; }
    const std::optional<std::string>& reason() const { return reason_; }

    bool isAvailable() const { return !reason_; }
    // Outside the main window the actions that open there name the place beside their title.
    std::string menuTitle() const;
    std::string menuItemTitle() const;
    bool allowsKeyRepeat() const { return lumvane::allowsKeyRepeat(action_); }
    std::string accessibilityLabel() const;

    friend bool operator==(const CommandAnswer&, const CommandAnswer&) = default;

private:
    CommandAnswer(Action action, CommandContext context, ChordFront::Target target, const KeyLabels& labels);

    bool namesItsPlace() const;

    Action action_;
    CommandContext context_;
    ChordFront::Target target_;
    std::optional<Key> binding_;
    KeyLabels labels_;
    std::vector<Key> aliases_;
    std::string title_;
    std::optional<std::string> scope_;
    std::optional<std::string> reason_;
    std::string menuCasedTitle_;
    std::optional<std::string> menuCasedScope_;

    friend struct std::hash<CommandAnswer>;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::CommandAnswer> {
    std::size_t operator()(const lumvane::CommandAnswer& answer) const noexcept;
};
