/*
 * Shows either one pane on a card or a tree of joined panes in the same frame, and decides when a
 * changed size reaches them. The layout passes report sizes to two geometries, one for the single
 * terminal's area and one for the whole room; a held size waits for a timer, and the first room
 * also for the next frame. Methods such as install, showTree, away and empty switch what is seen
 * by changing visibility and then asking for a new pass. The joined view is built when first
 * needed, so settings are kept here and handed to it then. While the list's width is being edited,
 * a preview flag keeps new sizes from both geometries until the edit ends.
 */
#include "Lumvane/Windows/PaneContainer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <gdk/gdk.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/DroppedItems.h"
#include "Lumvane/Windows/EmptyPaneWords.h"
#include "Lumvane/Windows/StoppedPaneWords.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Panes/DetachedPane.h"
#include "LumvaneCore/Panes/PaneKeyboard.h"
#include "LumvaneCore/SessionList/SidebarDividerEditing.h"

namespace lumvane {

namespace {

Gtk::Widget* emptyWordsFor(const KeyLabels& labels) { return EmptyPaneWords::make(EmptyPane(Keymap::standard(), labels)); }

Gtk::Widget* awayWordsFor(int count, const KeyLabels& labels) {
    const DetachedPane pane(Keymap::standard(), count, labels);
    return StoppedPaneWords::make(pane.heading, std::nullopt, pane.show, std::nullopt);
}

Gtk::Widget* stoppedWordsFor(const StoppedPane& reading) {
    return StoppedPaneWords::make(reading.heading, reading.sentence, reading.start, std::nullopt);
}

} // namespace

PaneContainer::PaneContainer(const Keymap& keymap, bool ownWindow)
    : keymap_(keymap), ownWindow_(ownWindow), builtAt_(InterfaceSize::shared().scale()), toggle_(keymap) {
    // A window of its own goes without the sidebar button, and its strip is told not to follow
    // one.
    toggle_.set_visible(!ownWindow_);
    DisplaySettings::shared().paint(card_, [](PaneCard& card) { card.setFill(DisplaySettings::shared().palette().paneFill); });
    add(card_);
    words_ = emptyWordsFor(KeyboardLabels::current());
    // The order of adding is the order of drawing: the words lie at the bottom and the drop border
    // on top. Panes and replaced words later go in directly below the strip, so the strip,
    // acknowledgement, button and border stay above them.
    card_.add(*words_);
    card_.add(strip_);
    card_.add(acknowledgement_);
    card_.add(toggle_);
    card_.add(dropBorder_);
    strip_.setFollowsTheToggle(!ownWindow_);
    roomHint_.set_wrap(true);
    roomHint_.set_xalign(0);
    // The hint is only prepared here; it joins the card when the first preview begins.
    roomHint_.set_visible(false);
    card_.onLayout = [this](double width, double height) { layoutCard(width, height); };
    setUpDrops();
    takeKeysUnlessTheTerminalDoes();
    InterfaceSize::shared().paint(*this, [](PaneContainer& container) { container.rescale(); });
}

PaneContainer::~PaneContainer() {
    // The timers and the frame tick call methods of this container, so they are stopped before its
    // members go.
    settling_.disconnect();
    roomSettling_.disconnect();
    stopWaitingForTheNextFrame();
    if (joined_ != nullptr) {
        // The joined view is released and taken out of the widget tree while it still exists; its
        // unique_ptr destroys it only afterwards.
        joined_->release();
        remove(*joined_);
    }
}

Rect PaneContainer::terminalArea(double cardWidth, double cardHeight) {
    // With an inset of 8 and a strip 40 high, a card of 600 by 400 leaves 584 by 352 at (8, 40). A
    // card too small for them gives a size of zero, never a negative one.
    return {inset, stripHeight, std::max(cardWidth - 2 * inset, 0.0), std::max(cardHeight - stripHeight - inset, 0.0)};
}

// The card, the joined view and the room the model lays the panes out in are one frame.
Rect PaneContainer::room(double width, double height) {
    return {inset, inset, std::max(width - 2 * inset, 0.0), std::max(height - 2 * inset, 0.0)};
}

void PaneContainer::layout(double width, double height) {
    // During a preview the room changes with every move of the divider, so it isn't observed;
    // endRoomPreview does that once at the end.
    if (!localRoomPreview_)
        observeRoom(width, height);
    if (joined_ != nullptr && joined_->get_visible())
        place(*joined_, room(width, height));
    // place passes over a hidden widget, so the card gets no frame here while the joined view is
    // shown.
    place(card_, room(width, height));
}

void PaneContainer::layoutCard(double width, double height) {
    place(dropBorder_, {0, 0, width, height});
    placeTheAcknowledgement(width, height);
    const double side = scaled(SidebarButton::sideAt100);
    place(toggle_, {8, 4, side, side});
    place(strip_, {0, 0, width, PaneStripView::height});
    const Rect area = terminalArea(width, height);
    centre(words_, area);
    centre(stoppedWords_, area);
    centre(awayWords_, area);
    if (localRoomPreview_) {
        const double hintWidth = std::max(width - 32, 1.0);
        // The 12 added to the text's height leaves 6 below the hint and 6 within its frame. Text
        // 30 high makes 42: the frame starts 42 above the card's foot and is 36 high.
        const double hintHeight = fitting(roomHint_, hintWidth).height + 12;
        place(roomHint_, {16, height - hintHeight, hintWidth, hintHeight - 6});
        // Returning here keeps the area from geometry_, so the terminal isn't resized while the
        // list's width is being edited.
        previewPane(area, hintHeight);
        return;
    }
    if (pane_ == nullptr)
        return;
    // An applied size is taken by the placing below; a held one waits for quiet.
    if (const auto next = geometry_.wants(area.size()); next.holds())
        settleLater(settling_, &PaneContainer::settle, next.restartsTheQuiet());
    else
        settling_.disconnect();
    placePane(area);
}

// The pane keeps the size applied last and hangs from the area's top-left; the card clips it.
void PaneContainer::placePane(Rect area) {
    // Until a first size is applied the pane gets no frame, and the card therefore doesn't draw
    // it.
    if (pane_ == nullptr || !geometry_.current())
        return;
    place(*pane_, Rect(area.origin(), *geometry_.current()));
}

// While the list's width is edited the terminal keeps its size, stands with its foot on the hint
// and is clipped to the terminal area.
void PaneContainer::previewPane(Rect area, double hintHeight) {
    if (pane_ == nullptr || !geometry_.current())
        return;
    // Undoes the inset that terminalArea took off the foot, to get back to the card's height.
    const double cardHeight = area.maxY() + inset;
    // In a card 400 high with an area from 40 to 392, a hint of 42 puts the foot at 358. A
    // terminal 352 high then starts at 6, and the clip from 40 to 358 hides what rises above the
    // area. The outer max keeps the foot from going above the area's top when the card is very
    // low.
    const double foot = std::max(std::min(cardHeight - hintHeight, area.maxY()), area.minY());
    const Size size = *geometry_.current();
    place(*pane_, {area.x, foot - size.height, size.width, size.height});
    // The clip outlasts the pass and stays on the pane until endRoomPreview clears it or the pane
    // is removed.
    card_.clip(*pane_, Rect{area.x, area.y, area.width, std::max(foot - area.y, 0.0)});
}

// Callers pass slots that may be empty or hidden, and both are skipped. The corner is rounded
// after the halving: words 201 wide in an area 584 wide at 8 start at 199.5, which becomes 200.
void PaneContainer::centre(Gtk::Widget* words, Rect area) {
    if (words == nullptr || !words->get_visible())
        return;
    const Size size = fitting(*words);
    place(*words, {std::round(area.x + area.width / 2 - size.width * 0.5),
                   std::round(area.y + area.height / 2 - size.height * 0.5), size.width, size.height});
}

void PaneContainer::placeTheAcknowledgement(double cardWidth, double) {
    if (!acknowledgement_.get_visible())
        return;
    const Size size = fitting(acknowledgement_);
    // The left edge is worked out from the natural width, so the right margin stays the same
    // however long the text is.
    place(acknowledgement_, {std::round(cardWidth - toastMargin - size.width), toastMargin, size.width, size.height});
}

void PaneContainer::observeRoom(double width, double height) {
    const Size size = room(width, height).size();
    // An empty room is ignored, so sessions don't get their first size from a window that has none
    // yet.
    if (size.width <= 0 || size.height <= 0)
        return;
    // A held size starts or keeps the quiet timer, and before any room has settled it also waits
    // for the next frame, whichever comes first. An applied size is reported at once. With
    // neither, the pending timer has nothing left to settle and is stopped.
    const auto next = roomGeometry_.wants(size);
    if (next.holds()) {
        settleLater(roomSettling_, &PaneContainer::settleRoom, next.restartsTheQuiet());
        if (!roomGeometry_.current())
            settleTheFirstRoomAtTheNextFrame(next.restartsTheQuiet());
    } else if (const auto* apply = next.asApply()) {
        if (onJoinedSettled_)
            onJoinedSettled_(apply->size);
    } else {
        roomSettling_.disconnect();
    }
}

void PaneContainer::settleRoom() {
    // The timer, the frame tick and endRoomPreview all lead here, so whichever comes first cancels
    // the other waits.
    roomSettling_.disconnect();
    stopWaitingForTheNextFrame();
    // Has to be read before settle, which can give the geometry its current size and make the
    // first room look like a later one.
    const bool first = !roomGeometry_.current();
    const auto next = roomGeometry_.settle();
    const auto* apply = next.asApply();
    if (apply == nullptr)
        return;
    // The size is reported before the joined view and the owner hear that the first room has
    // settled, so it is known by the time they act on it.
    if (onJoinedSettled_)
        onJoinedSettled_(apply->size);
    if (!first)
        return;
    if (joined_ != nullptr)
        joined_->firstRoomSettled();
    if (onFirstRoomSettled)
        onFirstRoomSettled();
}

// A tick added now runs at the start of the next frame, after this one has drawn the room at its
// size; a new size counts again from its own frame.
void PaneContainer::settleTheFirstRoomAtTheNextFrame(bool restarting) {
    // A tick already waiting serves an unchanged size; only a new size moves the wait on to a
    // later frame.
    if (firstRoomFrame_ != 0 && !restarting)
        return;
    stopWaitingForTheNextFrame();
    firstRoomFrame_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
        // Cleared first because settleRoom cancels any waiting tick, and would otherwise remove
        // this one while it runs. Returning false ends it.
        firstRoomFrame_ = 0;
        settleRoom();
        return false;
    });
}

