#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/droptarget.h>
#include <gtkmm/label.h>

#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "Lumvane/Windows/PaneCard.h"
#include "Lumvane/Windows/PaneStripView.h"
#include "Lumvane/Windows/SessionIDCopyView.h"
#include "Lumvane/Windows/SidebarButton.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Panes/PaneGeometry.h"
#include "LumvaneCore/Panes/StoppedPane.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/SessionIDCopy.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The pane area of a window. It shows one of: a single terminal on the rounded card, the stopped
// words of a stopped session over the hidden terminal, the away words of a session shown in its own
// window, a blank card, or the empty words with the lockup. It owns, for those modes, the pane strip,
// the sidebar toggle, the session-ID notice, the drop border and the drops of files and text on a
// single pane.
//
// The emulator takes its grid from each allocation, so the terminal is allocated only at a settled
// size: while a new size is held it keeps the one applied, hangs from the area's top-left and is
// clipped; the held size reaches it after 0.1 s without a further change (GTK reports no end of a
// live resize, so quiet is the only sign). The room of the panes (the bounds inset by 8) is
// reported the same way, but even its first size waits: for the next frame once that size has been
// drawn (the restored sessions' programs start then, at the size shown, without waiting out the
// quiet of a resize), or for the quiet when no frame comes. Main thread only.
class PaneContainer : public ManualLayout {
public:
    static constexpr double inset = 8;        // the card in the container, and the area in the card
    static constexpr double stripHeight = PaneStripView::height;
    static constexpr unsigned settleMilliseconds = 100;
    static constexpr double toastMargin = 12;

    PaneContainer(const Keymap& keymap, bool ownWindow);
    ~PaneContainer() override;

    // Single-pane mode for `view`; the owner follows it with `stopped`.
    void install(Gtk::Widget& view);
    void stopped(const std::optional<StoppedPane>& reading);
    void away(bool placeholder, int count);
    void empty();
    // Tree mode: the tree's panes in the container's one joined view, made on the first tree and
    // kept; the other modes hide it again.
    void showTree(const PaneTree& tree, const std::vector<std::shared_ptr<TerminalSession>>& sessions,
                  const SessionList& list, const std::optional<PaneFrames>& keeping);
    JoinedPaneView* joined() const { return joined_.get(); }
    // The joined view, made on first use with the container's settings and callbacks.
    JoinedPaneView& joinedView();
    // Which window the container stands in; the joined view takes it, and a change of host ends its
    // find and its divider editing.
    void setHost(const WindowRound::Window& host);
    void standing(const std::optional<SidebarSelection>& selection);
    void acknowledge(const SessionIDCopy& copy);
    void refreshKeyLabels();
    void beginRoomPreview();
    void endRoomPreview();
    bool isStopped() const { return stoppedReading_.has_value(); }
    void setCoveredByTheList(Rect covered);
    // Where the strip's title begins (a session window leaves room for its window buttons).
    // The first strip's as well, in the joined view.
    void setStripLeading(double leading);
    // Room the window's title-bar controls take over the top row's strips (the first strip's
    // leading end, the top-right strip's trailing end), in the card modes and in the joined view.
    void setTitleBarRoom(double leading, double trailing);

    // The settled room of the panes; installing it once a room was applied reports that room at once.
    void setOnJoinedSettled(std::function<void(Size)> settled);
    // The first room settled (the panes' view may then start restored sessions).
    std::function<void()> onFirstRoomSettled;
    // Text to paste into the single pane after a drop.
    std::function<void(const std::string&)> onPaste;
    // Dividers of the joined view moved (tree id, every moved branch with its fraction).
    std::function<void(const Uuid&, const JoinedPaneView::Fractions&)> onFractions;
    // The sidebar toggle's press.
    void setOnToggle(std::function<void()> press);
    // Whether a pane-tree action is offered on a pane, asked by the joined view's split buttons;
    // installing it refreshes them. Without it nothing is offered there.
    void setTreeAnswer(std::function<TreeAct::Answer(Action, const Uuid&)> answer);
    // A split button of the joined view pressed on a pane; read at the press.
    std::function<void(Action, const Uuid&)> treeAct;
    // A pane of the joined view chosen by a press in it.
    std::function<void(const Uuid&)> onChoose;

