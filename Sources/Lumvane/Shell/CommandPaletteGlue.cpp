/*
 * Captures where a command came from, opens one palette over that window, and turns the palette's
 * answer into a jump or an action. While the sheet is up, its callbacks reach back through a weak
 * handle and test the captured place again on each call. An answer first clears the sheet and the
 * place, then tests the place once more before a hook acts on it.
 */
#include "Lumvane/Shell/CommandPaletteGlue.h"

#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

void CommandPaletteGlue::show() {
    if (sheet_ || (hooks_.mayOpen && !hooks_.mayOpen()))
        return;
    std::optional<CommandInvocation> invocation = hooks_.capture();
    Gtk::Window* window = invocation ? invocation->window.get() : nullptr;
    if (window == nullptr || !hooks_.isValid(*invocation))
        return;
    // The find closes before the title and entries are read, so both describe the place as it is
    // afterwards.
    if (hooks_.dismissFind)
        hooks_.dismissFind(*invocation);
    const std::string title = hooks_.contextTitle(*invocation);
    sheet_ = CommandPaletteSheet::make(hooks_.entries(*invocation), Keymap::standard(), title);
    invocation_ = std::move(invocation);
    // Holds the glue's address but not its life: once the glue is gone the lock fails, and the
    // callbacks return their fallbacks instead of touching it.
    const std::weak_ptr<CommandPaletteGlue*> self = self_;
    // While the captured place holds, the title and entries follow it; once it is gone the title
    // stays the first and nothing is offered.
    sheet_->refreshedContext = [self, title] {
        const auto held = self.lock();
        if (!held || !(*held)->invocation_ || !(*held)->hooks_.isValid(*(*held)->invocation_))
            return title;
        return (*held)->hooks_.contextTitle(*(*held)->invocation_);
    };
    sheet_->refreshedEntries = [self] {
        const auto held = self.lock();
        if (!held || !(*held)->invocation_ || !(*held)->hooks_.isValid(*(*held)->invocation_))
            return std::vector<Entry>{};
        return (*held)->hooks_.entries(*(*held)->invocation_);
    };
    sheet_->permits = [self](const Entry& entry) {
        const auto held = self.lock();
        if (!held || !(*held)->sheet_ || !(*held)->invocation_ || !(*held)->hooks_.isValid(*(*held)->invocation_))
            return false;
        // Judged against a fresh list, not the entry's own copy: an entry no longer listed, or now
        // listed with a reason, is refused.
        for (const Entry& offered : (*held)->sheet_->refreshedEntries())
            if (offered.id() == entry.id())
                return !offered.reason;
        return false;
    };
    sheet_->show(*window, [self](std::optional<Entry> entry) {
        if (const auto held = self.lock())
            (*held)->answered(entry);
    });
    if (Gtk::Window* shown = sheet_->host().window(); shown != nullptr && hooks_.opened)
        hooks_.opened(*shown);
}

void CommandPaletteGlue::refresh() {
    if (sheet_)
        sheet_->refresh();
}

void CommandPaletteGlue::answered(const std::optional<Entry>& entry) {
    const std::optional<CommandInvocation> invocation = std::move(invocation_);
    // A moved-from optional still counts as engaged, so this reset is what empties the member.
    invocation_.reset();
    sheet_.reset();
    if (!entry || !invocation || !hooks_.isValid(*invocation))
        return;
    Gtk::Window* window = invocation->window.get();
    if (window == nullptr || !window->get_visible())
        return;
    if (entry->destination)
        hooks_.arrive(*entry->destination, *invocation);
    else if (entry->action)
        hooks_.perform(*entry->action, *invocation);
}

} // namespace lumvane