void PaneContainer::stopWaitingForTheNextFrame() {
    if (firstRoomFrame_ != 0)
        remove_tick_callback(std::exchange(firstRoomFrame_, 0));
}

void PaneContainer::setOnJoinedSettled(std::function<void(Size)> settled) {
    onJoinedSettled_ = std::move(settled);
    // A listener set after the room has settled is told the current size at once, as it may
    // otherwise hear nothing until the room changes.
    if (onJoinedSettled_ && roomGeometry_.current())
        onJoinedSettled_(*roomGeometry_.current());
}

// A one-shot timer of the main loop's default priority, started again when restarting (else left
// running when it runs), that does nothing once the container is gone.
void PaneContainer::settleLater(sigc::connection& timer, void (PaneContainer::*settling)(), bool restarting) {
    if (timer.connected() && !restarting)
        return;
    // The caller's connection is passed by reference, so settling_ or roomSettling_ ends up
    // holding the new timer and can cancel it.
    timer.disconnect();
    const WeakWidget<PaneContainer> weak(*this);
    timer = Glib::signal_timeout().connect(
        [weak, settling] {
            if (auto* container = weak.get())
                (container->*settling)();
            return false;
        },
        settleMilliseconds);
}

void PaneContainer::settle() {
    settling_.disconnect();
    if (pane_ == nullptr)
        return;
    // Applying only changes the geometry's current size; the pass asked for here lets layoutCard
    // give it to the pane.
    if (geometry_.settle().asApply() != nullptr)
        card_.queue_allocate();
}