    // The text a drop of `value` would paste, none when the drop is refused.
    std::optional<std::string> dropText(const Glib::ValueBase& value) const;
    // Lays out and settles at once, as quiet would.
    void settle();
    void settleRoom();

    // Terminal area of a card of this size: inset 8, below the strip.
    static Rect terminalArea(double cardWidth, double cardHeight);
    // Where the card or the joined view stands in a container of this size, and the room of the
    // panes: inset 8.
    static Rect room(double width, double height);

    // The parts, for the window's owner and its tests.
    PaneCard& card() { return card_; }
    PaneStripView& strip() { return strip_; }
    SidebarButton& toggle() { return toggle_; }
    SessionIDCopyView& acknowledgement() { return acknowledgement_; }
    DropBorderView& dropBorder() { return dropBorder_; }
    Gtk::Label& roomHint() { return roomHint_; }
    Gtk::Widget* pane() const { return pane_; }
    Gtk::Widget* emptyWords() const { return words_; }
    Gtk::Widget* stoppedWords() const { return stoppedWords_; }
    Gtk::Widget* awayWords() const { return awayWords_; }
    const Glib::RefPtr<Gtk::DropTarget>& dropTarget() const { return drops_; }
    const PaneGeometry& geometry() const { return geometry_; }
    const PaneGeometry& roomGeometry() const { return roomGeometry_; }

protected:
    void layout(double width, double height) override;

private:
    void layoutCard(double width, double height);
    void observeRoom(double width, double height);
    void settleTheFirstRoomAtTheNextFrame(bool restarting);
    void stopWaitingForTheNextFrame();
    void settleLater(sigc::connection& timer, void (PaneContainer::*settling)(), bool restarting);
    void placeTheAcknowledgement(double cardWidth, double cardHeight);
    void placePane(Rect area);
    void previewPane(Rect area, double hintHeight);
    void centre(Gtk::Widget* words, Rect area);
    void replaceWords(Gtk::Widget*& slot, Gtk::Widget* words);
    void forgetPane();
    void takeKeysUnlessTheTerminalDoes();
    void showCard();
    void setUpDrops();
    void rescale();

    const Keymap keymap_;
    const bool ownWindow_;
    double titleBarLeading_ = 0;
    double titleBarTrailing_ = 0;
    std::optional<double> stripLeading_;
    WindowRound::Window host_ = WindowRound::Window::main();
    bool localRoomPreview_ = false;
    InterfaceScale builtAt_;
    PaneCard card_;
    Gtk::Widget* words_ = nullptr;
    Gtk::Widget* stoppedWords_ = nullptr;
    std::optional<StoppedPane> stoppedReading_;
    int awayCount_ = 1;
    Gtk::Widget* awayWords_ = nullptr;
    SessionIDCopyView acknowledgement_;
    SidebarButton toggle_;
    DropBorderView dropBorder_{0, PaneCard::radius, true};
    PaneStripView strip_;
    Gtk::Label roomHint_;
    Gtk::Widget* pane_ = nullptr;
    std::unique_ptr<JoinedPaneView> joined_;
    std::function<void(Size)> onJoinedSettled_;
    std::function<TreeAct::Answer(Action, const Uuid&)> treeAnswer_;
    PaneGeometry geometry_{false};
    PaneGeometry roomGeometry_{true};
    sigc::connection settling_;
    sigc::connection roomSettling_;
    guint firstRoomFrame_ = 0;
    Glib::RefPtr<Gtk::DropTarget> drops_;
};

} // namespace lumvane
