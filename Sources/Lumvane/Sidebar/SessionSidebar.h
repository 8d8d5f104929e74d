#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Sidebar/SidebarBodyView.h"
#include "Lumvane/Sidebar/SidebarColumnView.h"
#include "Lumvane/Sidebar/SidebarFoldMovement.h"
#include "Lumvane/Sidebar/SidebarGround.h"
#include "Lumvane/Sidebar/SidebarHeaderView.h"
#include "Lumvane/Sidebar/SidebarInsertionLine.h"
#include "Lumvane/Sidebar/SidebarKeyboard.h"
#include "Lumvane/Sidebar/SidebarJoinRing.h"
#include "Lumvane/Sidebar/SidebarLandingGuide.h"
#include "Lumvane/Sidebar/SidebarLaneView.h"
#include "Lumvane/Sidebar/SidebarNothingView.h"
#include "Lumvane/Sidebar/SidebarPlacement.h"
#include "Lumvane/Sidebar/SidebarRefresh.h"
#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Lumvane/Sidebar/SidebarSlide.h"
#include "Lumvane/Sidebar/WorkspaceDotsView.h"
#include "Lumvane/Sidebar/WorkspaceNameView.h"
#include "LumvaneCore/SessionList/CollapseMemory.h"
#include "LumvaneCore/SessionList/HeaderEdge.h"
#include "LumvaneCore/SessionList/LineReading.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/SessionList/TrailingRail.h"
#include "LumvaneCore/Sessions/SessionState.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The session list: the current workspace's projects as groups of session lines under their
// headers, the workspace's name in the header row and the workspace dots at the foot. It holds no
// model: its owner hands it value snapshots and reads the model through the inputs, and it tells
// every intent through the callbacks. A list of the same shape is refilled into the views it has;
// any other is built again, keeping the views of lines that remain. The one thing it writes itself
// is which groups are shut (collapsed.json). Main thread only.
class SessionSidebar {
public:
    // Read from the model; each answers a neutral value once the model is gone.
    struct Inputs {
        LineReading::LastByte lastByteAt = [](const Uuid&) { return std::nullopt; };
        LineReading::EdgeOf edgeOf = [](const Uuid&) { return std::nullopt; };
        std::function<std::unordered_map<Uuid, SessionState>(bool beat)> statesOfSessions = [](bool) {
            return std::unordered_map<Uuid, SessionState>{};
        };
        std::function<void()> readTitles = [] {};
        // The clock of the ages, read once per tick.
        std::function<LineReading::Clock::time_point()> now = [] { return LineReading::Clock::now(); };
        // The clock of the fold movement and the workspace slide.
        std::function<MotionClock::time_point()> motionNow = [] { return MotionClock::now(); };
    };

    // One drawn project group, or the heading of an empty list.
    struct DrawnGroup {
        std::string key; // the project's UUID text, or the empty list's title
        std::optional<Uuid> project;
        std::unique_ptr<SidebarHeaderView> header;
        std::unique_ptr<SidebarBodyView> body;
        std::vector<Gtk::Widget*> lines;   // in the body's sheet, in order
        std::vector<SidebarRowView*> rows; // the session lines among them
        std::unique_ptr<Gtk::Widget> standIn; // the new-session line or the empty list's words
    };

    struct NameMeasures {
        double body = 0;     // average letter of the system font at 13
        double heading = 0;  // average letter of the semibold system font at 11
        double ageLane = 0;  // "999d" in the system font at 11
        friend bool operator==(const NameMeasures&, const NameMeasures&) = default;
    };

    // The height of the header row, the band of the window buttons and the workspace name; the
    // same at every interface size.
    static constexpr double headerRow = 52;
    // GTK blurs nothing behind a view, so the lines fade under the band.
    static HeaderEdge headerEdge();

    // Two lists draw with the same views exactly when their shapes are equal.
    static std::vector<std::vector<std::string>> shape(const SessionList& list);
    // The very same views in the same order.
    static bool same(const std::vector<Gtk::Widget*>& a, const std::vector<Gtk::Widget*>& b);
    // Makes the view the one child of the container, filling it.
    static void fill(Gtk::Widget& container, Gtk::Widget& view);
    // At the current interface size.
    static TrailingRail rail();
    static NameMeasures nameMeasures();

    SessionSidebar(Inputs inputs, ContextMenus& menus, std::string collapsedPath = CollapseMemory::defaultPath(),
                   const Keymap& keymap = Keymap::standard());
    ~SessionSidebar();
    SessionSidebar(const SessionSidebar&) = delete;
    SessionSidebar& operator=(const SessionSidebar&) = delete;

    // The list's own view, for its owner to place; made on first use, which builds the list.
    Gtk::Widget& widget();
    bool isLoaded() const { return loaded_; }

    // The list to show: refilled in place when its shape is the shown one's and it is not empty,
    // else built again. Before the view is made it is only kept.
    void show(const SessionList& list);
    // The workspaces the dots and the name show.
    void show(const WorkspaceList& workspaces);

