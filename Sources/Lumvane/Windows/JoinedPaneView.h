#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glibmm/main.h>
#include <gtkmm/droptarget.h>
#include <gtkmm/label.h>

#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "Lumvane/Windows/PaneCard.h"
#include "Lumvane/Windows/PaneStripView.h"
#include "Lumvane/Windows/SessionIDCopyView.h"
#include "Lumvane/Windows/SidebarButton.h"
#include "Lumvane/Shell/LocalKeyboardView.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Panes/AdjustmentFocus.h"
#include "LumvaneCore/Panes/PaneDividerEditing.h"
#include "LumvaneCore/Panes/PaneDividerReading.h"
#include "LumvaneCore/Panes/PaneGutterDrag.h"
#include "LumvaneCore/Panes/PaneLayoutCause.h"
#include "LumvaneCore/Panes/TreeAct.h"
#include "LumvaneCore/Panes/WindowRound.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneGeometry.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Panes/StoppedPane.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/SessionIDCopy.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// A pane tree shown as panes: each session's terminal on a rounded card under its strip, with its
// session-ID notice, drop border and, while stopped, its stopped words. The terminal views belong
// to their sessions; this view moves them in and keeps a leaf per session so that a new tree moves
// views instead of rebuilding them. A reused leaf never re-parents its terminal, so an owner that
// moves a terminal elsewhere prunes its leaf here first.
//
// The emulator takes its grid from each allocation, so a terminal is resized only when the room has
// settled: the first room is applied at once, later ones are held (only origins, clips and chrome
// follow) and applied after 0.1 s of quiet. Restored sessions start the first time their pane is laid
// out at a settled room. It holds no model: intents go out through the callbacks. Main thread only.
class TerminalFindController;

class JoinedPaneView : public ManualLayout {
public:
    static constexpr PaneFrames::Chrome chrome{8, 8, PaneStripView::height, 8};
    static constexpr double gutter = 8;
    static constexpr unsigned settleMilliseconds = 100;
    static constexpr double toastMargin = 12;

    using Fractions = std::unordered_map<PaneTree::Path, double>;
    class Gutter;

    struct Leaf {
        explicit Leaf(std::shared_ptr<TerminalSession> session) : session(std::move(session)) {}
        std::shared_ptr<TerminalSession> session;
        PaneCard card;
        PaneStripView strip;
        SessionIDCopyView acknowledgement;
        DropBorderView drop{0, PaneCard::radius, true};
        Gtk::Widget* stopped = nullptr;
        std::optional<StoppedPane> stoppedReading;
    };

    explicit JoinedPaneView(const Keymap& keymap);
    ~JoinedPaneView() override;

    void show(const PaneTree& tree, const std::vector<std::shared_ptr<TerminalSession>>& sessions,
              const SessionList& list, const std::optional<PaneFrames>& keeping);
    void prune(const std::unordered_set<Uuid>& keeping);
    void refresh(const SessionList& list);
    void release();
    void standing(const std::optional<SidebarSelection>& selection);
    void acknowledge(const SessionIDCopy& copy);
    void refreshButtons();
    bool focusedIsStopped() const;
    void setCoveredByTheList(Rect covered);
    Rect coveredByTheList() const { return coveredByTheList_; }
    // Which window the view lives in; a change ends what was begun for the old one.
    void setHost(const WindowRound::Window& host);
    const WindowRound::Window& host() const { return host_; }
    // The host changed under transient editing (a resize, a new tree or selection, a lost window):
    // divider editing ends, and for every cause but a resize the find too.
    void invalidateHost(AdjustmentFocus::End cause);

    // Dividers. The gutter views stand over the frames' gutters, in their order.
    static Rect gutterFrame(const PaneFrames::Gutter& gutter);
    const std::vector<std::unique_ptr<Gutter>>& gutters() const { return gutters_; }
    // The pointer: a press on the gutter of `path`, its moves and its release, in view points.
    void beginDrag(const PaneTree::Path& path, Point pointer);
    void moveDrag(Point pointer, bool release);
    // The splitter's reading, from the edited preview while the keyboard edits.
    std::optional<PaneDividerReading> dividerReading(const PaneTree::Path& path) const;
    // An assistive tool sets the divider to `value` percent, or steps it by 1 % without one;
    // whether that changed it.
    bool changeDivider(const PaneTree::Path& path, std::optional<double> value, bool increasing);
    // Keyboard editing from the divider of the branch directly holding `pane`.
    void adjustDividers(const Uuid& pane);
    // A key on a gutter while it has the focus; whether it was taken.
    bool pressDivider(const LocalKeyboardView::Press& press);
    void gutterTookFocus(Gutter& gutter);
    // The keyboard left a gutter (told on the next turn of the main loop).
    void dividerLostFocus();
    void endDividerEditing(bool commit, bool restoreFocus, AdjustmentFocus::End cause);
    // The room is previewed while the list's width is edited: the hint shows `hint` and the
    // terminals keep their size until the preview ends.
    void beginRoomPreview(const std::string& hint);
    void endRoomPreview();
    // Find in the focused pane's terminal; made on first use and kept.
    TerminalFindController& terminalFind();
    bool hasTerminalFind() const { return terminalFind_ != nullptr; }
    // Opens the find bar on the session's strip when it is the tree's focus.
    void openFind(const std::shared_ptr<TerminalSession>& session);
    // The narrower of the strip's terminal width and the terminal's own; 0 without a leaf.
    double findWidth(const Uuid& session) const;
    // A refused find request, for the fixture's receipts.
    void recordFindRefusal(const TerminalSession& session);
    // Raised whenever the host changes in a way that ends a find.
    std::uint64_t findGeneration() const { return findGeneration_; }

