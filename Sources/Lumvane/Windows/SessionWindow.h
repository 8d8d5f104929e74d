#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/FrameCoalescer.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Windows/PaneContainer.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SessionList.h"

namespace lumvane {

// A window of its own for a detached session or joined row: our title bar with the window buttons
// over the first pane's strip, and a pane container of its own, hosted by the window, that shows the
// panes in its tree mode. Closing it reports its id and hides it; the object survives until its
// owner drops it. GTK cannot place windows, so only the frame's size is applied. Main thread only.
class SessionWindow {
public:
    // Where the first strip's title begins: clear of the window buttons, or in full screen, where
    // they are gone, near the edge.
    static constexpr double stripLeading = 88;
    static constexpr double fullScreenStripLeading = 13;

    SessionWindow(std::uint64_t id, Uuid workspace, Size frame, Size smallest);
    ~SessionWindow();
    SessionWindow(const SessionWindow&) = delete;
    SessionWindow& operator=(const SessionWindow&) = delete;

    const std::uint64_t id;
    const Uuid workspace;

    // Prunes the panes to the shown ones and re-reads them; the title is the first pane's, also
    // before the panes were first laid out.
    void read(const SessionList& list);
    // Blanks the window as it goes: a card without words, the panes let go.
    void blank();
    // Writes the panes' chords and words again in the keyboard's new labels.
    void refreshKeyLabels();
    // A right click on the panes opens the pane menu, over the main menu's rows.
    void attachMenus(MenuBar& menuBar);
    // Reads `latestList` on the window's next frame: a program retitling its pane as fast as it can
    // retitles the window and its strips once a frame, with the latest title.
    void readSoon();
    bool canAdjustPaneDividers() const;

    std::function<void(std::uint64_t)> onClose;
    std::function<void(std::uint64_t)> onKey;
    std::function<SessionList()> latestList;

    Gtk::Window& window() { return window_; }
    PaneContainer& pane() { return pane_; }
    JoinedPaneView& panes() { return pane_.joinedView(); }
    const MainWindow::FullScreenPresentation& fullScreen() const { return *fullScreen_; }

private:
    void fullScreenChanged();

    std::unique_ptr<ContextMenus> menus_; // outlives the panes its menu stands on
    Gtk::Window window_;
    PaneContainer pane_;
    FrameCoalescer reading_;
    std::unique_ptr<MainWindow::FullScreenPresentation> fullScreen_;
};

} // namespace lumvane