void PaneContainer::install(Gtk::Widget& view) {
    // Nothing more is needed for the same view, since showTree, away and empty all clear pane_,
    // and so a view still held here is already on the card.
    if (&view == pane_)
        return;
    showCard();
    if (words_ != nullptr)
        words_->set_visible(false);
    if (awayWords_ != nullptr)
        awayWords_->set_visible(false);
    // The former pane has to leave the card while pane_ still points to it.
    forgetPane();
    pane_ = &view;
    card_.addBelow(view, strip_);
    // forgetPane made this choice with no pane, so it is made again now that there is one.
    takeKeysUnlessTheTerminalDoes();
    card_.queue_allocate();
}

// The container takes the keyboard itself only while no live terminal does. The main window's stays a
// stop of the keyboard's walk between the list and its panes; a session window's has nothing to walk
// from, and the terminals of its panes take the window's keys from the start.
void PaneContainer::takeKeysUnlessTheTerminalDoes() {
    // The joined panes count only in a window of their own; in the main window the container stays
    // focusable while they are shown.
    const bool panesTakeTheKeys = ownWindow_ && joined_ != nullptr && joined_->get_visible();
    set_focusable(paneKeyboard((pane_ != nullptr && !isStopped()) || panesTakeTheKeys) == PaneKeyboard::emptyPane);
}

