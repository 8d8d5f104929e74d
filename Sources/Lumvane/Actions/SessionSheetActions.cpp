/*
 * Asks for a session's name in a sheet and gives the cleaned answer to the model. The menu slot
 * and the sheet's callback both reach the object through a weak pointer, so either does nothing
 * once it is gone.
 */
#include "Lumvane/Actions/SessionSheetActions.h"

#include "LumvaneCore/Sessions/TypedName.h"

namespace lumvane {

void SessionSheetActions::install(MenuBar& menuBar) {
    menuBar.fill(Action::renameSession,
                 [self = std::weak_ptr(self_)](const CommandInvocation& invocation, const ChordFront::Target&) {
                     if (const auto held = self.lock())
                         (*held)->renameSession(invocation);
                 });
}

void SessionSheetActions::renameSession(const CommandInvocation& invocation) {
    const std::optional<Uuid> pane = invocation.context.pane();
    Gtk::Window* window = invocation.window.get();
    if (naming_ || !pane || window == nullptr)
        return;
    const std::optional<SessionNaming> facts = model_.sessionNaming(*pane);
    if (!facts)
        return;
    naming_ = SessionNameSheet::make(*facts);
    // The session's id is copied here, so the name goes to the session asked about even if the
    // selection moves meanwhile. An answer without a name only frees naming_.
    naming_->show(*window, [self = std::weak_ptr(self_), session = *pane](std::optional<std::string> typed) {
        const auto held = self.lock();
        if (!held)
            return;
        (*held)->naming_.reset();
        // A pasted name may carry line breaks and control characters; none of them is kept.
        if (typed)
            (*held)->model_.rename(session, TypedName::clean(*typed));
    });
}

} // namespace lumvane
