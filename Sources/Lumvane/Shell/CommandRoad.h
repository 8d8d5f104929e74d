#pragma once

#include <functional>

#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/ChordMonitor.h"
#include "Lumvane/Shell/CommandDispatch.h"
#include "Lumvane/Shell/KeyIntercepts.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/ShellWindows.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/WindowRound.h"

namespace lumvane {

// The key road and the command road of the running program, put together once: the windows the
// shell tells apart, the surfaces that see a key first, the dispatch of every command through the
// main menu's slots, and the one key watch on every window of the application. The delegate makes
// it after its menu and main window and keeps it for the run. Main thread only.
class CommandRoad {
public:
    ~CommandRoad() { added_.disconnect(); }
    CommandRoad(AppModel& model, const DetachedSessions& detached, const WindowRound& round, MenuBar& menuBar);
    CommandRoad(const CommandRoad&) = delete;
    CommandRoad& operator=(const CommandRoad&) = delete;

    ShellWindows windows;
    KeyIntercepts intercepts;
    CommandDispatch dispatch;
    // Told whenever the held modifiers change (the split buttons follow Option); installed by the
    // owner of the pane views.
    std::function<void(Modifiers)> modifiersChanged;

    // Watches every window the application has and adds, takes the main window as the main one,
    // and judges the menus again whenever the model retitles, reorders or flags its sessions.
    void install(Gtk::Application& application, Gtk::Window& main);

    Modifiers held() const { return monitor_.held(); }

private:
    void watch(Gtk::Window& window);
    void answered(TimestampedTerminalView& view);
    void revalidateAfter(std::function<void()>& event);

    AppModel& model_;
    MenuBar& menuBar_;
    ChordMonitor monitor_;
    sigc::connection added_;
};

} // namespace lumvane
