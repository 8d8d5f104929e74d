#include "Lumvane/Sheets/SheetHost.h"

#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/settings.h>

namespace lumvane {

namespace {

int atLeastOnePixel(double length) { return std::max(1, static_cast<int>(std::ceil(length))); }

} // namespace

SheetHost::SheetHost() {
    // GTK owns the window (it is destroyed with the covered one); the host only points at it.
    auto* window = Gtk::make_managed<Gtk::Window>();
    if (const auto settings = Gtk::Settings::get_default())
        settings->property_gtk_application_prefer_dark_theme() = true;
    window->set_modal(true);
    window->set_resizable(false);
    window->set_destroy_with_parent(true);
    window->set_hide_on_close(true);
    // A title bar that takes no room: the sheet's content reaches the window's top edge.
    auto* titlebar = Gtk::make_managed<Gtk::Box>();
    titlebar->set_visible(false);
    window->set_titlebar(*titlebar);
    window->signal_close_request().connect(
        [this] {
            end();
            return true;
        },
        false);
    window_ = WeakWidget<Gtk::Window>(*window);
}

SheetHost::~SheetHost() {
    end();
    if (Gtk::Window* window = window_.get())
        window->destroy();
}

void SheetHost::setContent(Gtk::Widget& content) {
    if (Gtk::Window* window = window_.get())
        window->set_child(content);
}

void SheetHost::resize(Size size) {
    Gtk::Window* window = window_.get();
    if (window == nullptr)
        return;
    if (Gtk::Widget* content = window->get_child())
        content->set_size_request(atLeastOnePixel(size.width), atLeastOnePixel(size.height));
    // A window the desktop lets resize after all keeps its default size; it is the sheet's too.
    window->set_default_size(atLeastOnePixel(size.width), atLeastOnePixel(size.height));
}

void SheetHost::begin(Gtk::Window& covered, Ended ended) {
    Gtk::Window* window = window_.get();
    if (up_ || window == nullptr)
        return;
    up_ = true;
    ended_ = std::move(ended);
    covered_ = WeakWidget<Gtk::Window>(covered);
    focus_ = covered.get_focus() == nullptr ? WeakWidget<Gtk::Widget>() : WeakWidget<Gtk::Widget>(*covered.get_focus());
    watch(covered);
    window->set_transient_for(covered);
    window->present();
}

void SheetHost::end() {
    if (!up_)
        return;
    up_ = false;
    forget();
    if (Gtk::Window* window = window_.get())
        window->set_visible(false);
    Gtk::Window* covered = covered_.get();
    if (covered != nullptr && covered->get_visible())
        covered->present();
    // The answer is given once the window system has seen the sheet go, and only to a covered
    // window that is still there by then; nothing of the host is needed.
    Glib::signal_idle().connect_once([ended = std::move(ended_), covered = covered_, focus = focus_] {
        Gtk::Window* shown = covered.get();
        if (shown != nullptr && !shown->get_visible())
            shown = nullptr;
        // The focus goes back only to a widget still on screen: a menu's item that opened the
        // sheet has closed with its menu, and focused it would take the keyboard nowhere.
        if (shown != nullptr)
            if (Gtk::Widget* widget = focus.get(); widget != nullptr && widget->get_root() == shown && widget->get_mapped())
                widget->grab_focus();
        if (ended)
            ended(shown);
    });
    ended_ = nullptr;
}

void SheetHost::watch(Gtk::Window& covered) {
    coveredHidden_ = covered.property_visible().signal_changed().connect([this] {
        if (Gtk::Window* window = covered_.get(); window == nullptr || !window->get_visible())
            end();
    });
    watched_ = G_OBJECT(covered.gobj());
    g_object_weak_ref(watched_, &SheetHost::coveredGone, this);
}

void SheetHost::forget() {
    coveredHidden_.disconnect();
    if (watched_ != nullptr)
        g_object_weak_unref(watched_, &SheetHost::coveredGone, this);
    watched_ = nullptr;
}

void SheetHost::coveredGone(gpointer data, GObject*) {
    auto* host = static_cast<SheetHost*>(data);
    // The reference is spent: it must not be dropped again.
    host->watched_ = nullptr;
    host->end();
}

} // namespace lumvane
