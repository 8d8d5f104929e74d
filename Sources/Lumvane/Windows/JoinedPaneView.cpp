/*
 * Lays out a pane tree's sessions as cards, strips, terminals and notices inside one widget, and
 * turns clicks and drops into calls on the owner's callbacks. A new tree enters through show(),
 * which stores it, matches the leaves to the given sessions and lays them out; later sizes enter
 * through layout(), which applies a size, holds it for a timer, or places things again. Applied
 * frames live in frames_, and hit testing, notices and redrawing read them, so a held size or a
 * preview moves widgets without changing what those answer. Terminals are resized before the
 * chrome is placed, because placing reads the size each terminal already has. Changes that
 * interrupt a find, a divider edit or a drag go through invalidateHost() before the new state is
 * applied.
 */
#include "Lumvane/Windows/JoinedPaneView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <gdk/gdk.h>
#include <gtkmm/gestureclick.h>

#include "Lumvane/Shell/ProcessEnvironment.h"
#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/DroppedItems.h"
#include "Lumvane/Windows/JoinedPaneViewGutter.h"
#include "Lumvane/Windows/TerminalFindController.h"
#include "Lumvane/Windows/StoppedPaneWords.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/PasteBytes.h"
#include "LumvaneCore/Panes/PaneFocus.h"