void PaneContainer::forgetPane() {
    // The view is only taken off the card, not destroyed, and its clip and frame record go with
    // it. One that has since moved to another parent is left there.
    if (pane_ != nullptr && card_.holds(*pane_))
        card_.remove(*pane_);
    pane_ = nullptr;
    takeKeysUnlessTheTerminalDoes();
}

void PaneContainer::stopped(const std::optional<StoppedPane>& reading) {
    // Comes before the comparison because a newly installed view must be hidden or shown even when
    // the reading is the same as before.
    if (pane_ != nullptr)
        pane_->set_visible(!reading);
    if (reading == stoppedReading_)
        return;
    stoppedReading_ = reading;
    takeKeysUnlessTheTerminalDoes();
    replaceWords(stoppedWords_, reading ? stoppedWordsFor(*reading) : nullptr);
    card_.queue_allocate();
}

void PaneContainer::replaceWords(Gtk::Widget*& slot, Gtk::Widget* words) {
    // The new words take over the old ones' visibility, so a change of labels doesn't bring up
    // words that were hidden. An empty slot starts out shown, and null words just empty the slot.
    const bool hidden = slot != nullptr && !slot->get_visible();
    if (slot != nullptr)
        card_.remove(*slot);
    slot = words;
    if (slot != nullptr) {
        slot->set_visible(!hidden);
        card_.addBelow(*slot, strip_);
    }
}

void PaneContainer::showCard() {
    card_.set_visible(true);
    // The joined view is hidden rather than destroyed, so the next showTree can use it again.
    if (joined_ != nullptr)
        joined_->set_visible(false);
    takeKeysUnlessTheTerminalDoes();
    queue_allocate();
}

// Builds the view on first use and gives it what the setters have stored so far; from then on
// those setters pass each change on themselves. A new value that the view needs must therefore be
// handled in both places.
JoinedPaneView& PaneContainer::joinedView() {
    if (joined_ != nullptr)
        return *joined_;
    joined_ = std::make_unique<JoinedPaneView>(keymap_);
    // Restored sessions start at the first settled room, never at a size still moving.
    joined_->canStartRestored = roomGeometry_.current().has_value();
    joined_->ownWindow = ownWindow_;
    joined_->titleBarLeading = titleBarLeading_;
    joined_->titleBarTrailing = titleBarTrailing_;
    // Without a stored value the view keeps its own leading.
    if (stripLeading_)
        joined_->firstStripLeading = *stripLeading_;
    joined_->setHost(host_);
    joined_->setOnToggle(toggle_.onPress);
    joined_->setCoveredByTheList(toggle_.coveredByTheList());
    // These callbacks look up the container's handlers when they run, so an owner may set or
    // replace them after the view is built. A single fraction is sent on as a list of one.
    joined_->onFraction = [this](const Uuid& tree, const PaneTree::Path& path, double fraction) {
        if (onFractions)
            onFractions(tree, {{path, fraction}});
    };
    joined_->onFractions = [this](const Uuid& tree, const JoinedPaneView::Fractions& fractions) {
        if (onFractions)
            onFractions(tree, fractions);
    };
    joined_->answer = treeAnswer_;
    joined_->onAct = [this](Action action, const Uuid& pane) {
        if (treeAct)
            treeAct(action, pane);
    };
    joined_->onChoose = [this](const Uuid& pane) {
        if (onChoose)
            onChoose(pane);
    };
    // Stays hidden until showTree, so asking for the view doesn't change what is on screen.
    joined_->set_visible(false);
    add(*joined_);
    return *joined_;
}

void PaneContainer::showTree(const PaneTree& tree, const std::vector<std::shared_ptr<TerminalSession>>& sessions,
                             const SessionList& list, const std::optional<PaneFrames>& keeping) {
    JoinedPaneView& joined = joinedView();
    // The single pane is about to go, so a size still waiting for it no longer matters.
    settling_.disconnect();
    forgetPane();
    stopped(std::nullopt);
    card_.set_visible(false);
    // Has to come before the keyboard choice, which looks at whether the joined view is visible.
    joined.set_visible(true);
    takeKeysUnlessTheTerminalDoes();
    joined.show(tree, sessions, list, keeping);
    queue_allocate();
}

