/*
 * Joins key presses, pastes and window arrivals to the dispatch, the model and the menu bar. The
 * constructor wires the monitor's callbacks; install then supplies the main window, watches the
 * windows already open and listens for later ones. Typing and pasting both end in the same report
 * to the model that a session was answered.
 */
#include "Lumvane/Shell/CommandRoad.h"

#include "Lumvane/Shell/EventChain.h"

namespace lumvane {

CommandRoad::CommandRoad(AppModel& model, const DetachedSessions& detached, const WindowRound& round, MenuBar& menuBar)
    : dispatch(model, windows, detached, round, menuBar), model_(model), menuBar_(menuBar),
      monitor_(ChordMonitor::Hooks{
          []() -> const Keymap& { return Keymap::standard(); },
          [this](Action action) { return dispatch.performCaptured(action); },
          [this] { return windows.inputFocus(); },
          [this](const KeyPress& press) { return intercepts(press); },
          [this](TimestampedTerminalView& view) { answered(view); },
          [this](Modifiers held) {
              // Looked up at each change, so the owner may install this hook after construction.
              if (modifiersChanged)
                  modifiersChanged(held);
          },
      }) {
    // A paste is the user answering at the pane, as typing is.
    dispatch.pasted = [this](TimestampedTerminalView& view) { answered(view); };
}

void CommandRoad::install(Gtk::Application& application, Gtk::Window& main) {
    windows.main = WeakWidget<Gtk::Window>(main);
    watch(main);
    for (Gtk::Window* window : application.get_windows())
        watch(*window);
    added_ = application.signal_window_added().connect([this](Gtk::Window* window) { watch(*window); });
    revalidateAfter(model_.onTitle);
    revalidateAfter(model_.onWaiting);
    revalidateAfter(model_.onListMoved);
    menuBar_.revalidateSoon();
}

void CommandRoad::watch(Gtk::Window& window) {
    // The monitor's answer gates the other two, so a window it turns away is added to neither;
    // install may offer the main window twice.
    if (monitor_.watch(window)) {
        windows.watch(window);
        dispatch.watch(window);
    }
}

// Chained after what is installed already.
void CommandRoad::revalidateAfter(std::function<void()>& event) {
    chainAfter(event, [this] { menuBar_.revalidateSoon(); });
}

void CommandRoad::answered(TimestampedTerminalView& view) {
    // A view that belongs to no session in the model is ignored.
    for (const auto& session : model_.sessions())
        if (session->terminal().get() == &view) {
            model_.answered(session);
            return;
        }
}

} // namespace lumvane