namespace lumvane {

namespace {

// The right and bottom edges are excluded, so two touching rectangles never both hold a point:
// with x from 10 to 20, 10 is inside and 20 is not.
bool inside(Rect rect, double x, double y) { return x >= rect.minX() && x < rect.maxX() && y >= rect.minY() && y < rect.maxY(); }

// The widget is built for a given width and scale, so a change of either the reading or the
// interface scale means building a new one.
Gtk::Widget* stoppedWordsFor(const StoppedPane& reading, double width) {
    return StoppedPaneWords::make(reading.heading, reading.sentence, reading.start, width);
}

// The terminal holds the keys when it is the focus of the active window.
bool holdsTheKeys(const TimestampedTerminalView& terminal) {
    // A terminal that stands in no window gives null here and so never holds the keys.
    const auto* window = dynamic_cast<const Gtk::Window*>(terminal.get_root());
    return window != nullptr && window->is_active() && terminal.hasTerminalFocus();
}

} // namespace

// The toggle and the hint are added here, before any leaf can exist, so makeLeaf() finds a first
// child to put its card and terminal under.
JoinedPaneView::JoinedPaneView(const Keymap& keymap)
    : Glib::ObjectBase("LumvaneJoinedPaneView"), keymap_(keymap), builtAt_(InterfaceSize::shared().scale()),
      toggle_(keymap) {
    // Keeps children that reach past the view's edge, such as a terminal still at its old larger
    // size, from being drawn outside it.
    set_overflow(Gtk::Overflow::HIDDEN);
    toggle_.set_visible(false);
    add(toggle_);
    dividerHint_.set_wrap(true);
    dividerHint_.set_xalign(0);
    dividerHint_.set_visible(false);
    Surfaces::ink(dividerHint_, Surfaces::label(1));
    add(dividerHint_);
    setUpDrops();
    setUpClicks();
    // The root window is known once the view is realized; realizing again in another window moves
    // the watch there, and unrealizing ends it.
    signal_realize().connect([this] { watchTheWindow(); });
    signal_unrealize().connect([this] {
        windowActivity_.disconnect();
        windowFullScreen_.disconnect();
    });
    InterfaceSize::shared().paint(*this, [](JoinedPaneView& view) { view.rescale(); });
}

// The sessions share ownership of their terminals and can outlive this view, so the focus hooks
// are cleared while the leaves still exist. The connections go first, so no timer or window signal
// arrives during the teardown.
JoinedPaneView::~JoinedPaneView() {
    settling_.disconnect();
    windowActivity_.disconnect();
    windowFullScreen_.disconnect();
    if (terminalFind_)
        terminalFind_->dismiss(false);
    for (auto& gutter : gutters_)
        gutter->retire();
    for (auto& [id, leaf] : leaves_)
        leaf->session->terminal()->onFocusRequest = nullptr;
}

// Divider editing holds the keyboard of its window, so it ends when that window stops being the
// active one; a change of full screen moves what the window sets aside over the first strip. Only
// the window the view stands in now is watched.
void JoinedPaneView::watchTheWindow() {
    // Dropping the old connections first keeps a second realize from leaving two handlers, or one
    // bound to the previous window.
    windowActivity_.disconnect();
    windowFullScreen_.disconnect();
    auto* window = dynamic_cast<Gtk::Window*>(get_root());
    if (window == nullptr)
        return;
    windowActivity_ = window->property_is_active().signal_changed().connect([this, window] {
        if (!window->is_active())
            endDividerEditing(false, true, AdjustmentFocus::End::hostLoss);
    });
    windowFullScreen_ = window->property_fullscreened().signal_changed().connect([this] { fullScreenSettled(); });
}

// The next pass places the chrome the way every pass does: at the frames, or at a size still held
// while the window's new size settles.
void JoinedPaneView::fullScreenSettled() {
    // Without applied frames there is nothing to place; the first layout will place the chrome
    // anyway.
    if (frames_)
        queue_allocate();
}

// Finds hidden leaves too: a session can keep its leaf while the tree has no pane for it. The
// pointer holds until that leaf is pruned or released.
const JoinedPaneView::Leaf* JoinedPaneView::leaf(const Uuid& session) const {
    const auto found = leaves_.find(session);
    return found == leaves_.end() ? nullptr : found->second.get();
}

// Asks the tree and not the leaves, so it is also true for a pane whose session has no leaf yet.
bool JoinedPaneView::isShown(const Uuid& session) const {
    if (!tree_)
        return false;
    const auto panes = tree_->panes();
    return std::find(panes.begin(), panes.end(), session) != panes.end();
}

// The order matters: transient editing ends against the old tree, then the tree is stored, then
// leaves are pruned, made and refreshed, and the layout comes last because it needs the focused
// leaf's cell size. With `keeping` the given frames are applied as they are instead of being
// measured.
void JoinedPaneView::show(const PaneTree& tree, const std::vector<std::shared_ptr<TerminalSession>>& sessions,
                          const SessionList& list, const std::optional<PaneFrames>& keeping) {
    // Read before tree_ is overwritten. It is narrower than the test below: a tree that differs in
    // something other than root or focus ends the editing without counting as changed here.
    const bool changed = !tree_ || tree_->focus != tree.focus || !(tree_->root == tree.root);
    if (!tree_ || !(*tree_ == tree))
        invalidateHost(AdjustmentFocus::End::generationChange);
    tree_ = tree;
    std::unordered_map<Uuid, std::shared_ptr<TerminalSession>> given;
    // A session given twice counts once, because emplace keeps the first entry.
    for (const auto& session : sessions)
        given.emplace(session->session.id, session);
    std::unordered_set<Uuid> ids;
    for (const auto& [id, session] : given)
        ids.insert(id);
    // Leaves are kept by the sessions given, not by the panes of the tree, so a session outside
    // the tree keeps its leaf and refreshLeaf() hides it.
    prune(ids);
    for (const Uuid& pane : tree.panes()) {
        const auto session = given.find(pane);
        if (!leaves_.contains(pane) && session != given.end())
            makeLeaf(session->second);
    }
    // Comes after tree_ is set and the leaves are made, since visibility and the focused strip are
    // read from both.
    refresh(list);
    if (changed || frames_ == keeping) {
        if (keeping) {
            frames_ = keeping;
            resizeTerminals(*keeping);
            placeChrome(*keeping);
            rebuildGutters(*keeping);
            startRestored(keeping->order());
        } else if (get_width() > 0 && get_height() > 0) {
            // Tells the geometry about the present size when it has none yet. The answer can be
            // dropped because applyLayout() below measures the widget itself.
            if (!geometry_.current())
                static_cast<void>(geometry_.wants({static_cast<double>(get_width()), static_cast<double>(get_height())}));
            applyLayout(PaneLayoutCause::arrival);
        }
    }
    queue_allocate();
}

// The card goes behind everything and the terminal directly above it; the strip, the notice and
// the drop border go on top.
void JoinedPaneView::makeLeaf(const std::shared_ptr<TerminalSession>& session) {
    // The leaf lives on the heap, so the reference taken here stays good after the pointer moves
    // into the map and through later rehashing.
    auto made = std::make_unique<Leaf>(session);
    Leaf& leaf = *made;
    leaves_.emplace(session->session.id, std::move(made));
    DisplaySettings::shared().paint(leaf.card, [](PaneCard& card) { card.setFill(DisplaySettings::shared().palette().paneFill); });
    // Both are put below the same former bottom child, card first, so the terminal ends up between
    // the card and that child.
    Gtk::Widget* bottom = get_first_child();
    addBelow(leaf.card, *bottom);
    auto& terminal = *session->terminal();
    addBelow(terminal, *bottom);
    add(leaf.strip);
    add(leaf.acknowledgement);
    add(leaf.drop);
    leaf.drop.set_visible(false);
    const Uuid id = session->session.id;
    // The hook is stored in the terminal, which can outlive this view; the weak reference makes a
    // late press answer false instead of reaching a destroyed view.
    const WeakWidget<JoinedPaneView> weak(*this);
    terminal.onFocusRequest = [weak, id] {
        auto* view = weak.get();
        return view != nullptr && view->focusingClick(id);
    };
}

// True means the press was spent on choosing the pane; false leaves it to the terminal. A session
// without a leaf answers false.
bool JoinedPaneView::focusingClick(const Uuid& session) const {
    const Leaf* found = leaf(session);
    if (found == nullptr || !PaneFocus::needsSelection(session, tree_ ? std::optional(tree_->focus) : std::nullopt,
                                                       standing_, holdsTheKeys(*found->session->terminal())))
        return false;
    if (onChoose)
        onChoose(session);
    return true;
}

// The widgets are removed while the leaf is still alive, and erase() returns the next entry, so
// the loop never steps from an erased iterator.
void JoinedPaneView::prune(const std::unordered_set<Uuid>& keeping) {
    for (auto entry = leaves_.begin(); entry != leaves_.end();) {
        if (keeping.contains(entry->first)) {
            ++entry;
            continue;
        }
        dropLeaf(*entry->second);
        entry = leaves_.erase(entry);
    }
}

// Removing the terminal only takes it out of this view, since its session still owns it. The hook
// is cleared first, so it no longer calls into a view that has let the terminal go.
void JoinedPaneView::dropLeaf(Leaf& leaf) {
    auto& terminal = *leaf.session->terminal();
    terminal.onFocusRequest = nullptr;
    remove(terminal);
    remove(leaf.card);
    remove(leaf.strip);
    remove(leaf.acknowledgement);
    remove(leaf.drop);
    if (leaf.stopped != nullptr)
        remove(*leaf.stopped);
}

// Gives up the leaves of the shown tree only; leaves kept for sessions outside it stay. Editing
// ends first, while tree_ and frames_ can still be used to put the panes back. Afterwards layout()
// does nothing until show() brings a tree.
void JoinedPaneView::release() {
    invalidateHost(AdjustmentFocus::End::hostLoss);
    settling_.disconnect();
    if (tree_) {
        for (const Uuid& pane : tree_->panes()) {
            const auto found = leaves_.find(pane);
            if (found == leaves_.end())
                continue;
            dropLeaf(*found->second);
            leaves_.erase(found);
        }
    }
    tree_.reset();
    frames_.reset();
    retireGutters();
}

void JoinedPaneView::refresh(const SessionList& list) {
    for (auto& [id, leaf] : leaves_)
        refreshLeaf(*leaf, list);
    queue_allocate();
}

void JoinedPaneView::refreshLeaf(Leaf& leaf, const SessionList& list) {
    const Uuid id = leaf.session->session.id;
    const bool shown = isShown(id);
    leaf.card.set_visible(shown);
    leaf.strip.set_visible(shown);
    // The terminal's visibility is touched only while it is a child here, so one that has been
    // moved to another parent is left alone. A stopped session hides it in favour of the stopped
    // words.
    auto& terminal = *leaf.session->terminal();
    if (holds(terminal))
        terminal.set_visible(shown && !leaf.session->session.isStopped);
    // A hidden leaf stops here, so its strip's content and stopped words are not brought up to
    // date until a refresh finds it shown.
    if (!shown) {
        leaf.drop.set_visible(false);
        if (leaf.acknowledgement.copied())
            leaf.acknowledgement.goAway();
        if (leaf.stopped != nullptr)
            leaf.stopped->set_visible(false);
        return;
    }
    leaf.strip.setOffersSplits(true);
    const WeakWidget<JoinedPaneView> weak(*this);
    // Set again at each refresh of a shown leaf. It answers notHere when the view is gone or the
    // owner has set no `answer`.
    leaf.strip.setAnswer([weak, id](Action action) {
        auto* view = weak.get();
        if (view == nullptr || !view->answer)
            return TreeAct::Answer::unavailable(TreeAct::Reason::notHere);
        return view->answer(action, id);
    });
    leaf.strip.setOnSplit([weak, id](Action action) {
        auto* view = weak.get();
        if (view != nullptr && view->onAct)
            view->onAct(action, id);
    });
    leaf.strip.setCoveredByTheList(coveredByTheList_);
    leaf.strip.show(list.stripOver(id));
    leaf.strip.setFocused(tree_ && tree_->focus == id);
    leaf.strip.queue_allocate();
    refreshStopped(leaf);
}

// The words are rebuilt only when the reading differs from the one they were made from; otherwise
// the existing widget is just shown again.
void JoinedPaneView::refreshStopped(Leaf& leaf) {
    const Session& session = leaf.session->session;
    const std::optional<StoppedPane> reading =
        session.isStopped ? std::optional(StoppedPane(session, keymap_, KeyboardLabels::current())) : std::nullopt;
    if (reading != leaf.stoppedReading) {
        // Before any frames exist the view's own width stands in for the pane's. The 16 leaves 8
        // on each side, so a 400 wide pane gives 384, and the floor of 1 keeps a tiny pane from
        // giving zero or less.
        double width = get_width();
        if (frames_) {
            const auto pane = frames_->panes().find(session.id);
            if (pane != frames_->panes().end())
                width = pane->second.width;
        }
        replaceStopped(leaf, reading, std::max(width - 16, 1.0));
    }
    if (leaf.stopped != nullptr)
        leaf.stopped->set_visible(true);
}

void JoinedPaneView::replaceStopped(Leaf& leaf, const std::optional<StoppedPane>& reading, double width) {
    // Read before the old widget goes, so that replacing hidden words does not bring them into
    // view. With no earlier words the new ones start visible.
    const bool hidden = leaf.stopped != nullptr && !leaf.stopped->get_visible();
    if (leaf.stopped != nullptr)
        remove(*leaf.stopped);
    leaf.stoppedReading = reading;
    leaf.stopped = reading ? stoppedWordsFor(*reading, width) : nullptr;
    if (leaf.stopped != nullptr) {
        leaf.stopped->set_visible(!hidden);
        add(*leaf.stopped);
    }
}

// Transient editing ends only on a real change of selection, but the notices are checked on each
// call, and those that do not survive the selection go away.
void JoinedPaneView::standing(const std::optional<SidebarSelection>& selection) {
    if (selection != standing_) {
        invalidateHost(AdjustmentFocus::End::generationChange);
        standing_ = selection;
    }
    for (auto& [id, leaf] : leaves_)
        if (leaf->acknowledgement.copied() && !leaf->acknowledgement.copied()->survives(selection))
            leaf->acknowledgement.goAway();
}

void JoinedPaneView::acknowledge(const SessionIDCopy& copy) {
    const auto found = leaves_.find(copy.session);
    if (found == leaves_.end() || !frames_)
        return;
    const auto pane = frames_->panes().find(copy.session);
    if (pane == frames_->panes().end())
        return;
    // The 24 is toastMargin on both sides, so a 300 wide pane gives the notice at most 276. It is
    // shown before the placing below because placeLeaf() skips a notice that is not visible.
    found->second->acknowledgement.show(copy, std::max(pane->second.width - 24, 0.0));
    placeChrome(*frames_);
}

// Called from placeChrome() but not from placePanes(), which is what lets a held size move the
// panes without asking the split buttons again.
void JoinedPaneView::refreshButtons() {
    if (!tree_)
        return;
    for (const Uuid& pane : tree_->panes()) {
        const auto found = leaves_.find(pane);
        if (found == leaves_.end())
            continue;
        found->second->strip.right().refresh();
        found->second->strip.down().refresh();
    }
    if (terminalFind_ && terminalFind_->state())
        terminalFind_->bar().refreshKeyLabels();
}

bool JoinedPaneView::focusedIsStopped() const {
    const Leaf* focused = tree_ ? leaf(tree_->focus) : nullptr;
    return focused != nullptr && focused->session->session.isStopped;
}

void JoinedPaneView::setCoveredByTheList(Rect covered) {
    // Compared before the new value is stored, so repeating the same rectangle does not end an
    // edit or a find.
    if (covered != coveredByTheList_)
        invalidateHost(AdjustmentFocus::End::generationChange);
    coveredByTheList_ = covered;
    toggle_.setCoveredByTheList(covered);
    for (auto& [id, leaf] : leaves_)
        leaf->strip.setCoveredByTheList(covered);
}

void JoinedPaneView::setHost(const WindowRound::Window& host) {
    if (host == host_)
        return;
    host_ = host;
    invalidateHost(AdjustmentFocus::End::hostLoss);
}

// A resize spares the find and its generation, while any other cause ends it. generation_ grows on
// each call whatever the cause, so a caller can tell that its earlier state is out of date.
void JoinedPaneView::invalidateHost(AdjustmentFocus::End cause) {
    if (cause != AdjustmentFocus::End::windowResize) {
        if (terminalFind_)
            terminalFind_->dismiss(false);
        ++findGeneration_;
    }
    endDividerEditing(false, true, cause);
    ++generation_;
    // Noted before the preview is cleared, so the panes return to the applied frames only when a
    // preview had moved them.
    const bool previewed = preview_.has_value();
    preview_.reset();
    drag_.reset();
    if (previewed && frames_)
        placeChrome(*frames_);
}

// Measures a tree against the view's present size without changing any state, which lets layout()
// and placeAgain() use it for held and previewed positions. The focused terminal's cell size
// serves the whole tree, so there is no result without a leaf for the focus.
std::optional<PaneFrames> JoinedPaneView::measured(const std::optional<PaneTree>& tree) const {
    if (!tree)
        return std::nullopt;
    const Leaf* focused = leaf(tree->focus);
    if (focused == nullptr)
        return std::nullopt;
    return PaneFrames(*tree, {0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())},
                      focused->session->terminal()->cell(), chrome, gutter);
}