    const std::optional<PaneDividerEditing>& editing() const { return editing_; }
    const std::optional<PaneTree>& preview() const { return preview_; }
    const std::optional<PaneGutterDrag>& drag() const { return drag_; }
    const Gtk::Label& dividerHint() const { return dividerHint_; }
    // The room has its first settled size: restored sessions may start.
    void firstRoomSettled();
    // Applies a held size at once, as quiet would.
    void settle();
    // The window entered or left full screen: the chrome is placed again at the frames.
    void fullScreenSettled();

    // Set once by the owner.
    bool canStartRestored = true;
    bool ownWindow = false;
    double firstStripLeading = 8;
    // Room kept clear on the top row's strips for the window's title-bar controls: after the
    // first pane's leading, and at the right end of the top-right pane's strip.
    double titleBarLeading = 0;
    double titleBarTrailing = 0;

    std::function<void(const Uuid&)> onChoose;
    std::function<TreeAct::Answer(Action, const Uuid&)> answer;
    std::function<void(Action, const Uuid&)> onAct;
    std::function<void(Size)> onSettled;
    // A divider moved by the pointer (tree id, branch, fraction), and dividers moved by the keyboard
    // or an assistive tool (tree id, every changed branch with its fraction).
    std::function<void(const Uuid&, const PaneTree::Path&, double)> onFraction;
    std::function<void(const Uuid&, const Fractions&)> onFractions;
    void setOnToggle(std::function<void()> press) { toggle_.onPress = std::move(press); }

    // The text a drop of `value` at (x, y) would type, with its pane; none when refused.
    std::optional<std::pair<Uuid, std::string>> droppedText(const Glib::ValueBase& value, double x, double y) const;
    // Chooses the pane, then types the text into it; whether there was a target.
    bool drop(const Glib::ValueBase& value, double x, double y);
    // Whether the focusing click rule keeps a press in `session`'s terminal from the terminal.
    bool focusingClick(const Uuid& session) const;
    // The pane whose card, strip included, holds the point; none in the gutters and the margin.
    std::optional<Uuid> paneAt(double x, double y) const;

    // The state, for the owner and its tests.
    const std::optional<PaneTree>& tree() const { return tree_; }
    const std::optional<PaneFrames>& frames() const { return frames_; }
    const PaneGeometry& geometry() const { return geometry_; }
    std::uint64_t generation() const { return generation_; }
    const Leaf* leaf(const Uuid& session) const;
    SidebarButton& toggle() { return toggle_; }
    const Glib::RefPtr<Gtk::DropTarget>& dropTarget() const { return drops_; }

protected:
    void layout(double width, double height) override;

private:
    std::optional<PaneFrames> measured(const std::optional<PaneTree>& tree) const;
    void applyLayout(PaneLayoutCause cause);
    void placeChrome(const PaneFrames& frames);
    // The chrome without reading the split buttons again.
    void placePanes(const PaneFrames& frames);
    void placeLeaf(Leaf& leaf, bool first, Rect pane, Rect terminal, bool aboveTheHint);
    // Places the hint line under the panes; its top.
    double placeTheHint(double terminalTop);
    void placeAgain();
    void resizeTerminals(const PaneFrames& frames);
    void startRestored(const std::vector<Uuid>& order);
    void rebuildGutters(const PaneFrames& frames);
    void retireGutters();
    void placeGutters(const PaneFrames& frames);
    void redrawGutters();
    Gutter* gutterAt(const PaneTree::Path& path) const;
    bool focusIsOurGutter(const Gtk::Window* window) const;
    void captureDividerFocus(const Uuid& pane);
    void showDividerPreview();
    void focusDivider();
    void takeTheKeys();
    std::optional<PaneFrames> previewFrames(const PaneTree& tree) const;
    std::optional<PaneDividerEditing> freshEditing(const Uuid& pane) const;
    void makeLeaf(const std::shared_ptr<TerminalSession>& session);
    void dropLeaf(Leaf& leaf);
    void refreshLeaf(Leaf& leaf, const SessionList& list);
    void refreshStopped(Leaf& leaf);
    void replaceStopped(Leaf& leaf, const std::optional<StoppedPane>& reading, double width);
    bool isShown(const Uuid& session) const;
    void settleLater(bool restarting);
    void watchTheWindow();
    void setUpDrops();
    void setUpClicks();
    void rescale();

    const Keymap keymap_;
    std::unordered_map<Uuid, std::unique_ptr<Leaf>> leaves_;
    std::optional<PaneTree> tree_;
    std::optional<PaneFrames> frames_;
    std::uint64_t generation_ = 0;
    std::uint64_t findGeneration_ = 0;
    std::shared_ptr<TerminalFindController> terminalFind_;
    PaneGeometry geometry_{false};
    sigc::connection settling_;
    sigc::connection windowActivity_;
    sigc::connection windowFullScreen_;
    std::optional<SidebarSelection> standing_;
    Rect coveredByTheList_;
    WindowRound::Window host_ = WindowRound::Window::main();
    std::vector<std::unique_ptr<Gutter>> gutters_;
    // Gutters dropped by a rebuild that may be inside one of their own handlers: freed on idle.
    std::vector<std::unique_ptr<Gutter>> retired_;
    std::optional<PaneTree> preview_;
    std::optional<PaneGutterDrag> drag_;
    std::optional<PaneDividerEditing> editing_;
    std::optional<AdjustmentFocus> dividerFocus_;
    WeakWidget<Gtk::Widget> dividerReturnView_;
    WeakWidget<Gtk::Window> dividerReturnWindow_;
    bool roomPreview_ = false;
    InterfaceScale builtAt_;
    SidebarButton toggle_;
    Gtk::Label dividerHint_;
    Glib::RefPtr<Gtk::DropTarget> drops_;
};

} // namespace lumvane