    // Moves the list's ground into the floating container, and back into its own view.
    void lift(Gtk::Widget& container);
    void lower();
    // Whether the window buttons stand in the list's header row.
    void theHeaderFollowsTheLights(bool lightsStandInTheWindow);
    // The height of the window's title band; never below 0.
    void setHeaderBand(double height);
    // The main window, read when the list's view has no window of its own.
    void setHome(Gtk::Window& window) { home_ = WeakWidget<Gtk::Window>(window); }
    Gtk::Window* home() const { return home_.get(); }
    const Inputs& inputs() const { return inputs_; }

    // The ages, the state beat and the working rings (SidebarRefresh).
    void startAgeUpdates() { refresh_.startAgeUpdates(); }
    void stopAgeUpdates() { refresh_.stopAgeUpdates(); }
    void refreshAges() { refresh_.refreshAges(); }
    void theWindowsVisibilityMoved() { refresh_.theWindowsVisibilityMoved(); }
    void startStateUpdates() { refresh_.startStateUpdates(); }
    void refreshStates(bool beat) { refresh_.refreshStates(beat); }
    void travel() { refresh_.travel(); }
    void stopTravelling() { refresh_.stopTravelling(); }
    bool aVisibleMarkIsRunning() const { return refresh_.aVisibleMarkIsRunning(); }
    const SidebarRefresh& refresh() const { return refresh_; }

    // The keyboard walk over the headers and lines (SidebarKeyboard).
    bool focusList() { return keyboard_.focusList(); }
    void focusListItem(const SessionListFocus::Item& item) { keyboard_.focusListItem(item); }
    bool isListItemFocused(const SessionListFocus::Item& item) const { return keyboard_.isListItemFocused(item); }
    Gtk::Widget* keyboardItemView() const { return keyboard_.keyboardItemView(); }
    void refreshKeyboardRing(bool scrollToItem) { keyboard_.refreshKeyboardRing(scrollToItem); }
    bool pressInList(const LocalControlPress::List& press) { return keyboard_.pressInList(press); }
    const std::optional<SessionListFocus>& keyboardFocus() const { return keyboard_.keyboardFocus(); }
    const SidebarKeyboard& keyboard() const { return keyboard_; }
    // Opens the shut group that holds the session and scrolls its line into view.
    void revealSession(const Uuid& id);
    // Shuts or opens a project's group; nothing for a group without lines.
    void toggleProject(const Uuid& id);
    // The workspace slide, before the list of the workspace arriving from that side is shown.
    void slideTheList(WorkspaceSlide::Arriving arriving) { slide_.slideTheList(arriving); }
    const SidebarSlide& slide() const { return slide_; }
    SidebarFoldMovement& folding() { return folding_; }
    // Rewrites every key text of the list after the keyboard layout changed.
    void refreshKeyLabels();
    // While the shortcut map is up, headers show the new-session chord.
    void teachTheChord(bool teaching);
    bool teachingTheChord() const { return teachingTheChord_; }

    // What the owner selected; drawn by showSelection().
    std::optional<SidebarSelection> selected;
    void showSelection();
    // Whether the group of the key (a project's UUID text) is shut.
    bool isShut(const std::string& key) const;

    // Intents, installed once by the owner.
    std::function<void(const Uuid& session)> onChoose;
    std::function<bool(const Uuid& session)> isDetached = [](const Uuid&) { return false; };
    std::function<void(const Uuid& session)> onDetach;
    std::function<void(const Uuid& project)> onChooseProject;
    std::function<void(const Uuid& project)> onOpenProject;
    std::function<void(const Uuid& project)> onNewSessionInProject;
    std::function<bool(const SidebarDrop&)> wouldTakeDrop;
    std::function<bool(const SidebarDrop&)> takeTheDrop;
    std::function<void(const Uuid& workspace)> goToWorkspace;
    std::function<void(bool gained)> onKeyboardFocus;
    std::function<void()> onLeaveKeyboard;

    const SessionList& shown() const { return shown_; }
    const WorkspaceList& workspaces() const { return workspaces_; }
    const std::vector<DrawnGroup>& drawn() const { return drawn_; }
    const ShutGroups::Folds& collapsed() const { return collapsed_; }
    double closure(const std::string& key) const;
    // The words of an empty list, while it shows them.
    const SidebarNothingView* nothing() const;
    SidebarGround& ground() { return ground_; }
    Gtk::ScrolledWindow& scroll() { return scroll_; }
    SidebarLaneView& lane() { return lane_; }
    SidebarColumnView& column() { return *column_; }
    WorkspaceDotsView& dots() { return dots_; }
    WorkspaceNameView& workspaceName() { return name_; }
    const SidebarInsertionLine& insertionLine() const { return line_; }
    const SidebarJoinRing& joinRing() const { return joinRing_; }
    SidebarInsertionLine& insertionLine() { return line_; }
    SidebarJoinRing& joinRing() { return joinRing_; }
    // Where a drag over the lane would land, and what shows it (SidebarLandingGuide).
    SidebarLandingGuide& landing() { return landing_; }
    // Where the drawn groups stand in the column at its width.
    SidebarPlacement placed() const { return placement(column_->get_width()); }
    // How far the lane starts below the ground's top: the header row.
    double headerInset() const;

private:
    void loadView();
    void layOutTheGround(double width, double height);
    void theListKeepsTheHeader();
    void scaleChanged();
    double footHeight() const;
    double nameLeading() const;