// When nothing can be measured the earlier frames stay in force. Terminals come before the chrome,
// since placeLeaf() keeps the size it finds on them and would otherwise use the old one. Restored
// sessions start last, once their terminals have their size.
void JoinedPaneView::applyLayout(PaneLayoutCause cause) {
    auto measuredFrames = measured(tree_);
    if (!measuredFrames)
        return;
    frames_ = std::move(measuredFrames);
    resizeTerminals(*frames_);
    placeChrome(*frames_);
    rebuildGutters(*frames_);
    if (sizesHiddenTrees(cause) && onSettled)
        onSettled(frames_->room().size());
    startRestored(frames_->order());
}

// A terminal's allocation is its grid, so its size is kept until the frames change it; the
// placing of the chrome moves only its origin.
void JoinedPaneView::resizeTerminals(const PaneFrames& frames) {
    // Only the size is compared and changed here, with the origin kept; the placeChrome() call
    // that follows moves the terminal to its new origin.
    for (const Uuid& pane : frames.order()) {
        const auto found = leaves_.find(pane);
        const auto terminal = frames.terminals().find(pane);
        if (found == leaves_.end() || terminal == frames.terminals().end())
            continue;
        auto& view = *found->second->session->terminal();
        if (holds(view) && frameOf(view).size() != terminal->second.size())
            place(view, {frameOf(view).origin(), terminal->second.size()});
    }
}