void PaneContainer::setHost(const WindowRound::Window& host) {
    host_ = host;
    if (joined_ != nullptr)
        joined_->setHost(host);
}

void PaneContainer::setStripLeading(double leading) {
    stripLeading_ = leading;
    strip_.setLeading(leading);
    if (joined_ == nullptr)
        return;
    joined_->firstStripLeading = leading;
    // The leading is a plain field on the view, so a pass has to be asked for to make it show.
    joined_->queue_allocate();
}

void PaneContainer::setTitleBarRoom(double leading, double trailing) {
    titleBarLeading_ = leading;
    titleBarTrailing_ = trailing;
    strip_.setTitleBarRoom(leading, trailing);
    if (joined_ == nullptr)
        return;
    joined_->titleBarLeading = leading;
    joined_->titleBarTrailing = trailing;
    joined_->queue_allocate();
}

void PaneContainer::setOnToggle(std::function<void()> press) {
    // The button's own handler is also the stored copy that joinedView reads when it builds the
    // view.
    toggle_.onPress = std::move(press);
    if (joined_ != nullptr)
        joined_->setOnToggle(toggle_.onPress);
}

void PaneContainer::setTreeAnswer(std::function<TreeAct::Answer(Action, const Uuid&)> answer) {
    treeAnswer_ = std::move(answer);
    if (joined_ == nullptr)
        return;
    // The view holds a copy of the answer, so a new one must be assigned to it and its buttons
    // refreshed.
    joined_->answer = treeAnswer_;
    joined_->refreshButtons();
}

void PaneContainer::away(bool placeholder, int count) {
    // The words are rebuilt only for a placeholder whose count has changed or that was never
    // built: going from 2 to 3 builds new ones, while 2 again reuses them.
    if (placeholder && (count != awayCount_ || awayWords_ == nullptr)) {
        awayCount_ = count;
        replaceWords(awayWords_, awayWordsFor(count, KeyboardLabels::current()));
    }
    showCard();
    settling_.disconnect();
    forgetPane();
    stopped(std::nullopt);
    if (words_ != nullptr)
        words_->set_visible(false);
    // Set last because replaceWords may have carried over the hidden state of the old words.
    // Without a placeholder the card shows no words at all.
    if (awayWords_ != nullptr)
        awayWords_->set_visible(placeholder);
    card_.queue_allocate();
}

void PaneContainer::empty() {
    showCard();
    stopped(std::nullopt);
    forgetPane();
    if (words_ != nullptr)
        words_->set_visible(true);
    if (awayWords_ != nullptr)
        awayWords_->set_visible(false);
    strip_.show(std::nullopt);
    card_.queue_allocate();
}

void PaneContainer::standing(const std::optional<SidebarSelection>& selection) {
    // Without a copied session there is nothing to take down; otherwise the acknowledgement stays
    // for as long as its copy survives the new selection.
    if (acknowledgement_.copied() && !acknowledgement_.copied()->survives(selection))
        acknowledgement_.goAway();
}

void PaneContainer::acknowledge(const SessionIDCopy& copy) {
    // A card 600 wide allows 576. One not yet allocated has a width of 0, which is held at 0
    // instead of going to -24.
    acknowledgement_.show(copy, std::max(card_.get_width() - 24.0, 0.0));
    card_.queue_allocate();
}

void PaneContainer::refreshKeyLabels() {
    const KeyLabels& labels = KeyboardLabels::current();
    replaceWords(words_, emptyWordsFor(labels));
    // Away words are relabelled only if they were built before, using the count they were last
    // built with.
    if (awayWords_ != nullptr)
        replaceWords(awayWords_, awayWordsFor(awayCount_, labels));
    if (stoppedReading_) {
        const StoppedPane relabelled = stoppedReading_->relabelled(labels);
        // stopped returns early on an equal reading, so the stored one is cleared first. This
        // matters after a change of scale, when the labels may be the same but the words must
        // still be built again.
        stoppedReading_.reset();
        stopped(relabelled);
    }
    card_.queue_allocate();
}

