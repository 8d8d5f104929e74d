// The delegate's glue of the surfaces over its windows: the command palette.

#include "Lumvane/Shell/AppDelegate.h"

#include "Lumvane/Shell/EventChain.h"

namespace lumvane {

void AppDelegate::makePalette() {
    paletteContent_ = std::make_unique<PaletteContent>(*model_, road_->dispatch, detached_, road_->windows);
    const Self self(self_);
    // Every hook holds the delegate weakly and finds the road and the content through it.
    CommandPaletteGlue::Hooks hooks;
    hooks.capture = [self]() -> std::optional<CommandInvocation> {
        const auto held = self.lock();
        return held ? (*held)->road_->dispatch.capture.capture() : std::nullopt;
    };
    hooks.isValid = [self](const CommandInvocation& invocation) {
        const auto held = self.lock();
        return held && (*held)->road_->dispatch.capture.isValid(invocation, std::nullopt);
    };
    hooks.mayOpen = [self] {
        const auto held = self.lock();
        return held && (*held)->menuBar_ && !(*held)->road_->windows.panelInFront();
    };
    hooks.dismissFind = [self](const CommandInvocation& invocation) {
        if (const auto held = self.lock(); held && (*held)->road_->dispatch.dismissFind)
            (*held)->road_->dispatch.dismissFind(invocation);
    };
    hooks.entries = [self](const CommandInvocation& invocation) {
        const auto held = self.lock();
        return held ? (*held)->paletteContent_->entries(invocation) : std::vector<CommandPalette::Entry>{};
    };
    hooks.contextTitle = [self](const CommandInvocation& invocation) {
        const auto held = self.lock();
        return held ? (*held)->paletteContent_->title(invocation) : std::string();
    };
    hooks.arrive = [self](const CommandPalette::Destination& destination, const CommandInvocation& invocation) {
        if (const auto held = self.lock())
            (*held)->paletteContent_->arrive(destination, invocation);
    };
    hooks.perform = [self](Action action, const CommandInvocation& invocation) {
        if (const auto held = self.lock())
            static_cast<void>((*held)->road_->dispatch.perform(action, invocation));
    };
    // The palette's window joins the application, so the key road sees its keys first.
    hooks.opened = [self](Gtk::Window& sheet) {
        if (const auto held = self.lock())
            (*held)->application_->add_window(sheet);
    };
    // The session actions are made after the palette; a place is chosen only once they are.
    auto& roads = paletteContent_->roads;
    roads.switchWorkspace = [self](const Uuid& workspace) {
        if (const auto held = self.lock(); held && (*held)->actions_)
            (*held)->actions_->routines.switchWorkspace(workspace);
    };
    roads.goToSession = [self](const Uuid& session, const std::optional<Uuid>& workspace) {
        if (const auto held = self.lock(); held && (*held)->actions_)
            (*held)->actions_->routines.goToSession(session, workspace);
    };
    roads.goToProject = [self](const Uuid& project, const Uuid& workspace) {
        if (const auto held = self.lock(); held && (*held)->actions_)
            (*held)->actions_->routines.goToProject(project, workspace);
    };
    palette_ = std::make_unique<CommandPaletteGlue>(std::move(hooks));
    // The palette's own re-ask comes only every half second, and a slow frame stretches it; a
    // waiting that the model's next beat settles away can fall between two. Each change of the
    // waiting sessions is therefore shown at once.
    chainAfter(model_->onWaiting, [self] {
        if (const auto held = self.lock())
            (*held)->palette_->refresh();
    });
    menuBar_->fill(Action::commandPalette, [self](const CommandInvocation&, const ChordFront::Target&) {
        if (const auto held = self.lock())
            (*held)->showCommandPalette();
    });
}

void AppDelegate::showCommandPalette() {
    if (palette_)
        palette_->show();
}

} // namespace lumvane