void JoinedPaneView::placeChrome(const PaneFrames& frames) {
    placePanes(frames);
    // The find bar follows the focused terminal's width, so it is laid out again with each placing
    // of the chrome.
    if (terminalFind_ && tree_) {
        const auto focused = frames.terminals().find(tree_->focus);
        if (focused != frames.terminals().end())
            terminalFind_->layout(focused->second.width);
    }
    refreshButtons();
}

// Takes its frames as an argument because they may be the applied ones, those of a held size or
// those of a preview; it never stores them.
void JoinedPaneView::placePanes(const PaneFrames& frames) {
    const auto& order = frames.order();
    const bool hinted = editing_ || roomPreview_;
    for (const Uuid& pane : order) {
        const auto found = leaves_.find(pane);
        const auto paneRect = frames.panes().find(pane);
        const auto terminal = frames.terminals().find(pane);
        if (found == leaves_.end() || paneRect == frames.panes().end() || terminal == frames.terminals().end())
            continue;
        // Half a point of tolerance absorbs rounding in the frames: with the room ending at 600, a
        // pane ending at 599.7 still counts as touching the bottom.
        const bool aboveTheHint = hinted && paneRect->second.maxY() >= frames.room().maxY() - 0.5;
        const bool topRight = paneRect->second.y <= frames.room().y + 0.5 &&
                              paneRect->second.maxX() >= frames.room().maxX() - 0.5;
        // A pane that is both first and top right, such as a single pane, gets both reserves.
        found->second->strip.setTitleBarRoom(pane == order.front() ? titleBarLeading : 0,
                                             topRight ? titleBarTrailing : 0);
        placeLeaf(*found->second, pane == order.front(), paneRect->second, terminal->second, aboveTheHint);
    }
    // The toggle belongs to the list's window, so a view in its own window hides it, as does a
    // tree without panes.
    toggle_.set_visible(!ownWindow && !order.empty());
    if (!order.empty()) {
        const auto first = frames.panes().find(order.front());
        if (first != frames.panes().end()) {
            const double side = scaled(SidebarButton::sideAt100);
            place(toggle_, {first->second.x + 8, first->second.y + 4, side, side});
        }
    }
}

