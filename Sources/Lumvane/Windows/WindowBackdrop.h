#pragma once

#include <functional>
#include <optional>

#include <gtkmm/overlay.h>
#include <gtkmm/window.h>
#include <gtkmm/windowcontrols.h>

#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Foundation/Point.h"

namespace lumvane {

// The layer above a window's content: it carries floating views (and the window buttons) and takes
// no pointer outside them, so everything else reaches the content below. Its backdrop tells it when
// the pointer leaves the window.
class WindowOverlay : public ManualLayout {
public:
    WindowOverlay();

    // The pointer left the window's surface (not merely for a view of the overlay).
    std::function<void()> pointerLeft;

protected:
    bool contains_vfunc(double x, double y) const override;
};

// Where the pointer is in the window's own coordinates, read from the device now; none when it is
// off the window's surface or the window has none.
std::optional<Point> pointerInWindow(const Gtk::Widget& view);

// Every window's root: the opaque pane-coloured ground (GTK cannot blur what lies behind a window),
// the window's content, and the overlay above it, with the window buttons of our own title bar: the
// leading ones at the top left and the trailing ones at the top right, in the order and on the side
// the desktop's decoration layout gives them. The buttons are ours to draw only while GTK frames
// the window itself; a window the window manager frames has its buttons in that frame.
class WindowBackdrop : public Gtk::Overlay {
public:
    explicit WindowBackdrop(Gtk::Widget& content);

    // Makes the backdrop the window's root: an empty title bar of ours, the dark style. A window
    // that places the trailing buttons itself has the backdrop keep them hidden.
    static WindowBackdrop& install(Gtk::Window& window, Gtk::Widget& content, bool placesTrailing = true);
    // The backdrop at a window's root, if it has one.
    static WindowBackdrop* of(Gtk::Window* window);

    // Whether GTK draws the window's frame itself (client-side), as its style classes tell.
    static bool framesItself(const Gtk::Window& window);
    // Gives a set of window controls the compact look of the buttons of our title bar.
    static void compact(Gtk::WindowControls& controls);
    // Takes every button out of a set of window controls, so that the next layout makes them anew.
    static void empty(Gtk::WindowControls& controls);
    // Makes a set of window controls afresh in the layout (the desktop's when none is named), tied
    // to its window's actions as the window stands now: GTK greys the buttons made before a window
    // left the application and joined it again.
    static void renew(Gtk::WindowControls& controls, const char* layout = nullptr);

    // Whether the window's owner wants the buttons shown where they stand (`WindowControls::show`).
    bool buttonsWanted() const { return buttonsWanted_; }
    // The buttons were wanted or let go, or GTK changed how it frames the window.
    std::function<void()> controlsMoved;

    WindowOverlay& overlay() { return overlay_; }
    Gtk::WindowControls& buttons() { return buttons_; }
    Gtk::WindowControls& trailingButtons() { return trailing_; }
    // How far in from the window's right edge the trailing buttons reach, with their margin; 0
    // while none are shown.
    double trailingRoom();
    // Makes the window buttons afresh, tied to the window's actions as it stands now.
    void renewButtons();
    Gtk::Widget& content() { return content_; }

    // Where the buttons stand when not carried, in the window.
    static constexpr double buttonsLeading = 13;
    static constexpr double buttonsTop = 8;
    double buttonsOffset = 0;
    // The height of our title band over the top of the content, set by the window's owner.
    double titleBand = 0;
    // The height of the room a window gives its content to lay out in: below the title band, which
    // full screen sets aside; the whole window without a backdrop.
    static double roomHeight(Gtk::Window& window);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    friend struct WindowControls;
    void showTheButtons();

    Gtk::Window* window_ = nullptr;
    bool buttonsWanted_ = true;
    bool placesTrailing_ = true;
    Gtk::Widget& content_;
    WindowOverlay overlay_;
    Gtk::WindowControls buttons_;
    Gtk::WindowControls trailing_;
};

// The window buttons of a window with a backdrop, moved sideways as a group or hidden, while the
// session list floats over the main window.
struct WindowControls {
    WindowControls() = delete;

    // The buttons stand `offset` right of their home; 0 brings them home.
    static void carry(double offset, Gtk::Window* window);
    // Hidden only outside full screen; never shown on a window GTK does not frame itself.
    static void show(bool visible, Gtk::Window* window);
};

} // namespace lumvane
