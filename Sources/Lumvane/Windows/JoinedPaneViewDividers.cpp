// The joined pane view's dividers: the gutter views over the frames' gutters, the pointer drag,
// the assistive reading and change, and editing from the keyboard with its preview and hint.

#include <algorithm>
#include <variant>

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "Lumvane/Windows/AdjustmentReturn.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/JoinedPaneViewGutter.h"
#include "Lumvane/Shell/KeyPress.h"
#include "LumvaneCore/Commands/LocalControlPress.h"
#include "LumvaneCore/Foundation/Overloaded.h"

namespace lumvane {

Rect JoinedPaneView::gutterFrame(const PaneFrames::Gutter& gutter) {
    constexpr double half = Gutter::thickness / 2;
    const Rect& rect = gutter.rect;
    if (gutter.direction == PaneTree::Direction::right)
        return {rect.x + rect.width / 2 - half, rect.y, Gutter::thickness, rect.height};
    return {rect.x, rect.y + rect.height / 2 - half, rect.width, Gutter::thickness};
}

void JoinedPaneView::rebuildGutters(const PaneFrames& frames) {
    retireGutters();
    for (const auto& value : frames.gutters()) {
        auto gutter = std::make_unique<Gutter>(*this, value);
        add(*gutter);
        place(*gutter, gutterFrame(value));
        gutters_.push_back(std::move(gutter));
    }
    // The sidebar's button stays in front of the gutters.
    if (get_last_child() != &toggle_)
        add(toggle_);
}

// A rebuild may come from inside a gutter's own key or drag handler, so the views leave the
// window now and are freed once the main loop is idle again.
void JoinedPaneView::retireGutters() {
    for (auto& gutter : gutters_) {
        gutter->retire();
        remove(*gutter);
        retired_.push_back(std::move(gutter));
    }
    gutters_.clear();
    if (retired_.empty())
        return;
    Glib::signal_idle().connect_once([weak = WeakWidget<JoinedPaneView>(*this)] {
        if (auto* view = weak.get())
            view->retired_.clear();
    });
}

void JoinedPaneView::placeGutters(const PaneFrames& frames) {
    for (auto& gutter : gutters_)
        if (const auto* value = frames.gutterAt(gutter->value().path))
            place(*gutter, gutterFrame(*value));
    redrawGutters();
}

void JoinedPaneView::redrawGutters() {
    for (auto& gutter : gutters_) {
        gutter->describe();
        gutter->queue_draw();
    }
}

JoinedPaneView::Gutter* JoinedPaneView::gutterAt(const PaneTree::Path& path) const {
    const auto found = std::ranges::find_if(gutters_, [&](const auto& gutter) { return gutter->value().path == path; });
    return found == gutters_.end() ? nullptr : found->get();
}

bool JoinedPaneView::focusIsOurGutter(const Gtk::Window* window) const {
    const Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
    return focus != nullptr &&
           std::ranges::any_of(gutters_, [&](const auto& gutter) { return gutter.get() == focus; });
}

// The pointer.

void JoinedPaneView::beginDrag(const PaneTree::Path& path, Point pointer) {
    endDividerEditing(false, true, AdjustmentFocus::End::generationChange);
    if (!tree_ || !frames_)
        return;
    drag_ = PaneGutterDrag::make(tree_->id, path, generation_, *frames_, pointer);
}

// The panes follow the pointer while the terminals keep their size; only the release reports.
void JoinedPaneView::moveDrag(Point pointer, bool release) {
    if (!tree_ || !drag_)
        return;
    const auto frames = measured(tree_);
    std::optional<double> fraction;
    if (frames)
        fraction = drag_->fraction(pointer, tree_->id, generation_, *frames);
    if (!release) {
        if (!fraction)
            return;
        PaneTree dragged = *tree_;
        static_cast<void>(dragged.setFraction(*fraction, drag_->path));
        preview_ = std::move(dragged);
        // The split buttons are read again at the release: each reading picks the window at the
        // pointer, which would cost a step several times its placing.
        if (const auto shown = measured(preview_))
            placePanes(*shown);
        return;
    }
    const Uuid tree = tree_->id;
    const PaneTree::Path path = drag_->path;
    drag_.reset();
    preview_.reset();
    if (onFraction && fraction)
        onFraction(tree, path, *fraction);
    invalidateHost(AdjustmentFocus::End::generationChange);
    applyLayout(PaneLayoutCause::treeAct);
}

// Assistive tools.

std::optional<PaneDividerReading> JoinedPaneView::dividerReading(const PaneTree::Path& path) const {
    if (editing_)
        return PaneDividerReading::make(path, editing_->frames());
    const auto frames = measured(tree_);
    return frames ? PaneDividerReading::make(path, *frames) : std::nullopt;
}

bool JoinedPaneView::changeDivider(const PaneTree::Path& path, std::optional<double> value, bool increasing) {
    endDividerEditing(false, true, AdjustmentFocus::End::generationChange);
    if (!tree_)
        return false;
    auto change = freshEditing(tree_->focus);
    if (!change || !change->focus(path))
        return false;
    const bool moved = value ? change->set(*value / 100) : change->adjust(increasing, false);
    if (!moved)
        return false;
    if (onFractions)
        onFractions(change->original().id, change->changes());
    if (Gutter* gutter = gutterAt(path))
        gutter->describe();
    return true;
}

// The keyboard.

std::optional<PaneDividerEditing> JoinedPaneView::freshEditing(const Uuid& pane) const {
    const auto frames = measured(tree_);
    if (!frames)
        return std::nullopt;
    return PaneDividerEditing::make(*tree_, pane, host_, generation_, *frames);
}

void JoinedPaneView::adjustDividers(const Uuid& pane) {
    auto editing = freshEditing(pane);
    if (!editing)
        return;
    captureDividerFocus(pane);
    editing_ = std::move(editing);
    showDividerPreview();
    focusDivider();
}

// Focus that lands on a gutter by itself (Tab) begins editing at that gutter's divider.
void JoinedPaneView::gutterTookFocus(Gutter& gutter) {
    if (editing_ || !tree_) {
        redrawGutters();
        return;
    }
    const Uuid focused = tree_->focus;
    auto editing = freshEditing(focused);
    if (!editing)
        return;
    static_cast<void>(editing->focus(gutter.value().path));
    captureDividerFocus(focused);
    editing_ = std::move(editing);
    showDividerPreview();
}

void JoinedPaneView::captureDividerFocus(const Uuid& pane) {
    dividerFocus_.emplace(pane);
    auto* window = dynamic_cast<Gtk::Window*>(get_root());
    dividerReturnWindow_ = window != nullptr ? WeakWidget<Gtk::Window>(*window) : WeakWidget<Gtk::Window>();
    if (const Leaf* entry = leaf(pane)) {
        if (entry->session->session.isStopped)
            dividerReturnView_ = WeakWidget<Gtk::Widget>(*this);
        else
            dividerReturnView_ = WeakWidget<Gtk::Widget>(*entry->session->terminal());
    }
}

void JoinedPaneView::showDividerPreview() {
    if (!editing_)
        return;
    preview_ = editing_->preview();
    dividerHint_.set_text(editing_->hint());
    dividerHint_.set_visible(true);
    const PaneFrames frames = editing_->frames();
    placeChrome(frames);
    placeGutters(frames);
    if (get_last_child() != &dividerHint_) {
        add(dividerHint_);
        placeChrome(frames);
    }
}

void JoinedPaneView::focusDivider() {
    if (!editing_)
        return;
    Gutter* gutter = gutterAt(editing_->path());
    if (gutter == nullptr)
        return;
    if (get_root() != nullptr)
        gutter->grab_focus();
    redrawGutters();
}

// Without an editing the key is not the gutter's: Tab walks on and Escape reaches the window.
bool JoinedPaneView::pressDivider(const LocalKeyboardView::Press& press) {
    if (!editing_)
        return false;
    const auto frames = measured(tree_);
    if (!tree_ || !frames || !editing_->matches(*tree_, host_, generation_, *frames)) {
        endDividerEditing(false, true, AdjustmentFocus::End::generationChange);
        return true;
    }
    const auto divider =
        LocalControlPress::divider(press.code.value_or(KeyPress::noCode), press.held, press.isRepeat, editing_->direction());
    if (!divider)
        return false;
    using D = LocalControlPress::Divider;
    std::visit(Overloaded{
                   [&](const D::Adjust& adjust) {
                       static_cast<void>(editing_->adjust(adjust.increasing, adjust.coarse));
                       showDividerPreview();
                   },
                   [&](const D::Cycle& cycle) {
                       editing_->cycle(cycle.backward);
                       showDividerPreview();
                       focusDivider();
                   },
                   [&](const D::Commit&) { endDividerEditing(true, true, AdjustmentFocus::End::commit); },
                   [&](const D::Cancel&) { endDividerEditing(false, true, AdjustmentFocus::End::escape); },
                   [](const D::Consume&) {},
               },
               divider->value);
    return true;
}

// Told a turn after the loss, so a move from one gutter of this view to another (Tab) keeps the
// editing alive.
void JoinedPaneView::dividerLostFocus() {
    if (editing_ && !focusIsOurGutter(dynamic_cast<const Gtk::Window*>(get_root())))
        endDividerEditing(false, false, AdjustmentFocus::End::focusLoss);
}

// The state is cleared before anything is reported, so a callback that shows a new tree finds no
// editing to end again.
void JoinedPaneView::endDividerEditing(bool commit, bool restoreFocus, AdjustmentFocus::End cause) {
    if (!editing_)
        return;
    Gtk::Window* window = dividerReturnWindow_.get();
    Gtk::Widget* returnView = dividerReturnView_.get();
    const Gtk::Widget* focusBefore = window != nullptr ? window->get_focus() : nullptr;
    const bool gutterHadTheKeys = focusIsOurGutter(window);
    AdjustmentFocus focus = dividerFocus_.value_or(AdjustmentFocus(std::nullopt));
    const PaneDividerEditing ended = std::move(*editing_);
    dividerFocus_.reset();
    dividerReturnView_ = {};
    dividerReturnWindow_ = {};
    editing_.reset();
    preview_.reset();
    dividerHint_.set_visible(false);
    if (frames_) {
        placeChrome(*frames_);
        placeGutters(*frames_);
    }
    redrawGutters();
    if (commit) {
        const auto changes = ended.changes();
        if (!changes.empty() && onFractions)
            onFractions(ended.original().id, changes);
    }
    // A rebuild after the report drops the focused gutter, leaving the focus with no widget or
    // with this view: the keyboard is still the editing's then.
    const Gtk::Widget* focusNow = window != nullptr ? window->get_focus() : nullptr;
    const bool unchanged = window == nullptr || focusNow == focusBefore || focusNow == nullptr || focusNow == this;
    const bool ownsKeyboard = restoreFocus && gutterHadTheKeys && unchanged;
    const bool entryAvailable = returnView != nullptr && returnView->get_root() == window && returnView->is_visible();
    const auto destination =
        focus.end(commit ? AdjustmentFocus::End::commit : cause, ownsKeyboard, entryAvailable);
    if (destination && window != nullptr)
        AdjustmentReturn::apply(*destination, *window, returnView, *this, [this] { takeTheKeys(); });
}

// The view holds the keys itself when no terminal can (a stopped entry pane, a terminal gone).
void JoinedPaneView::takeTheKeys() {
    set_focusable(true);
    grab_focus();
}

void JoinedPaneView::beginRoomPreview(const std::string& hint) {
    endDividerEditing(false, false, AdjustmentFocus::End::focusLoss);
    roomPreview_ = true;
    settling_.disconnect();
    dividerHint_.set_text(hint);
    dividerHint_.set_visible(true);
    queue_allocate();
}

void JoinedPaneView::endRoomPreview() {
    if (!roomPreview_)
        return;
    roomPreview_ = false;
    dividerHint_.set_visible(false);
    // The room the preview held back settles at once: the list's width is chosen.
    layout(get_width(), get_height());
    settle();
    queue_allocate();
}

} // namespace lumvane
