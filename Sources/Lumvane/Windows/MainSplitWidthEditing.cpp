// The main split's keyboard editing of the column's width: the divider takes the keyboard, the
// arrows preview a new width with the panes' room held and a hint under them, Return keeps it and
// Escape puts the old one back; a ring in the window's overlay marks the divider meanwhile, and the
// keyboard goes back to the terminal it came from.

#include <cmath>

#include "Lumvane/Shell/ShellWindows.h"
#include "Lumvane/Windows/AdjustmentReturn.h"
#include "Lumvane/Windows/MainSplit.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/LocalControlPress.h"

namespace lumvane {

namespace {

// A code no key of the table has: a press off the table is any other key.
constexpr std::uint16_t noCode = 0xffff;
// The divider's indicator stands in the gap before the pane card, and the ring strokes its bounds
// inset by its own inset, so that the stroke lies on the indicator.
constexpr double cardInset = PaneContainer::inset;

bool sameRow(const std::optional<PaneTree>& before, const std::optional<PaneTree>& now) {
    if (!before || !now)
        return before.has_value() == now.has_value();
    return before->id == now->id && before->root == now->root && before->focus == now->focus;
}

} // namespace

bool MainSplit::canAdjustSidebarWidth() const { return !collapsed_ && !walk_ && makeSidebarWidthEditor().has_value(); }

// Beginning before the divider takes the keyboard reads the terminal that had it.
void MainSplit::adjustSidebarWidth() {
    if (!canAdjustSidebarWidth() || get_root() == nullptr)
        return;
    beginSidebarWidthEditing();
    divider_.set_focusable(true);
    if (!divider_.grab_focus())
        endSidebarWidthEditing(false, false, AdjustmentFocus::End::generationChange);
}

std::optional<PaneTree> MainSplit::currentTree() const {
    if (!current_ || !joinedRows)
        return std::nullopt;
    return joinedRows().tree(*current_);
}

void MainSplit::beginSidebarWidthEditing() {
    WidthEditing& editing = widthEditing_;
    if (editing.editor || !canAdjustSidebarWidth())
        return;
    auto* window = dynamic_cast<Gtk::Window*>(get_root());
    TimestampedTerminalView* entry = window != nullptr ? ShellWindows::terminalHolding(window->get_focus()) : nullptr;
    if (entry == nullptr)
        entry = terminal_.get();
    Gtk::Widget* returnView = entry != nullptr && entry->is_visible() ? static_cast<Gtk::Widget*>(entry) : &pane_;
    editing.returnView = WeakWidget<Gtk::Widget>(*returnView);
    editing.returnWindow = window != nullptr ? WeakWidget<Gtk::Window>(*window) : WeakWidget<Gtk::Window>();
    std::optional<Uuid> entryPane = current_;
    if (entry != nullptr && sessionsForTree)
        for (const auto& session : sessionsForTree())
            if (session->terminal().get() == entry)
                entryPane = session->session.id;
    editing.focus.emplace(entryPane);
    editing.editor = makeSidebarWidthEditor();
    editing.tree = currentTree();
    // The window's keyboard leaving it ends the edit, as any other host would.
    if (window != nullptr)
        editing.windowActivity = window->property_is_active().signal_changed().connect([this, window] {
            if (!window->is_active())
                endSidebarWidthEditing(false, true, AdjustmentFocus::End::hostLoss);
        });
    pane_.beginRoomPreview();
    pane_.queue_allocate();
    refreshSidebarWidthRing();
}

bool MainSplit::pressSidebarWidth(const LocalKeyboardView::Press& press) {
    auto& editor = widthEditing_.editor;
    if (!editor)
        return false;
    if (!editor->matches(room(), get_height(), widthEditing_.generation)) {
        endSidebarWidthEditing(false, true, AdjustmentFocus::End::generationChange);
        return true;
    }
    const auto key =
        LocalControlPress::divider(press.code.value_or(noCode), press.held, press.isRepeat, PaneTree::Direction::right);
    if (!key)
        return false;
    using Divider = LocalControlPress::Divider;
    if (const auto* adjust = std::get_if<Divider::Adjust>(&key->value)) {
        static_cast<void>(editor->adjust(adjust->increasing, adjust->coarse));
        previewSidebarWidth(editor->preview());
    } else if (const auto* cycle = std::get_if<Divider::Cycle>(&key->value)) {
        endSidebarWidthEditing(false, false, AdjustmentFocus::End::generationChange);
        if (auto* root = get_root())
            dynamic_cast<Gtk::Widget&>(*root).child_focus(cycle->backward ? Gtk::DirectionType::TAB_BACKWARD
                                                                          : Gtk::DirectionType::TAB_FORWARD);
    } else if (std::holds_alternative<Divider::Commit>(key->value)) {
        endSidebarWidthEditing(true, true, AdjustmentFocus::End::commit);
    } else if (std::holds_alternative<Divider::Cancel>(key->value)) {
        endSidebarWidthEditing(false, true, AdjustmentFocus::End::escape);
    }
    return true;
}

// The column stands at the width at once; the panes keep their room until the edit ends.
void MainSplit::previewSidebarWidth(double width) {
    shown_ = width;
    queue_allocate();
    refreshSidebarWidthRing();
}

void MainSplit::refreshSidebarWidthRing() {
    SystemFocusRingView& ring = widthEditing_.ring;
    WindowBackdrop* backdrop = WindowBackdrop::of(dynamic_cast<Gtk::Window*>(get_root()));
    if (!widthEditing_.editor || backdrop == nullptr) {
        if (auto* parent = dynamic_cast<ManualLayout*>(ring.get_parent()))
            parent->remove(ring);
        return;
    }
    WindowOverlay& overlay = backdrop->overlay();
    if (!overlay.holds(ring))
        overlay.add(ring);
    const Rect indicator = SidebarDividerEditing::indicatorFrame({0, 0, shown_, static_cast<double>(get_height())},
                                                                 {0, 0, room(), static_cast<double>(get_height())},
                                                                 cardInset);
    double x = 0, y = 0;
    translate_coordinates(overlay, indicator.x, indicator.y, x, y);
    const double grown = SystemFocusRingView::inset;
    ManualLayout::place(ring, {x - grown, y - grown, indicator.width + 2 * grown, indicator.height + 2 * grown});
    ring.queue_draw();
}

void MainSplit::endSidebarWidthEditingOutside(double width, double height) {
    const auto& editor = widthEditing_.editor;
    if (editor && !widthEditing_.ending && !editor->matches(width, height, widthEditing_.generation))
        endSidebarWidthEditing(false, true, AdjustmentFocus::End::windowResize);
}

void MainSplit::endSidebarWidthEditingOffItsTree() {
    if (widthEditing_.editor && !sameRow(widthEditing_.tree, currentTree()))
        endSidebarWidthEditing(false, true, AdjustmentFocus::End::generationChange);
}

// The state is cleared before the width is written and the keyboard moves, so that whatever those
// set off finds no edit to end again.
void MainSplit::endSidebarWidthEditing(bool commit, bool restoreFocus, AdjustmentFocus::End cause) {
    WidthEditing& editing = widthEditing_;
    if (editing.ending || !editing.editor)
        return;
    editing.ending = true;
    Gtk::Window* window = editing.returnWindow.get();
    Gtk::Widget* returnView = editing.returnView.get();
    std::optional<AdjustmentFocus> focus = std::move(editing.focus);
    editing.focus.reset();
    editing.returnView = {};
    editing.returnWindow = {};
    editing.windowActivity.disconnect();
    if (!commit)
        previewSidebarWidth(editing.editor->original());
    const double chosen = shown_;
    editing.editor.reset();
    editing.tree.reset();
    ++editing.generation;
    if (commit)
        if (const auto written = width_.choose(chosen))
            static_cast<void>(remembered_.rememberWidth(*written));
    pane_.endRoomPreview();
    queue_allocate();
    divider_.describe();
    refreshSidebarWidthRing();
    if (focus)
        giveTheKeyboardBack(*focus, commit ? AdjustmentFocus::End::commit : cause, restoreFocus, window, returnView);
    editing.ending = false;
}

void MainSplit::giveTheKeyboardBack(AdjustmentFocus focus, AdjustmentFocus::End cause, bool restoreFocus,
                                    Gtk::Window* window, Gtk::Widget* returnView) {
    const bool entryAvailable =
        returnView != nullptr && returnView->get_root() == window && returnView->is_visible();
    const bool ownsKeyboard = restoreFocus && window != nullptr && window->get_focus() == &divider_;
    const auto destination = focus.end(cause, ownsKeyboard, entryAvailable);
    if (destination && window != nullptr)
        AdjustmentReturn::apply(*destination, *window, returnView, pane_, [this] { pane_.grab_focus(); });
}

bool MainSplit::commitSidebarWidth(double value) {
    endSidebarWidthEditing(false, true, AdjustmentFocus::End::generationChange);
    if (!canAdjustSidebarWidth())
        return false;
    auto editor = makeSidebarWidthEditor();
    if (!editor || !editor->set(value))
        return false;
    const double before = shown_;
    widthEditing_.editor = editor;
    pane_.beginRoomPreview();
    previewSidebarWidth(editor->preview());
    endSidebarWidthEditing(true, false, AdjustmentFocus::End::generationChange);
    return shown_ != before;
}

} // namespace lumvane
