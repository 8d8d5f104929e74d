#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtkmm/gesturedrag.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Shell/LocalKeyboardView.h"
#include "Lumvane/Shell/SystemFocusRingView.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "Lumvane/Windows/PaneContainer.h"
#include "Lumvane/Windows/SidebarFloatHost.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/AdjustmentFocus.h"
#include "LumvaneCore/Panes/DividerZone.h"
#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/SidebarDividerEditing.h"
#include "LumvaneCore/SessionList/SidebarMemory.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/SessionList/SidebarWidth.h"

namespace lumvane {

class SessionSidebar;
class WindowOverlay;

// The main window's content: the session list's column at the left and the pane side at the
// right, laid out by hand (GTK 4.8's paned has no per-child limits, collapse or holding rule).
// The column is 180 to 400 points wide, held at the width the user chose while it fits beside the
// pane side's minimum, and collapses itself when the window gets too narrow for it; it opens with
// a walk of its edge and hides with a slide, both on the frame clock. Between the two sides stands
// an invisible divider whose grip lies around the edge of the first pane card.
//
// It decides what the pane side shows for the current session (its pane tree, the away words of a
// session in its own window, or nothing) and keeps the list, the strip and the window title in
// step. It holds no model: it reads the live sessions, the joined rows and the kept frames through
// closures its owner installs. Main thread only.
class MainSplit : public ManualLayout {
public:
    static constexpr double walkSeconds = 0.25;
    static constexpr double hideSeconds = 0.25;
    // The divider's grip lies around the pane card's edge, which stands `cardInset` right of the
    // column's edge with `panePadding` of the card beyond it; fixed at every interface size.
    static constexpr double cardInset = PaneContainer::inset;
    static constexpr double panePadding = PaneContainer::inset;
    // A drag of the divider below this width shuts the column.
    static constexpr double shutBelow = SidebarWidth::Bounds::minimum / 2;

    // How the column is held in a room: its least and greatest width and how firmly it keeps its
    // width against the pane side (200 exactly at its width, 300 giving way to the pane side first).
    struct ColumnHold {
        double minimum = 0;
        double maximum = 0;
        int priority = 0;
        friend bool operator==(const ColumnHold&, const ColumnHold&) = default;
    };
    // `room` is the whole split, `divider` the divider's thickness, `detailMinimum` the pane side's
    // least width, `kept` the width the column is held at.
    static ColumnHold holdTheColumnAtItsWidth(double room, double divider, double detailMinimum, double kept);
    // The grip's span across the split for a column whose edge stands at `edge`; none while the
    // column does not grip (collapsed, or walking without the hand on it).
    static std::optional<DividerZone::Span> grip(double edge, bool grips);
    // The column's width `elapsed` seconds into a walk of `seconds` from `from` to `to`: a smoothstep.
    static double walked(double from, double to, double seconds, double elapsed);

    // The divider: no more than its grip, with the resize cursor; a drag sets the column's width,
    // and while the width is adjustable it takes the keyboard to edit it. Assistive technologies
    // see a separator "Resize sidebar" with the width, its limits and "{N} points" (GTK 4.8 lets
    // them read these, not set or step them).
    class Divider : public AccessibleRole, public LocalKeyboardView {
    public:
        explicit Divider(MainSplit& split);
        // Says the width now and its limits again.
        void describe();

    private:
        MainSplit& split_;
        Glib::RefPtr<Gtk::GestureDrag> drag_;
    };

    MainSplit(PaneContainer& pane, double smallestDetailWidth, const std::string& memoryPath = SidebarMemory::defaultPath());
    ~MainSplit() override;

    // The list column's content (the session list's view); replaces the one before.
    void setColumn(Gtk::Widget& column);
    Gtk::Widget* column() const { return column_; }

    // Readers of the model, installed by the owner; not installed counts as none.
    std::function<std::vector<std::shared_ptr<TerminalSession>>()> sessionsForTree;
    std::function<JoinedRows()> joinedRows;
    std::function<std::optional<PaneFrames>(const Uuid&)> framesForTree;
    std::function<bool(const Uuid&)> isDetached = [](const Uuid&) { return false; };
    // The list column shows a new list and selection (the session list's controller).
    std::function<void(const SessionList&, const std::optional<SidebarSelection>&)> listShows;
    // The list's age updates should run (true) or stop.
    std::function<void(bool)> ageUpdates;
    // The list writes its chords again in the keyboard's new labels.
    std::function<void()> listRelabels;
    // The column's edge moved; what rides on it follows.
    std::function<void()> columnMoved;

    // Installing it after the pane room settled calls it at once with that room.
    void setOnJoinedSettled(std::function<void(Size)> settled) { pane_.setOnJoinedSettled(std::move(settled)); }
    // The press of every sidebar toggle of the pane side.
    void setOnToggleSidebar(std::function<void()> toggle) { pane_.setOnToggle(std::move(toggle)); }

    // The session becomes current and is shown.
    void show(const std::shared_ptr<TerminalSession>& session, const SessionList& list);
    void showNothing(const SessionList& list, const std::optional<SidebarSelection>& selection);
    // A new list and selection; the current session is shown again with it.
    void show(const SessionList& list, const std::optional<SidebarSelection>& selection);
    // The session becomes current; its terminal takes the keyboard only when the window is active.
    void follow(const std::shared_ptr<TerminalSession>& session, const SessionList& list,
                const std::optional<SidebarSelection>& selection);
    // The panes moved into a window of their own.
    void relinquish(const std::unordered_set<Uuid>& ids);
    void focusTheTerminal();
    void refreshKeyLabels();
    bool canAdjustPaneDividers() const;

