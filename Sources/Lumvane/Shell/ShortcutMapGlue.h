#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Sheets/ShortcutHelpOverlay.h"
#include "Lumvane/Shell/CommandDispatch.h"
#include "Lumvane/Shell/CommandInvocation.h"
#include "Lumvane/Shell/KeyIntercepts.h"
#include "Lumvane/Shell/PaletteContent.h"
#include "Lumvane/Shell/ShellWindows.h"

namespace lumvane {

// What shows the shortcut map over the window a command came from and keeps it current: the one
// map of the program, hidden in the main window from launch on, moved into the command's window
// when it shows, re-read every half second while it is up and at every change of keyboard layout,
// and hidden again by the command, by a key that closes it, and whenever a window of ours stops
// being active. Main thread only.
class ShortcutMapGlue {
public:
    ShortcutMapGlue(AppModel& model, CommandDispatch& dispatch, PaletteContent& palette, const ShellWindows& windows,
                    Gtk::Window& main);
    ~ShortcutMapGlue();
    ShortcutMapGlue(const ShortcutMapGlue&) = delete;
    ShortcutMapGlue& operator=(const ShortcutMapGlue&) = delete;

    // Told whether the session list's headers teach the map's chord, as the map shows and hides.
    std::function<void(bool)> teach;

    // The keyboard shortcuts command: shows a hidden map, hides a shown one.
    void toggle();
    void showTheMap(bool shown);
    // The map draws the content now; nothing is built when what it is made of is unchanged.
    void refresh();

    // The map's slot among the surfaces that see a key first.
    void fill(KeyIntercepts::ShortcutMap& slot);
    // Hides a shown map when one of the application's windows stops being active.
    void watch(Gtk::Application& application);

    ShortcutHelpOverlay& help() { return help_; }

    static constexpr unsigned beat = 500; // milliseconds

private:
    // What the content is made of besides the fixed key map: equal inputs make equal content, so
    // an unchanged beat ends at their comparison.
    struct Inputs {
        std::optional<ProjectClosing::OnHeader> standingOn;
        bool inFullScreen = false;
        bool sessionStopped = false;
        ShortcutHelp::Answers answers;
        KeyLabels labels;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    // For the place the map was shown for, while that place holds; else the standard map's for no
    // place, in the present layout's labels.
    Inputs inputs() const;
    static ShortcutHelp map(const Inputs& inputs);
    void show(Inputs inputs);
    void keepTheMapCurrent(bool current);
    void watchWindow(Gtk::Window& window);

    AppModel& model_;
    CommandDispatch& dispatch_;
    PaletteContent& palette_;
    const ShellWindows& windows_;
    ShortcutHelpOverlay help_;
    std::optional<CommandInvocation> invocation_;
    // What the map's content was made of, once it was made here.
    std::optional<Inputs> shown_;
    sigc::connection beat_;
    sigc::connection added_;
    sigc::connection layoutChanged_;
    std::shared_ptr<ShortcutMapGlue*> self_ = std::make_shared<ShortcutMapGlue*>(this);
};

} // namespace lumvane