    void build();
    void refill();
    void describe();
    void place();
    void placeAt(double width);
    SidebarPlacement placement(double width) const;
    using RowViews = std::unordered_map<SessionList::Line::ID, std::unique_ptr<SidebarRowView>>;
    struct Reusable {
        RowViews rows;
        std::unordered_map<std::string, DrawnGroup> groups;
    };
    // A group, keeping what it can of the old group of the same key.
    DrawnGroup group(const std::string& title, const std::string& key, std::optional<Uuid> project,
                     Project::Icon icon, Project::Colour colour, std::vector<Gtk::Widget*> lines,
                     std::vector<SidebarRowView*> rows, std::unique_ptr<Gtk::Widget> standIn, DrawnGroup* old);
    std::unique_ptr<SidebarHeaderView> makeHeader(const std::string& title, Project::Icon icon, Project::Colour colour,
                                                  std::optional<Uuid> project, std::int64_t sessions);
    static void stack(SidebarSheetView& sheet, const std::vector<Gtk::Widget*>& lines);
    void letGo(Reusable& left);
    SidebarRowView& row(const SessionList::Line& line, RowViews& reusable);
    std::unique_ptr<Gtk::Widget> newSessionLine(const Uuid& project);
    // The surface's menu on a right-click, with the main menu's rows.
    void giveMenu(Pressable& view, ContextMenu::Surface surface);
    std::set<std::string> forgetFoldsThatCannotShut();
    std::optional<ShutGroups::Fold> foldOf(const std::string& key) const;
    void clearTheColumn();

    // The moments the list's timers, keyboard walk, fold movement and lane act on.
    void toggle(const std::string& key);
    // Each drawn group shut or open as its fold says.
    SidebarFoldMovement::Closure foldTarget() const;
    void carryMovement(const SidebarFoldMovement::Closure& old, const std::set<std::string>& reopened);
    void scrollToSession(const Uuid& id);
    // The column the scroll view shows and the groups are placed in.
    void takeTheColumn();
    // The old list handed to the slide, an empty column in its place.
    SidebarSlide::Leaving setTheListAside();
    // Every view of the drawn list, which the list then no longer holds.
    std::vector<std::unique_ptr<Gtk::Widget>> handOverTheViews();
    void theScrollMoved();

    struct MeasuredRail {
        InterfaceScale scale;
        TrailingRail rail;
    };
    struct MeasuredNames {
        InterfaceScale scale;
        NameMeasures measures;
    };
    static std::optional<MeasuredRail> measuredRail_;
    static std::optional<MeasuredNames> measuredNames_;

    Inputs inputs_;
    ContextMenus& menus_;
    const Keymap& keymap_;
    InterfaceScale builtAt_;
    double headerBand_ = 0;
    WorkspaceList workspaces_;
    SessionList shown_;
    std::vector<std::vector<std::string>> shownShape_ = shape(SessionList());
    bool teachingTheChord_ = false;
    CollapseMemory memory_;
    ShutGroups::Folds collapsed_;
    SidebarFoldMovement::Closure closure_;
    std::optional<Uuid> closureWorkspace_;
    bool lightsStandInTheWindow_ = true;
    WeakWidget<Gtk::Window> home_;
    bool loaded_ = false;
    SidebarRefresh refresh_{*this};
    SidebarKeyboard keyboard_{*this};
    SidebarLandingGuide landing_{*this};

    // Views, containers last so that they go first.
    RowViews rowViews_;
    SidebarInsertionLine line_;
    SidebarJoinRing joinRing_;
    std::vector<DrawnGroup> drawn_;
    std::unique_ptr<SidebarColumnView> column_;
    Gtk::ScrolledWindow scroll_;
    SidebarLaneView lane_;
    WorkspaceDotsView dots_;
    WorkspaceNameView name_;
    SidebarGround ground_;
    std::unique_ptr<Gtk::Widget> view_;

    // The movements step on the views' frames and go before them. The layout pass that places the
    // folding groups also looks again at which working rings can be seen.
    SidebarFoldMovement folding_{closure_, ground_, [this] { return inputs_.motionNow(); }, [this] { place(); }};
    SidebarSlide slide_{lane_, [this] { return inputs_.motionNow(); }, [this] { return setTheListAside(); }};
};

} // namespace lumvane
