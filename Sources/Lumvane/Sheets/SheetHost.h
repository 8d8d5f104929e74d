#pragma once

#include <functional>
#include <memory>

#include <gtkmm/window.h>
#include <sigc++/connection.h>

#include "Lumvane/Shell/WeakWidget.h"
#include "LumvaneCore/Foundation/Size.h"

namespace lumvane {

// The window every sheet stands in: modal over the window it covers, transient for it and destroyed
// with it, not resizable, under an empty title bar of ours in the dark look. A sheet gives it its
// content and its exact size; the host begins it, ends it, and tells the sheet once, on a later turn
// of the main loop, whether the covered window is still there to take an answer.
//
// GTK places no window, so where the sheet stands is the desktop's choice; only its size is ours.
// Main thread only.
class SheetHost {
public:
    // The covered window when it still exists and is shown, else null: a sheet answers nothing then.
    using Ended = std::function<void(Gtk::Window* covered)>;

    SheetHost();
    // Ends a sheet still up (its completion still runs, later) and destroys the window.
    ~SheetHost();
    SheetHost(const SheetHost&) = delete;
    SheetHost& operator=(const SheetHost&) = delete;

    // The content, sized by `resize`.
    void setContent(Gtk::Widget& content);
    // The content asks for exactly this size (in points), and the window follows it down as well as
    // up: a GTK window keeps its size unless told otherwise.
    void resize(Size size);

    // Presents the sheet over `covered`, noting its focus widget to give back at the end. Nothing
    // while the sheet is up or once its window is gone.
    void begin(Gtk::Window& covered, Ended ended);
    // Hides the sheet and presents the covered window again; `ended` runs on a later turn. The
    // covered window hiding or going ends the sheet in the same way. Nothing unless up.
    void end();

    bool isUp() const { return up_; }
    // The sheet's window; null once GTK has destroyed it with the covered window.
    Gtk::Window* window() const { return window_.get(); }
    Gtk::Window* covered() const { return covered_.get(); }

private:
    void watch(Gtk::Window& covered);
    void forget();
    static void coveredGone(gpointer host, GObject* covered);

    WeakWidget<Gtk::Window> window_;
    WeakWidget<Gtk::Window> covered_;
    WeakWidget<Gtk::Widget> focus_;
    GObject* watched_ = nullptr;
    sigc::connection coveredHidden_;
    Ended ended_;
    bool up_ = false;
};

} // namespace lumvane