void JoinedPaneView::placeLeaf(Leaf& leaf, bool first, Rect pane, Rect terminal, bool aboveTheHint) {
    place(leaf.card, pane);
    place(leaf.drop, pane);
    leaf.strip.setTerminalWidth(terminal.width);
    leaf.strip.setFollowsTheToggle(!ownWindow);
    // The first strip leaves room for the toggle lying over it: a toggle 24 wide with a scaled gap
    // of 10 gives 24 + 8 + 10 = 42. In its own window there is no toggle, and the owner's value is
    // used instead.
    const double leading = !first ? 8 : ownWindow ? firstStripLeading : scaled(SidebarButton::sideAt100) + 8 + scaled(10);
    if (leading != leaf.strip.leading())
        leaf.strip.setLeading(leading);
    place(leaf.strip, {pane.x, pane.y, pane.width, PaneStripView::height});
    clip(leaf.strip, pane);
    auto& view = *leaf.session->terminal();
    if (holds(view)) {
        // A held room moves the terminal but keeps its applied size; the pane clips it.
        const Rect applied = frameOf(view);
        // A terminal not yet placed has no width, so it takes the size from the frames; any other
        // keeps its size, which spares the emulator a new grid.
        const Size size = applied.width > 0 ? applied.size() : terminal.size();
        if (aboveTheHint) {
            // The terminal's lower part stays in sight above the hint line.
            const double hintTop = placeTheHint(terminal.y);
            // With the terminal's top at 40, a height of 500 and the hint at 510, the origin moves
            // up to 10 and the clip shows 40 to 510. A terminal that ends above the hint stays
            // where it is.
            place(view, {terminal.x, std::min(terminal.y, hintTop - size.height), size.width, size.height});
            clip(view, Rect{pane.x, terminal.y, pane.width, std::max(hintTop - terminal.y, 0.0)});
        } else {
            place(view, {terminal.x, terminal.y, size.width, size.height});
            clip(view, pane);
        }
    }
    if (leaf.stopped != nullptr && leaf.stopped->get_visible()) {
        // Centred over the terminal on whole points: the origin is rounded down and the size up,
        // so text 200.4 wide gets 201 and is not cut short.
        const Size words = StoppedPaneWords::fit(*leaf.stopped, std::max(pane.width - 16, 1.0));
        place(*leaf.stopped, {std::floor(terminal.x + (terminal.width - words.width) / 2), std::floor(terminal.y + (terminal.height - words.height) / 2),
                              std::ceil(words.width), std::ceil(words.height)});
        clip(*leaf.stopped, pane);
    }
    if (leaf.acknowledgement.get_visible()) {
        const Size notice = fitting(leaf.acknowledgement);
        // Measured from the pane's right edge: a pane ending at 400 with a notice 150 wide puts it
        // at 400 - 12 - 150 = 238.
        place(leaf.acknowledgement, {std::round(pane.maxX() - toastMargin - notice.width), pane.y + toastMargin,
                                     notice.width, notice.height});
        clip(leaf.acknowledgement, pane);
    }
}

