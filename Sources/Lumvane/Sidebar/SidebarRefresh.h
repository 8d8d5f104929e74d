#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include <gtkmm/window.h>
#include <sigc++/connection.h>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/LineMark.h"
#include "LumvaneCore/Sessions/SessionState.h"

namespace lumvane {

class SessionSidebar;
class SidebarRowView;

// The session list's three beats: the ages every second while the list shows, the model's state
// beat every two seconds while its window can be seen, and the working rings' step every 0.15 s
// while a working line can be seen. Nothing pushes these: the list reads its inputs on each beat.
// The timers belong to the list's controller and go with it. Main thread only.
class SidebarRefresh {
public:
    static constexpr unsigned ageMilliseconds = 1000;
    static constexpr unsigned stateMilliseconds = 2000;

    explicit SidebarRefresh(SessionSidebar& list);
    ~SidebarRefresh();
    SidebarRefresh(const SidebarRefresh&) = delete;
    SidebarRefresh& operator=(const SidebarRefresh&) = delete;

    void startAgeUpdates();
    void stopAgeUpdates();
    void refreshAges();
    // Starts or stops the state beat as the list's window (or the main window) can be seen or not.
    void theWindowsVisibilityMoved();
    void startStateUpdates();
    void refreshStates(bool beat);
    // Starts or stops the rings' step.
    void travel();
    void stopTravelling();
    // Whether a line that can be seen shows the working ring.
    bool aVisibleMarkIsRunning() const;

    const std::unordered_map<Uuid, SessionState>& states() const { return states_; }
    int motionPhase() const { return motionPhase_; }
    bool agesAreVisible() const { return agesAreVisible_; }
    bool agesRun() const { return ageTimer_.connected(); }
    bool statesRun() const { return stateTimer_.connected(); }
    bool ringsTravel() const { return motionTimer_.connected(); }

    // GTK 4.8 knows no occlusion: a window counts as seen while it is mapped and not minimised.
    static bool canBeSeen(const Gtk::Window& window);
    // Whether a line shows any of itself: inside the scrolled window's visible range and its
    // group's open height.
    bool canBeSeen(const SidebarRowView& row) const;

private:
    Gtk::Window* window() const;
    void watch(Gtk::Window& window);
    void watchTheSurface(Gtk::Window& window);
    void beat();
    void step();
    // Every row view with its line, walked in step with the shown list.
    std::vector<LineMark> visibleMarks() const;
    void eachRow(const std::function<void(SidebarRowView&, std::size_t group, std::size_t line)>& visit) const;

    SessionSidebar& list_;
    std::unordered_map<Uuid, SessionState> states_;
    bool agesAreVisible_ = false;
    int motionPhase_ = 0;
    sigc::connection ageTimer_;
    sigc::connection stateTimer_;
    sigc::connection motionTimer_;
    std::vector<const Gtk::Window*> watched_;
    std::vector<sigc::connection> watches_;
};

} // namespace lumvane
