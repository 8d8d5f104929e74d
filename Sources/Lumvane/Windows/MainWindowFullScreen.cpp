// A window of ours in full screen: its title bar, which lives in the window's overlay rather than
// where GTK keeps a title bar, is set aside while the window is in full screen and given back after.

#include "Lumvane/Windows/MainWindow.h"

#include <gtkmm/cssprovider.h>

namespace lumvane {

namespace {

constexpr const char* fullScreenClass = "lumvane-full-screen";

// Without a compositor GTK frames a window of ours with a solid border inside its size. The main
// window's size is its content's, so it always goes without one (a desktop still resizes it by its
// edges); any window of ours goes without one in full screen, where it would keep the content off
// the screen's edges.
void withoutTheSolidFrame(Gtk::Window& window) {
    static const Glib::RefPtr<Gtk::CssProvider> frameless = [] {
        auto provider = Gtk::CssProvider::create();
        provider->load_from_data("window.lumvane-main-window.solid-csd, window.lumvane-full-screen.solid-csd"
                                 " { padding: 0; border-width: 0; box-shadow: none; }");
        return provider;
    }();
    window.get_style_context()->add_provider(frameless, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

} // namespace

MainWindow::FullScreenPresentation::FullScreenPresentation(Gtk::Window& window, std::vector<Gtk::Widget*> titleBar)
    : window_(window), titleBar_(std::move(titleBar)) {
    withoutTheSolidFrame(window_);
    window_.property_fullscreened().signal_changed().connect(sigc::mem_fun(*this, &FullScreenPresentation::fullScreenChanged));
}

// A widget set aside keeps its parent and its place but is neither drawn nor under the pointer, as
// GTK treats its own title bar in full screen; leaving full screen without having entered it
// changes nothing.
void MainWindow::FullScreenPresentation::fullScreenChanged() {
    const bool fullScreen = window_.is_fullscreen();
    if (fullScreen == !setAside_.empty())
        return;
    setAside_ = fullScreen ? titleBar_ : std::vector<Gtk::Widget*>();
    for (Gtk::Widget* widget : titleBar_)
        widget->set_child_visible(!fullScreen);
    if (fullScreen)
        window_.add_css_class(fullScreenClass);
    else
        window_.remove_css_class(fullScreenClass);
}

} // namespace lumvane