// With a view 600 high and text 18 high the line starts at 570, is 24 high and leaves 6 below it.
// It never rises above the terminal's top, even when the text wraps over many lines.
double JoinedPaneView::placeTheHint(double terminalTop) {
    const double width = std::max(get_width() - 32.0, 1.0);
    const double height = fitting(dividerHint_, width).height;
    const double top = std::max(get_height() - (height + 12), terminalTop);
    place(dividerHint_, {16, top, width, height + 6});
    return top;
}

// Safe to repeat at each applied layout, since a session is started only while it still awaits its
// start.
void JoinedPaneView::startRestored(const std::vector<Uuid>& order) {
    if (!canStartRestored)
        return;
    for (const Uuid& pane : order) {
        const auto found = leaves_.find(pane);
        if (found != leaves_.end() && found->second->session->awaitingStart)
            found->second->session->start(std::nullopt, ProcessEnvironment::own());
    }
}

void JoinedPaneView::layout(double width, double height) {
    if (!tree_ || width <= 0 || height <= 0)
        return;
    // The geometry is not asked during a room preview, so no size is applied or held and the
    // terminals keep their grids while the chrome follows.
    if (roomPreview_) {
        if (const auto previewed = measured(tree_))
            placeChrome(*previewed);
        return;
    }
    const auto next = geometry_.wants({width, height});
    if (next.asApply() != nullptr) {
        invalidateHost(AdjustmentFocus::End::windowResize);
        applyLayout(PaneLayoutCause::hostRoom);
    } else if (next.holds()) {
        // Held sizes end transient editing too, because the panes are about to move under it.
        // frames_ is left as it was, so paneAt() keeps answering from the last applied size until
        // settle() runs.
        invalidateHost(AdjustmentFocus::End::windowResize);
        // The split buttons answer from the applied frames, which a held size leaves as they are.
        if (const auto held = measured(tree_))
            placePanes(*held);
        settleLater(next.restartsTheQuiet());
    } else {
        // Nothing is left to wait for, so a pending timer is stopped before the present state is
        // placed again.
        settling_.disconnect();
        placeAgain();
    }
}