    // Keyboard editing of the column's width (MainSplitWidthEditing.cpp). It is adjustable while
    // the column is open, not walking, and the room holds the narrowest column beside the panes.
    bool canAdjustSidebarWidth() const;
    // The divider takes the keyboard, which begins the editing.
    void adjustSidebarWidth();
    void beginSidebarWidthEditing();
    // A key while the divider has the keyboard; whether it was taken.
    bool pressSidebarWidth(const LocalKeyboardView::Press& press);
    void endSidebarWidthEditing(bool commit, bool restoreFocus, AdjustmentFocus::End cause);
    // The width an assistive technology sets, clamped and written at once; whether the column moved.
    bool commitSidebarWidth(double value);
    const std::optional<SidebarDividerEditing>& sidebarWidthEditor() const { return widthEditing_.editor; }
    SystemFocusRingView& sidebarWidthRing() { return widthEditing_.ring; }

    // The column.
    void showTheList(bool show, bool gliding);
    void toggleSessionList();
    // The floating list lives in the window's overlay and holds the list's ground while it floats.
    void floats(WindowOverlay& overlay, SessionSidebar* list = nullptr);
    // The keyboard goes to the list, which floats in while the column is collapsed; false when it
    // did not take it, and the keyboard stays with the panes.
    bool focusSessionList();

    bool isCollapsed() const { return collapsed_; }
    bool isWalking() const { return walk_.has_value(); }
    bool handOnTheDivider() const { return handOnTheDivider_; }
    // The column's width on screen now (0 while collapsed).
    double shownWidth() const { return shown_; }
    const SidebarWidth& width() const { return width_; }
    const SidebarMemory& remembered() const { return remembered_; }
    const std::optional<Uuid>& current() const { return current_; }
    double smallestDetailWidth() const { return smallestDetailWidth_; }
    // The widths the column may take in the room now; none when it cannot stand beside the panes.
    std::optional<SidebarDividerEditing> makeSidebarWidthEditor() const;
    Divider& divider() { return divider_; }
    PaneContainer& pane() { return pane_; }
    SidebarFloatView& floatView() { return float_.view(); }
    const SidebarFloat& floating() const { return float_.machine(); }
    SidebarFloatHost& floatHost() { return float_; }

protected:
    void layout(double width, double height) override;

private:
    // The state of one keyboard edit of the width; `generation` counts the ended ones.
    struct WidthEditing {
        std::optional<SidebarDividerEditing> editor;
        std::optional<AdjustmentFocus> focus;
        WeakWidget<Gtk::Widget> returnView;
        WeakWidget<Gtk::Window> returnWindow;
        bool ending = false;
        std::uint64_t generation = 0;
        std::optional<PaneTree> tree;
        SystemFocusRingView ring;
        sigc::connection windowActivity;
    };

    struct Walk {
        double from = 0;
        double to = 0;
        double seconds = 0;
        std::optional<std::int64_t> startedAt; // frame clock microseconds, from the first frame
        std::vector<std::function<void()>> landing;
    };

    void installTheCurrent(const std::shared_ptr<TerminalSession>& session, const SessionList* list);
    void pruneAndRefresh(const SessionList& list);
    void showTheListAndStanding(const SessionList& list, const std::optional<SidebarSelection>& selection);
    std::shared_ptr<TerminalSession> sessionOf(const Uuid& id) const;
    void retitle(const std::string& title);
    std::optional<PaneTree> currentTree() const;

    void previewSidebarWidth(double width);
    void refreshSidebarWidthRing();
    // Ends the editing when the room it was made for is gone: another size or an ended edit.
    void endSidebarWidthEditingOutside(double width, double height);
    void endSidebarWidthEditingOffItsTree();
    void giveTheKeyboardBack(AdjustmentFocus focus, AdjustmentFocus::End cause, bool restoreFocus,
                             Gtk::Window* window, Gtk::Widget* returnView);

    void theColumnIs(bool collapsed);
    void collapsedByItself();
    void drawTheColumnWhileSeen();
    void walkTo(double to, double seconds, std::function<void()> landing);
    bool step(std::int64_t now);
    void endTheWalk();
    double room() const { return std::max(static_cast<double>(get_width()), 0.0); }
    double heldWidth() const;

    // The divider's hand.
    void theHandTookTheDivider();
    void theHandMoved(double edge);
    void theHandLetGoOfTheDivider();

    PaneContainer& pane_;
    const double smallestDetailWidth_;
    Gtk::Widget* column_ = nullptr;
    Divider divider_;
    SidebarFloatHost float_{*this};

    std::shared_ptr<TimestampedTerminalView> terminal_;
    std::optional<Uuid> current_;
    std::optional<SessionList> shownList_;

    SidebarMemory remembered_;
    SidebarWidth width_;
    bool collapsed_ = true;
    bool moving_ = false;
    bool handOnTheDivider_ = false;
    double shown_ = 0;
    double laidOut_ = 0; // the width the last layout gave the column
    std::optional<Walk> walk_;
    guint tick_ = 0;
    WidthEditing widthEditing_;
};

} // namespace lumvane
