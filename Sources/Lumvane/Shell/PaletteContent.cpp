/*
 * Answers what the command palette lists, how it is titled and where a chosen place leads, for one
 * captured invocation at a time. entries() and answers() share a path: offered() decides which
 * commands the place offers, and answered() turns that set into an answer per catalog command
 * within the same facts pass. arrive() resolves the chosen destination again and follows it
 * through the installed callbacks, or does nothing when it no longer leads anywhere.
 */
#include "Lumvane/Shell/PaletteContent.h"

#include <unordered_set>

#include "LumvaneCore/Commands/CommandCatalog.h"
#include "LumvaneCore/Commands/CommandDestinations.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/PaletteAvailability.h"

namespace lumvane {

namespace {

constexpr std::string_view titlePrefix = "Commands for ";

} // namespace

std::vector<Action> PaletteContent::offered(CommandFacts::Pass& pass, const CommandInvocation& invocation) {
    std::vector<Action> available;
    for (Action action : CommandCatalog::actions())
        if (pass.verdict(action))
            available.push_back(action);
    // GTK keeps a window's full screen while a sheet stands over it: what was offered stays so.
    const Gtk::Window* window = invocation.window.get();
    // A window that is gone counts as not full screen; resolve() is told separately whether there
    // is one.
    const bool fullScreen = window != nullptr && window->is_fullscreen();
    return PaletteAvailability::resolve(available, fullScreen, windows_.panelInFront(), window != nullptr);
}

std::vector<PaletteContent::Entry> PaletteContent::entries(const CommandInvocation& invocation) {
    CommandFacts::Pass pass(dispatch_.facts, invocation);
    const std::vector<Action> actions = offered(pass, invocation);
    const std::unordered_set<Action> offeredSet(actions.begin(), actions.end());
    std::vector<Entry> entries = CommandDestinations::entries(
        model_.workspaceStore().list(), dispatch_.capture.everyProject(), model_.list(), invocation.context.workspace,
        detached_.ids(), offeredSet, Keymap::standard());
    for (Entry& entry : CommandDestinations::settingsEntries(invocation.context.window.isSettings()))
        entries.push_back(std::move(entry));
    const ShortcutHelp::Answers answers = answered(pass, actions);
    for (Action action : CommandCatalog::actions()) {
        // answered() fills in every catalog command, so at() finds each one.
        const CommandAnswer& answer = answers.at(action);
        // Commands outside the offered set get an entry as well, carrying whatever reason their
        // answer gives.
        entries.push_back(Entry::acting(action, answer.title(), false, std::nullopt, answer.scope(), answer.reason()));
    }
    return entries;
}

ShortcutHelp::Answers PaletteContent::answers(const CommandInvocation& invocation) {
    CommandFacts::Pass pass(dispatch_.facts, invocation);
    return answered(pass, offered(pass, invocation));
}

ShortcutHelp::Answers PaletteContent::answered(CommandFacts::Pass& pass, const std::vector<Action>& offered) {
    const std::unordered_set<Action> offeredSet(offered.begin(), offered.end());
    ShortcutHelp::Answers answers;
    for (Action action : CommandCatalog::actions())
        answers.emplace(action, pass.paletteAnswer(action, offeredSet.contains(action)));
    return answers;
}

std::string PaletteContent::title(const CommandInvocation& invocation) const {
    const CommandContext& context = invocation.context;
    const WorkspaceList& workspaces = model_.workspaceStore().list();
    // A workspace the list has no title for falls back to the current one's title.
    const std::string workspace = workspaces.displayTitle(context.workspace).value_or(workspaces.currentTitle());
    // The first test that fits wins: the list's focus, then settings, then a window other than the
    // main one, then the workspace. A focused list with no title to give falls through.
    if (context.listFocused)
        if (auto focused = context.listContextTitle(model_.list(), workspace))
            return *focused;
    if (context.window.isSettings())
        return std::string(titlePrefix) + "Settings";
    if (const Gtk::Window* window = invocation.window.get(); window != nullptr && !context.window.isMain())
        return std::string(titlePrefix) + window->get_title().raw();
    return std::string(titlePrefix) + workspace;
}

void PaletteContent::arrive(const CommandPalette::Destination& destination, const CommandInvocation& invocation) {
    // The lists may have changed while the palette was open, so the destination is looked up
    // against their present state.
    const auto arrival = CommandDestinations::arrival(destination, model_.workspaceStore().list(),
                                                      dispatch_.capture.everyProject(), invocation.context.workspace,
                                                      detached_.ids());
    if (!arrival)
        return;
    using Arrival = CommandDestinations::Arrival;
    // A new kind of arrival without a branch here would compile and do nothing.
    std::visit(
        [&](const auto& at) {
            using At = std::decay_t<decltype(at)>;
            if constexpr (std::is_same_v<At, Arrival::Workspace>) {
                if (roads.switchWorkspace)
                    roads.switchWorkspace(at.id);
                // Runs even when no switchWorkspace road is installed; the other kinds leave
                // bringing a window forward to their callbacks.
                showMainWindow();
            } else if constexpr (std::is_same_v<At, Arrival::Project>) {
                if (roads.goToProject)
                    roads.goToProject(at.project, at.workspace);
            } else if constexpr (std::is_same_v<At, Arrival::Session>) {
                if (roads.goToSession)
                    roads.goToSession(at.session, at.workspace);
            } else if constexpr (std::is_same_v<At, Arrival::Settings>) {
                if (openSettings)
                    openSettings(at.section, invocation);
            }
        },
        arrival->value);
}

void PaletteContent::showMainWindow() {
    if (Gtk::Window* main = windows_.main.get())
        main->present();
}

} // namespace lumvane