// A one-shot timer, started again by every new held size (the same size again leaves it running),
// that does nothing once the view is gone.
void JoinedPaneView::settleLater(bool restarting) {
    if (settling_.connected() && !restarting)
        return;
    settling_.disconnect();
    const WeakWidget<JoinedPaneView> weak(*this);
    settling_ = Glib::signal_timeout().connect(
        [weak] {
            if (auto* view = weak.get())
                view->settle();
            // Returning false removes the timeout source, which makes the timer run once.
            return false;
        },
        settleMilliseconds);
}

// A pass at the same room keeps what is previewed: the edited dividers or the dragged one.
void JoinedPaneView::placeAgain() {
    if (editing_) {
        showDividerPreview();
        return;
    }
    // A drag ends here even if its preview cannot be measured, so the applied frames are not
    // placed over it in the middle of the drag.
    if (drag_ && preview_) {
        if (const auto dragged = measured(preview_))
            placePanes(*dragged);
        return;
    }
    if (!frames_)
        return;
    placeChrome(*frames_);
    placeGutters(*frames_);
}

// Reached from the timer or called directly, so the timer is stopped first. If no held size comes
// out of the geometry, nothing is invalidated or laid out.
void JoinedPaneView::settle() {
    settling_.disconnect();
    if (geometry_.settle().asApply() == nullptr)
        return;
    invalidateHost(AdjustmentFocus::End::windowResize);
    applyLayout(PaneLayoutCause::hostRoom);
}

void JoinedPaneView::firstRoomSettled() {
    // Set even when there is no tree or room yet, so that the next applied layout can start the
    // restored sessions.
    canStartRestored = true;
    if (!tree_ || get_width() <= 0 || get_height() <= 0)
        return;
    settling_.disconnect();
    // Offering the present size and settling it at once leaves nothing held. Both answers are
    // dropped because the layout must run even for a size applied earlier: it is what starts the
    // waiting sessions.
    static_cast<void>(geometry_.wants({static_cast<double>(get_width()), static_cast<double>(get_height())}));
    static_cast<void>(geometry_.settle());
    applyLayout(PaneLayoutCause::arrival);
}

void JoinedPaneView::rescale() {
    Surfaces::font(dividerHint_, scaled(11));
    const InterfaceScale now = InterfaceSize::shared().scale();
    // The font is set on each call, but the stopped words are rebuilt only when the scale has
    // really changed.
    if (now == builtAt_)
        return;
    builtAt_ = now;
    for (auto& [id, leaf] : leaves_) {
        if (!leaf->stoppedReading || leaf->stopped == nullptr)
            continue;
        const double width = std::max(static_cast<double>(leaf->stopped->get_width()), 1.0);
        // A copy, because replaceStopped() writes the leaf's reading while it still uses its
        // argument. It is called directly since refreshStopped() would see an unchanged reading
        // and keep the old widget.
        const auto reading = leaf->stoppedReading;
        replaceStopped(*leaf, reading, width);
    }
    queue_allocate();
}

// Tests the applied frames, not a preview or a held size, and gives no pane for a point in a
// gutter or margin.
std::optional<Uuid> JoinedPaneView::paneAt(double x, double y) const {
    if (!frames_)
        return std::nullopt;
    for (const Uuid& pane : frames_->order()) {
        const auto rect = frames_->panes().find(pane);
        if (rect != frames_->panes().end() && inside(rect->second, x, y))
            return pane;
    }
    return std::nullopt;
}

