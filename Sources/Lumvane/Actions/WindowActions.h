#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/CommandCapture.h"
#include "Lumvane/Shell/CommandFacts.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordFront.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Panes/WindowRound.h"

namespace lumvane {

// The actions of the windows: a session's line detached into a window of its own (or that
// window brought forward), what a session window's panes report, the round of the program's
// windows and the walk to the next waiting session. Refusals are silent. Main thread only.
class WindowActions {
public:
    // The settings window as the round reaches it; installed by its owner.
    struct Settings {
        // Shows the window with no other window to stand beside.
        std::function<void()> show;
    };

    WindowActions(AppModel& model, DetachedSessions& detached, WindowRound& round, ActionRoutines& routines,
                  const CommandFacts& facts, const CommandCapture& capture);
    ~WindowActions();
    WindowActions(const WindowActions&) = delete;
    WindowActions& operator=(const WindowActions&) = delete;

    Settings settings;
    // A window opened for a session joins the application, so that the key road sees its keys, and
    // takes the pane menu; installed by the application's owner.
    std::function<void(SessionWindow&)> opened;
    // Runs a command for the window in front, as a pane strip's button gives it; installed by the
    // owner of the command road.
    std::function<void(Action)> performCaptured;

    // Fills the actions' slots of the menu.
    void install(MenuBar& menuBar);
    // Detached windows are sized from the main window's panes, and a line Command-clicked in its
    // list detaches.
    void reach(MainWindow& window);

    // A window of its own for the selected session's whole line, or its window brought forward.
    void detach(const std::optional<SidebarSelection>& selection);
    void nextWindow();
    void goToWaitingSession();

private:
    void open(const Uuid& session);
    void installCallbacks(SessionWindow& window);
    // The main window's joined row chooses panes and answers and acts for its strips' buttons as a
    // session window's does.
    void installCallbacks(PaneContainer& panes);
    void chooseInMain(const Uuid& pane);
    // The frame a new window takes: the main window's pane card, one cascade step on, inside the
    // monitor.
    Size frameSize(Size smallest) const;
    // The main window or a session window brought in front with the keyboard.
    void bringForward(const WindowRound::Window& window);
    void act(std::uint64_t window, Action action, const Uuid& pane);
    TreeAct::Answer answer(const WindowRound::Window& host, Action action, const Uuid& pane) const;
    // A window's dividers moved: the row keeps its new fractions and the window shows it again.
    // The dividers of a session window's row (or of the main window's, without a window) reach the model.
    void dividersMoved(std::optional<std::uint64_t> window, const Uuid& tree, const JoinedPaneView::Fractions& fractions);
    std::optional<std::uint64_t> keySessionWindow() const;

    AppModel& model_;
    DetachedSessions& detached_;
    WindowRound& round_;
    ActionRoutines& routines_;
    const CommandFacts& facts_;
    const CommandCapture& capture_;
    MainWindow* main_ = nullptr;
    std::shared_ptr<WindowActions*> self_ = std::make_shared<WindowActions*>(this);
};

} // namespace lumvane
