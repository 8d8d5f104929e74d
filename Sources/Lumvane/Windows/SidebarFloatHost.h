#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <gtkmm/eventcontrollerlegacy.h>
#include <sigc++/connection.h>

#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Windows/SidebarFloatView.h"
#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/SessionList/SidebarFloat.h"

namespace Gtk {
class Window;
}

namespace lumvane {

class MainSplit;
class SessionSidebar;
class WindowOverlay;

// The session list floating over the panes while its column is collapsed. `SidebarFloat` decides;
// this host feeds it the window's pointer, presses, activity, full-screen changes, menus and the
// list's keyboard focus, runs the dwell and leave timers, slides the panel in and out on the frame
// clock and keeps the window buttons, the list's header and the panes' covered part in step. The
// list's ground moves into the panel while it floats and back into the column after. Main thread
// only.
class SidebarFloatHost {
public:
    // The panel keeps this far from the window's top, bottom and left edges; not scaled.
    static constexpr double inset = 3;
    static constexpr double narrowest = 180;
    // After the window says its full screen changed, the list holds still until the window's size
    // has been quiet this long.
    static constexpr unsigned fullScreenSettleMilliseconds = 250;

    explicit SidebarFloatHost(MainSplit& split);
    ~SidebarFloatHost();
    SidebarFloatHost(const SidebarFloatHost&) = delete;
    SidebarFloatHost& operator=(const SidebarFloatHost&) = delete;

    // The floating list's width over an overlay `room` wide (none without one): the column's
    // `kept` width, 3 points clear of both window edges, never below 180.
    static double width(std::optional<double> room, double kept);

    // Watches the window of the overlay and moves `list`'s ground into the panel while it floats
    // (a split without a list floats an empty panel).
    void floats(WindowOverlay& overlay, SessionSidebar* list);

    SidebarFloatView& view() { return view_; }
    const SidebarFloat& machine() const { return float_; }
    bool isShowing() const { return float_.isShowing(); }
    // The panel stands in the overlay (coming, in, or going).
    bool isIn() const;
    double x() const { return x_; }
    double width() const;
    double rightEdge() const { return width() + inset; }
    // The panel's frame in the overlay, which covers the window.
    Rect frame() const;

    // From the split: the column collapsed or opened, shows on screen or not, or the list is pinned
    // into the column at once.
    void columnIs(bool collapsed);
    void columnShows(bool onScreen);
    void pinIntoTheColumn();
    // The keyboard asks for the list while the column is collapsed; false when the list did not
    // come.
    bool revealForKeyboard();
    void releaseKeyboard();
    // The list takes the keyboard; false without a list or when it did not.
    bool focusTheList();

    // One frame of a slide at frame-clock time `now` (microseconds); false once it has landed.
    bool travelled(std::int64_t now);

private:
    struct Travel {
        double from = 0;
        double to = 0;
        double seconds = 0;
        std::optional<std::int64_t> startedAt;
        std::function<void()> landing;
    };

    WindowOverlay* overlay() const;
    Gtk::Window* window() const;
    void answer(SidebarFloat::Move move);
    bool sawAnEvent(const Glib::RefPtr<const Gdk::Event>& event);
    void pressed(Point at);
    void theNativeInteractionEnded(SidebarFloat::Owner owner);
    void fullScreenChanged();
    void windowSizeIs(Size size);
    void holdUntilTheSizeIsQuiet();
    void theWindowsActivityChanged();
    void keyboardFocusChanged(bool gained);
    bool inTheWindow(Point at) const;
    bool isInTheHeaderBand(Point at) const;

    void bringTheLayerIn();
    void takeTheLayerAway();
    void dropTheLayer();
    void travel(double target, double seconds, std::function<void()> landing);
    void stopTravelling();
    void layOut();
    void placeInTheOverlay();
    void stopTheClocks();
    void theControlsFollowTheList();
    // Lifts or lowers the ground; GTK drops the keyboard focus of a widget that changes parent, so
    // a ground that had it takes it again.
    void moveTheGround(bool intoThePanel);

    MainSplit& split_;
    SidebarFloatView view_;
    SidebarFloat float_;
    WeakWidget<WindowOverlay> overlay_;
    SessionSidebar* list_ = nullptr;
    Glib::RefPtr<Gtk::EventControllerLegacy> events_;
    double x_ = 0;
    Size laidOutAt_;
    bool columnIsOnScreen_ = false;
    bool movingTheGround_ = false;
    std::optional<Travel> travel_;
    guint tick_ = 0;
    sigc::connection dwelling_;
    sigc::connection leaving_;
    sigc::connection fullScreenSettling_;
    sigc::connection quieting_;
    std::vector<sigc::connection> watching_;
};

} // namespace lumvane
