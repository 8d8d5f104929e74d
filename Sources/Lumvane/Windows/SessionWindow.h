#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <gtkmm/window.h>

#include "Lumvane/Shell/FrameCoalescer.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SessionList.h"

namespace lumvane {

// A window of its own for a detached session or joined row: our title bar with the window buttons
// over the first pane's strip, and the panes' view. Closing it reports its id and hides it; the
// object survives until its owner drops it. GTK cannot place windows, so only the frame's size is
// applied. Main thread only.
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

    // Prunes the panes to the shown ones and re-reads them; the title is the first pane's.
    void read(const SessionList& list);
    // Reads `latestList` on the window's next frame: a program retitling its pane as fast as it can
    // retitles the window and its strips once a frame, with the latest title.
    void readSoon();
    bool canAdjustPaneDividers() const;

    std::function<void(std::uint64_t)> onClose;
    std::function<void(std::uint64_t)> onKey;
    std::function<SessionList()> latestList;

    Gtk::Window& window() { return window_; }
    JoinedPaneView& panes() { return panes_; }
    const MainWindow::FullScreenPresentation& fullScreen() const { return *fullScreen_; }

private:
    void fullScreenChanged();

    Gtk::Window window_;
    JoinedPaneView panes_;
    FrameCoalescer reading_;
    std::unique_ptr<MainWindow::FullScreenPresentation> fullScreen_;
};

} // namespace lumvane
