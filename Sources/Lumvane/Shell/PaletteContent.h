#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/CommandDispatch.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "LumvaneCore/Commands/CommandPalette.h"
#include "LumvaneCore/Commands/ShortcutHelp.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/State/SettingsWalk.h"

namespace lumvane {

// What the command palette offers at a captured place, the title it shows above its field, and
// where choosing one of its places arrives: read from the model, the command road's answers and
// the detached windows. Main thread only.
class PaletteContent {
public:
    using Entry = CommandPalette::Entry;

    PaletteContent(AppModel& model, CommandDispatch& dispatch, const DetachedSessions& detached,
                   const ShellWindows& windows)
        : model_(model), dispatch_(dispatch), detached_(detached), windows_(windows) {}

    // A settings page chosen in the palette; installed by the owner of the settings window.
    std::function<void(SettingsWalk::Section, const CommandInvocation&)> openSettings;
    // The roads a place chosen in the palette takes, the ones the list, the banners and the row
    // chords take; installed by the owner of the actions. A workspace becomes current as the
    // workspace walks make it so (the list slides toward it and shows it); a session is brought
    // in front in its own window or on its workspace in the main window; a project is selected on
    // its workspace.
    struct Roads {
        std::function<void(const Uuid&)> switchWorkspace;
        std::function<void(const Uuid& session, const std::optional<Uuid>& workspace)> goToSession;
        std::function<void(const Uuid& project, const Uuid& workspace)> goToProject;
    };
    Roads roads;

    // The places to go, the settings pages and one entry per command the place offers, each titled,
    // scoped and refused as every surface shows it while the palette is open.
    std::vector<Entry> entries(const CommandInvocation& invocation);
    // Every command's answer at the place while the palette is open, for the shortcut map.
    ShortcutHelp::Answers answers(const CommandInvocation& invocation);
    // While the session list holds the keyboard, what its focus stands on; otherwise "Commands for "
    // and the settings, the workspace's title or the session window's title.
    std::string title(const CommandInvocation& invocation) const;
    // Brings forward where the place leads now; nothing when it leads nowhere any more.
    void arrive(const CommandPalette::Destination& destination, const CommandInvocation& invocation);

private:
    std::vector<Action> offered(CommandFacts::Pass& pass, const CommandInvocation& invocation);
    ShortcutHelp::Answers answered(CommandFacts::Pass& pass, const std::vector<Action>& offered);
    void showMainWindow();

    AppModel& model_;
    CommandDispatch& dispatch_;
    const DetachedSessions& detached_;
    const ShellWindows& windows_;
};

} // namespace lumvane