void PaneContainer::rescale() {
    const InterfaceScale now = InterfaceSize::shared().scale();
    // The words are rebuilt only when the scale differs from the one they were built at.
    if (now == builtAt_)
        return;
    builtAt_ = now;
    Surfaces::font(roomHint_, scaled(11));
    refreshKeyLabels();
}

void PaneContainer::beginRoomPreview() {
    localRoomPreview_ = true;
    // Stops the waiting timers so that no size is settled by them in the middle of the edit.
    settling_.disconnect();
    roomSettling_.disconnect();
    Surfaces::font(roomHint_, scaled(11));
    Surfaces::ink(roomHint_, Surfaces::label(1));
    roomHint_.set_text(SidebarDividerEditing::hint);
    // The hint is added once, on top of the other children, and afterwards only hidden and shown
    // again.
    if (!card_.holds(roomHint_))
        card_.add(roomHint_);
    roomHint_.set_visible(true);
    card_.queue_allocate();
    if (joined_ != nullptr && joined_->get_visible())
        joined_->beginRoomPreview(std::string(SidebarDividerEditing::hint));
}

void PaneContainer::endRoomPreview() {
    // Cleared first so that the passes asked for below lay the card out normally again.
    localRoomPreview_ = false;
    roomHint_.set_visible(false);
    // Told even when hidden, since the view may have been showing when the preview began and been
    // replaced during it.
    if (joined_ != nullptr)
        joined_->endRoomPreview();
    if (pane_ != nullptr)
        card_.clip(*pane_, std::nullopt);
    // What the preview held back, the room and the terminal's area, settles at once: the list's
    // width is chosen.
    observeRoom(get_width(), get_height());
    // Called for its effect on the geometry: it hands over the area held back during the preview,
    // which settle below can then apply without waiting for the timer. The answer itself isn't
    // needed.
    if (pane_ != nullptr)
        static_cast<void>(geometry_.wants(terminalArea(card_.get_width(), card_.get_height()).size()));
    queue_allocate();
    card_.queue_allocate();
    settleRoom();
    settle();
}

// The floating list covers the sidebar button of whichever mode shows.
void PaneContainer::setCoveredByTheList(Rect covered) {
    toggle_.setCoveredByTheList(covered);
    if (joined_ != nullptr)
        joined_->setCoveredByTheList(covered);
}

std::optional<std::string> PaneContainer::dropText(const Glib::ValueBase& value) const {
    if (pane_ == nullptr || isStopped())
        return std::nullopt;
    return droppedTyping(value);
}

void PaneContainer::setUpDrops() {
    // The target is created without a type because it takes two, a list of files or a string,
    // which are set just below.
    drops_ = Gtk::DropTarget::create(G_TYPE_INVALID, Gdk::DragAction::COPY);
    std::vector<GType> types{GDK_TYPE_FILE_LIST, G_TYPE_STRING};
    drops_->set_gtypes(types);
    drops_->set_preload(true);
    // What a drag carries is read once it is loaded; until then a drag over a live single pane
    // is taken as one it could paste.
    const auto accepts = [this] {
        // Null until the preload has finished, and then the pane alone decides. Once loaded, the
        // value must also give text that can be typed.
        const GValue* loaded = gtk_drop_target_get_value(drops_->gobj());
        bool takes = pane_ != nullptr && !isStopped();
        if (takes && loaded != nullptr) {
            Glib::ValueBase value;
            value.init(loaded);
            takes = dropText(value).has_value();
        }
        dropBorder_.set_visible(takes);
        return takes ? Gdk::DragAction::COPY : Gdk::DragAction(0);
    };
    // False connects the handler ahead of the signal's default one. Motion asks again because the
    // value may have loaded, or the pane stopped, since the drag came in.
    drops_->signal_enter().connect([accepts](double, double) { return accepts(); }, false);
    drops_->signal_motion().connect([accepts](double, double) { return accepts(); }, false);
    drops_->signal_leave().connect([this] { dropBorder_.set_visible(false); });
    drops_->signal_drop().connect(
        [this](const Glib::ValueBase& value, double, double) {
            // The border goes whatever the value turns out to be, as the drag is over either way.
            dropBorder_.set_visible(false);
            // Read afresh, since the pane may have stopped or gone since the drag was last
            // accepted; without text the drop is refused.
            const auto text = dropText(value);
            if (text && onPaste)
                onPaste(*text);
            return text.has_value();
        },
        false);
    add_controller(drops_);
}

} // namespace lumvane