std::optional<std::pair<Uuid, std::string>> JoinedPaneView::droppedText(const Glib::ValueBase& value, double x,
                                                                        double y) const {
    const auto pane = paneAt(x, y);
    const Leaf* target = pane ? leaf(*pane) : nullptr;
    // A stopped session takes no typing, so its pane refuses before the value is even read.
    if (target == nullptr || target->session->session.isStopped)
        return std::nullopt;
    auto text = droppedTyping(value);
    if (!text)
        return std::nullopt;
    return std::pair(*pane, std::move(*text));
}

bool JoinedPaneView::drop(const Glib::ValueBase& value, double x, double y) {
    // The pane's id and the text are held by value, so they stay good through the onChoose call
    // below.
    const auto target = droppedText(value, x, y);
    if (target) {
        if (onChoose)
            onChoose(target->first);
        // Looked up after onChoose, because the owner's callback may show another tree and drop
        // the leaf.
        if (const Leaf* found = leaf(target->first)) {
            auto& terminal = *found->session->terminal();
            // The terminal's bracketed paste mode is read at the moment of the drop, since the
            // program in it can switch the mode at any time.
            const auto bytes = PasteBytes::bytes(target->second, terminal.bracketedPaste());
            if (!bytes.empty())
                terminal.send({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        }
    }
    for (auto& [id, leaf] : leaves_)
        leaf->drop.set_visible(false);
    // True once there was a target, even if the text came to no bytes and nothing was sent.
    return target.has_value();
}

void JoinedPaneView::setUpDrops() {
    // Created without a type because two are accepted, files and text, and they are set just
    // below.
    drops_ = Gtk::DropTarget::create(G_TYPE_INVALID, Gdk::DragAction::COPY);
    std::vector<GType> types{GDK_TYPE_FILE_LIST, G_TYPE_STRING};
    drops_->set_gtypes(types);
    // Preloading fetches the value while the drag is still hovering, which lets the handler below
    // refuse content it cannot type before the drop.
    drops_->set_preload(true);
    // What a drag carries is read once it is loaded; until then a live pane under it is a target.
    const auto over = [this](double x, double y) {
        std::optional<Uuid> target = paneAt(x, y);
        const Leaf* found = target ? leaf(*target) : nullptr;
        if (found == nullptr || found->session->session.isStopped)
            target.reset();
        // GTK gives null until the value has loaded. From then on the same droppedText() that
        // decides the drop decides the highlight, so the two agree.
        if (const GValue* loaded = gtk_drop_target_get_value(drops_->gobj()); target && loaded != nullptr) {
            Glib::ValueBase value;
            value.init(loaded);
            if (!droppedText(value, x, y))
                target.reset();
        }
        for (auto& [id, leaf] : leaves_)
            leaf->drop.set_visible(target && id == *target);
        // An empty action tells GTK that this spot refuses the drag.
        return target ? Gdk::DragAction::COPY : Gdk::DragAction(0);
    };
    drops_->signal_enter().connect(over, false);
    drops_->signal_motion().connect(over, false);
    drops_->signal_leave().connect([this] {
        for (auto& [id, leaf] : leaves_)
            leaf->drop.set_visible(false);
    });
    drops_->signal_drop().connect([this](const Glib::ValueBase& value, double x, double y) { return drop(value, x, y); },
                                  false);
    add_controller(drops_);
}

// A press on a pane's chrome (not on its terminal, which asks the focusing rule itself) chooses it.
void JoinedPaneView::setUpClicks() {
    auto click = Gtk::GestureClick::create();
    // The gesture is captured as a plain pointer: a counted reference inside its own handler would
    // keep it alive forever.
    click->signal_pressed().connect([this, weakClick = click.get()](int, double x, double y) {
        const auto pane = paneAt(x, y);
        if (!pane)
            return;
        const Leaf* found = leaf(*pane);
        if (found != nullptr) {
            const auto& terminal = *found->session->terminal();
            // A visible terminal handles its own presses. A stopped pane's terminal is hidden, so
            // a press over its words goes on and chooses the pane.
            if (holds(terminal) && terminal.get_visible() && inside(frameOf(terminal), x, y))
                return;
        }
        // Claiming the sequence keeps other gestures from acting on the same press as well.
        weakClick->set_state(Gtk::EventSequenceState::CLAIMED);
        if (onChoose)
            onChoose(*pane);
    });
    add_controller(click);
}

} // namespace lumvane
