/*
 * Turns GTK's focus and key events into the callbacks an owner installs, and draws a focus ring. A
 * key press goes to the owner's callback first; if refused, a plain or shifted Tab moves the focus
 * and other keys travel on to GTK. The keysDown_ bits link presses, releases and focus loss, so
 * that a held key is told from a new press. Gaining the focus is reported at once, losing it from
 * an idle callback.
 */
#include "Lumvane/Shell/LocalKeyboardView.h"

#include <glibmm/main.h>
#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/root.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/window.h>
#include <gdkmm/general.h>

#include "Lumvane/Engine/HardwareKeys.h"
#include "Lumvane/Shell/EventModifiers.h"
#include "Lumvane/Shell/FocusColour.h"
#include "Lumvane/Shell/RoundedRectangle.h"
#include "Lumvane/Shell/WeakWidget.h"

namespace lumvane {

LocalKeyboardView::LocalKeyboardView() : Glib::ObjectBase("LumvaneLocalKeyboardView") {
    set_focusable(true);
    set_focus_on_click(true);

    auto focus = Gtk::EventControllerFocus::create();
    focus->signal_enter().connect([this] {
        if (focusChanged)
            focusChanged(true);
        queue_draw();
    });
    focus->signal_leave().connect([this] {
        // Releases that happen after the focus has gone do not arrive here; a bit left set would
        // make the next press of that key look like a repeat.
        keysDown_.reset();
        focusLeft();
    });
    add_controller(focus);

    auto keys = Gtk::EventControllerKey::create();
    keys->signal_key_pressed().connect(sigc::mem_fun(*this, &LocalKeyboardView::keyPressed), false);
    keys->signal_key_released().connect([this](unsigned, unsigned keycode, Gdk::ModifierType) { keyReleased(keycode); });
    add_controller(keys);
}

void LocalKeyboardView::keyReleased(unsigned keycode) {
    if (keycode < keysDown_.size())
        keysDown_.reset(keycode);
}

bool LocalKeyboardView::isFocus() const {
    const auto* root = get_root();
    return root != nullptr && const_cast<Gtk::Root*>(root)->get_focus() == this;
}

void LocalKeyboardView::focusLeft() {
    // The focus may only be passing through (a window rebuilding its focus chain): the loss counts
    // once the main loop has settled it.
    Glib::signal_idle().connect_once([weak = WeakWidget<LocalKeyboardView>(*this)] {
        LocalKeyboardView* view = weak.get();
        if (view == nullptr || view->isFocus())
            return;
        if (view->focusChanged)
            view->focusChanged(false);
        view->queue_draw();
    });
}

// GTK shows the focus once its window sees a key; the keys a view takes itself stop before the
// window does.
void LocalKeyboardView::showTheFocus() {
    if (auto* window = dynamic_cast<Gtk::Window*>(get_root()); window != nullptr && !window->get_focus_visible())
        window->set_focus_visible(true);
}

bool LocalKeyboardView::keyPressed(unsigned keyval, unsigned keycode, Gdk::ModifierType state) {
    const bool known = keycode < keysDown_.size();
    // Tested before the bit is set below, so the first press of keycode 38 is no repeat and a
    // second without a release is. A keycode of 256 or more has no bit and is never a repeat.
    const Press press{HardwareKeys::virtualKeyCode(keycode), modifiers(state), keyval, known && keysDown_.test(keycode)};
    if (known)
        keysDown_.set(keycode);
    if (pressed && pressed(press)) {
        showTheFocus();
        return true;
    }
    // Shift+Tab commonly arrives as ISO_Left_Tab, so the direction is read from the modifiers, not
    // the keyval.
    const bool tab = keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab || keyval == GDK_KEY_KP_Tab;
    if (!tab || press.held.intersects(Modifiers::control | Modifiers::option | Modifiers::command))
        return false;
    auto* root = get_root();
    if (root == nullptr)
        return false;
    const auto direction = press.held.contains(Modifiers::shift) ? Gtk::DirectionType::TAB_BACKWARD
                                                                 : Gtk::DirectionType::TAB_FORWARD;
    // The root walks its focus chain from the current focus. The key counts as taken even when the
    // focus finds nowhere to go.
    dynamic_cast<Gtk::Widget&>(*root).child_focus(direction);
    return true;
}

double LocalKeyboardView::ringCorner(const Rect&) const { return ringRadius; }

void LocalKeyboardView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!ring || !has_visible_focus())
        return;
    const Rect around = ring();
    if (around.width <= 0 || around.height <= 0)
        return;
    const auto cairo = snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height()));
    RoundedRectangle::trace(cairo, around, ringCorner(around));
    Gdk::Cairo::set_source_rgba(cairo, FocusColour::of(*this));
    // A stroke is centred on its path: at width 2, one unit falls on each side of the rectangle.
    cairo->set_line_width(ringWidth);
    cairo->stroke();
}

} // namespace lumvane
