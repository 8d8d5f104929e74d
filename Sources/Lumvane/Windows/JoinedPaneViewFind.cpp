// The joined pane view as the host of find in its focused pane's terminal.

#include <algorithm>

#include "Lumvane/Windows/FixtureFindReceipt.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/TerminalFindController.h"

namespace lumvane {

// Ties find to the pane holding the tree's focus, passing the controller that session and its
// leaf's strip; opening a find or recording a refusal creates the controller on demand.
TerminalFindController& JoinedPaneView::terminalFind() {
    if (!terminalFind_)
        terminalFind_ = std::make_shared<TerminalFindController>(*this);
    return *terminalFind_;
}

void JoinedPaneView::openFind(const std::shared_ptr<TerminalSession>& session) {
    const auto found = leaves_.find(session->session.id);
    // Checked before terminalFind(), so a request for an unfocused or leafless session creates no
    // controller.
    if (!tree_ || tree_->focus != session->session.id || found == leaves_.end())
        return;
    terminalFind().open(session, found->second->strip);
}

double JoinedPaneView::findWidth(const Uuid& session) const {
    const Leaf* found = leaf(session);
    if (found == nullptr)
        return 0;
    // The two can differ while a resize is held: with the strip already at 600 and the terminal
    // still at 800, this gives 600.
    return std::min(found->strip.terminalWidth(), static_cast<double>(found->session->terminal()->get_width()));
}

void JoinedPaneView::recordFindRefusal(const TerminalSession& session) {
    const auto found = leaves_.find(session.session.id);
    // With receipts off, a refusal returns here without creating a controller.
    if (!FixtureFindReceipt::enabled() || found == leaves_.end())
        return;
    auto& find = terminalFind();
    for (const auto phase : {"before-refusal", "after-refusal"})
        FixtureFindReceipt::write(phase, *this, session, found->second->strip, find.bar(), find.state(), std::nullopt);
}

} // namespace lumvane
