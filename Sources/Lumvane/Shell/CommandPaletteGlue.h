#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumvane/Sheets/CommandPaletteSheet.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "LumvaneCore/Commands/CommandPalette.h"

namespace lumvane {

// What opens the command palette and carries out its answer: one palette at a time, over the
// window the command came from, kept current from the place captured when it opened and acting
// only while that place still holds. The owner installs the hooks once; each holds it weakly.
// Main thread only.
class CommandPaletteGlue {
public:
    using Entry = CommandPalette::Entry;

    struct Hooks {
        // The place of a command given now; none when no window of ours is in front.
        std::function<std::optional<CommandInvocation>()> capture;
        // The captured place still exists and fits the present state.
        std::function<bool(const CommandInvocation&)> isValid;
        // Nothing else stands in the way of opening (no panel in front, the menus are built).
        std::function<bool()> mayOpen;
        // Closes the open find of the place's window, giving its terminal the keyboard back.
        std::function<void(const CommandInvocation&)> dismissFind;
        std::function<std::vector<Entry>(const CommandInvocation&)> entries;
        std::function<std::string(const CommandInvocation&)> contextTitle;
        std::function<void(const CommandPalette::Destination&, const CommandInvocation&)> arrive;
        std::function<void(Action, const CommandInvocation&)> perform;
        // The palette's window, once shown.
        std::function<void(Gtk::Window&)> opened;
    };

    explicit CommandPaletteGlue(Hooks hooks) : hooks_(std::move(hooks)) {}
    CommandPaletteGlue(const CommandPaletteGlue&) = delete;
    CommandPaletteGlue& operator=(const CommandPaletteGlue&) = delete;

    // Opens the palette for the window in front; nothing while one is up or the place cannot be
    // taken or no longer holds.
    void show();

    // Re-reads the open palette's title and entries now, as its own re-ask would.
    void refresh();

    bool isUp() const { return sheet_ != nullptr; }
    CommandPaletteSheet* sheet() const { return sheet_.get(); }

private:
    void answered(const std::optional<Entry>& entry);

    Hooks hooks_;
    std::shared_ptr<CommandPaletteSheet> sheet_;
    std::optional<CommandInvocation> invocation_;
    std::shared_ptr<CommandPaletteGlue*> self_ = std::make_shared<CommandPaletteGlue*>(this);
};

} // namespace lumvane
