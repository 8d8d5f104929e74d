/*
 * Keeps one right-click gesture on the root of the window that shows the view, moving it as the
 * view is mapped and unmapped. A press arrives in the root's coordinates, is translated to the
 * view's and offered to the handler; unless the handler takes it, it travels on.
 */
#include "Lumvane/Sidebar/WindowRightClick.h"

#include <gtkmm/root.h>

namespace lumvane {

WindowRightClick::WindowRightClick(Gtk::Widget& view, std::function<bool(double, double)> pressed)
    : view_(view), pressed_(std::move(pressed)), gesture_(Gtk::GestureClick::create()) {
    gesture_->set_button(GDK_BUTTON_SECONDARY);
    // The capture phase runs from the root down, which puts this gesture ahead of the widgets
    // below.
    gesture_->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    gesture_->signal_pressed().connect([this](int, double x, double y) {
        Gtk::Widget* window = window_.get();
        double inViewX = 0, inViewY = 0;
        if (window != nullptr && window->translate_coordinates(view_, x, y, inViewX, inViewY) &&
            pressed_(inViewX, inViewY))
            gesture_->set_state(Gtk::EventSequenceState::CLAIMED);
    });
    mapped_ = view_.signal_map().connect([this] { attach(); });
    unmapped_ = view_.signal_unmap().connect([this] { detach(); });
    if (view_.get_mapped())
        attach();
}

WindowRightClick::~WindowRightClick() {
    // Disconnected first, so that no later map or unmap calls into a destroyed object.
    mapped_.disconnect();
    unmapped_.disconnect();
    detach();
}

void WindowRightClick::attach() {
    // A gesture belongs to one widget at a time, so it leaves the old root first.
    detach();
    auto* window = dynamic_cast<Gtk::Widget*>(view_.get_root());
    if (window == nullptr)
        return;
    window->add_controller(gesture_);
    window_ = WeakWidget<Gtk::Widget>(*window);
}

void WindowRightClick::detach() {
    if (Gtk::Widget* window = window_.get())
        window->remove_controller(gesture_);
    window_ = WeakWidget<Gtk::Widget>();
}

} // namespace lumvane
